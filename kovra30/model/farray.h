// Arrays with arbitrary inclusive index bounds and 1-based sections.
//
// The data model addresses its arrays by true ages and years (1975..2005, age 0),
// by series from 1 and by retrospective peel from 0; routines that receive part of
// an array see it with every index starting at 1. Every access is bounds-checked in
// every build: an index outside the bounds throws IndexError and never touches memory.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace kovra {

// An index outside the bounds of an array or a section.
class IndexError : public std::out_of_range {
  public:
    using std::out_of_range::out_of_range;
};

// Inclusive index range; hi < lo is an empty range, never an error.
struct Bounds {
    long long lo = 1;
    long long hi = 0;
    long long extent() const { return hi < lo ? 0 : hi - lo + 1; }
};

// Largest number of elements one array may hold; beyond it construction throws
// std::bad_alloc, as an allocation that cannot succeed.
inline constexpr long long kMaxArrayElements = 1LL << 31;

template <class T, int N>
class ArrayView;

namespace detail {

[[noreturn]] inline void throw_index(int dim, long long index, long long lo, long long hi) {
    throw IndexError("index " + std::to_string(index) + " outside " + std::to_string(lo) + ".." +
                     std::to_string(hi) + " in dimension " + std::to_string(dim + 1));
}

}  // namespace detail

// A strided window on an Array, indexed from 1 in every dimension. Writes go through
// to the array it was taken from; the view must not outlive that array's storage.
template <class T, int N>
class ArrayView {
    static_assert(N >= 1 && N <= 4, "1 to 4 dimensions");

  public:
    ArrayView() { ext_.fill(0), stride_.fill(0); }
    ArrayView(T* base, const std::array<long long, N>& ext, const std::array<long long, N>& stride)
        : base_(base), ext_(ext), stride_(stride) {}

    template <class... I>
    T& operator()(I... idx) const {
        static_assert(sizeof...(I) == N, "wrong number of indices");
        const std::array<long long, N> ix{static_cast<long long>(idx)...};
        long long off = 0;
        for (int d = 0; d < N; ++d) {
            if (ix[d] < 1 || ix[d] > ext_[d]) detail::throw_index(d, ix[d], 1, ext_[d]);
            off += (ix[d] - 1) * stride_[d];
        }
        return base_[off];
    }

    long long extent(int d) const { return ext_.at(d); }
    long long size() const {
        long long n = 1;
        for (auto e : ext_) n *= e;
        return n;
    }
    bool empty() const { return size() == 0; }

    // Sub-window, bounds given in this view's 1-based indices; again 1-based.
    ArrayView section(const std::array<Bounds, N>& b) const {
        std::array<long long, N> ext{};
        long long off = 0;
        for (int d = 0; d < N; ++d) {
            ext[d] = b[d].extent();
            if (ext[d] > 0) {
                if (b[d].lo < 1 || b[d].hi > ext_[d])
                    detail::throw_index(d, b[d].lo < 1 ? b[d].lo : b[d].hi, 1, ext_[d]);
                off += (b[d].lo - 1) * stride_[d];
            }
        }
        return ArrayView(base_ + (size() ? off : 0), ext, stride_);
    }

    // Fixes the first index at k: the remaining dimensions, 1-based.
    ArrayView<T, N - 1> row(long long k) const requires(N > 1) {
        if (k < 1 || k > ext_[0]) detail::throw_index(0, k, 1, ext_[0]);
        std::array<long long, N - 1> ext{}, stride{};
        for (int d = 1; d < N; ++d) ext[d - 1] = ext_[d], stride[d - 1] = stride_[d];
        return ArrayView<T, N - 1>(base_ + (k - 1) * stride_[0], ext, stride);
    }

    void fill(const T& v) const {
        for_each([&](T& x) { x = v; });
    }

    // Calls f(element) over the whole view, first index slowest.
    template <class F>
    void for_each(F&& f) const {
        if (empty()) return;
        std::array<long long, N> ix{};
        while (true) {
            long long off = 0;
            for (int d = 0; d < N; ++d) off += ix[d] * stride_[d];
            f(base_[off]);
            int d = N - 1;
            while (d >= 0 && ++ix[d] == ext_[d]) ix[d--] = 0;
            if (d < 0) return;
        }
    }

    operator ArrayView<const T, N>() const requires(!std::is_const_v<T>) {
        return ArrayView<const T, N>(base_, ext_, stride_);
    }

  private:
    T* base_ = nullptr;
    std::array<long long, N> ext_;
    std::array<long long, N> stride_;
};

// Owning array with per-dimension inclusive bounds. A default-constructed Array does
// not exist yet (allocated() is false) and holds no elements.
template <class T, int N>
class Array {
    static_assert(N >= 1 && N <= 4, "1 to 4 dimensions");

  public:
    Array() { lo_.fill(1), ext_.fill(0), stride_.fill(0); }

    // Creates the array with every element set to `preset`. Throws std::bad_alloc when
    // the size overflows, exceeds kMaxArrayElements or cannot be allocated.
    explicit Array(const std::array<Bounds, N>& bounds, const T& preset = T()) {
        long long n = 1;
        for (int d = 0; d < N; ++d) {
            lo_[d] = bounds[d].lo;
            ext_[d] = bounds[d].extent();
            if (ext_[d] != 0 && n > kMaxArrayElements / ext_[d]) throw std::bad_alloc();
            n *= ext_[d];
        }
        if (n > kMaxArrayElements) throw std::bad_alloc();
        long long s = 1;
        for (int d = N - 1; d >= 0; --d) stride_[d] = s, s *= ext_[d];
        data_.assign(static_cast<std::size_t>(n), preset);
        allocated_ = true;
    }

    bool allocated() const { return allocated_; }
    long long lower(int d) const { return lo_.at(d); }
    long long upper(int d) const { return lo_.at(d) + ext_.at(d) - 1; }
    long long extent(int d) const { return ext_.at(d); }
    long long size() const { return static_cast<long long>(data_.size()); }
    bool empty() const { return data_.empty(); }

    template <class... I>
    T& operator()(I... idx) {
        return data_[offset(std::array<long long, N>{static_cast<long long>(idx)...})];
    }
    template <class... I>
    const T& operator()(I... idx) const {
        return data_[offset(std::array<long long, N>{static_cast<long long>(idx)...})];
    }

    void fill(const T& v) { std::fill(data_.begin(), data_.end(), v); }

    // Copies every element of an array of the same bounds.
    void copy_from(const Array& other) {
        if (other.lo_ != lo_ || other.ext_ != ext_)
            throw IndexError("copy between arrays of different bounds");
        data_ = other.data_;
    }

    // Frees the storage; the array no longer exists.
    void release() {
        std::vector<T>().swap(data_);
        lo_.fill(1), ext_.fill(0), stride_.fill(0);
        allocated_ = false;
    }

    // The whole array as a 1-based view.
    ArrayView<T, N> view() { return ArrayView<T, N>(data_.data(), ext_, stride_); }
    ArrayView<const T, N> view() const {
        return ArrayView<const T, N>(data_.data(), ext_, stride_);
    }

    // A section given in the array's own (true) indices, seen 1-based.
    ArrayView<T, N> section(const std::array<Bounds, N>& b) {
        return view().section(to_view_bounds(b));
    }
    ArrayView<const T, N> section(const std::array<Bounds, N>& b) const {
        return view().section(to_view_bounds(b));
    }

    // Fixes the first index at its true value k.
    ArrayView<T, N - 1> row(long long k) requires(N > 1) { return view().row(k - lo_[0] + 1); }
    ArrayView<const T, N - 1> row(long long k) const requires(N > 1) {
        return view().row(k - lo_[0] + 1);
    }

    const std::vector<T>& data() const { return data_; }

  private:
    std::size_t offset(const std::array<long long, N>& ix) const {
        long long off = 0;
        for (int d = 0; d < N; ++d) {
            const long long i = ix[d] - lo_[d];
            if (i < 0 || i >= ext_[d]) detail::throw_index(d, ix[d], lo_[d], lo_[d] + ext_[d] - 1);
            off += i * stride_[d];
        }
        return static_cast<std::size_t>(off);
    }

    std::array<Bounds, N> to_view_bounds(std::array<Bounds, N> b) const {
        for (int d = 0; d < N; ++d) b[d].lo -= lo_[d] - 1, b[d].hi -= lo_[d] - 1;
        return b;
    }

    std::vector<T> data_;
    std::array<long long, N> lo_;
    std::array<long long, N> ext_;
    std::array<long long, N> stride_;
    bool allocated_ = false;
};

template <class T>
using Vec = Array<T, 1>;
template <class T>
using VecView = ArrayView<T, 1>;

}  // namespace kovra
