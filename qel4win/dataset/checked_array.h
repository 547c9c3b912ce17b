// Bounds-checked vectors and matrices of the data set.
//
// Every class, limit and gear vector of the data set is a 0-based array of doubles
// that is replaced whole when the data structure is re-created. Reading or writing
// outside its range, or an array that was never created, throws ArrayError: the
// command that caused it reports the failure instead of touching memory.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace qel {

class ArrayError : public std::out_of_range {
  public:
    using std::out_of_range::out_of_range;
};

class Vector {
  public:
    Vector() = default;
    // A new vector of `size` zeros.
    explicit Vector(int size) : created_(true), values_(checked_size(size), 0.0) {}

    bool created() const { return created_; }
    int size() const { return static_cast<int>(values_.size()); }

    double& at(int i) { return values_[index(i)]; }
    double at(int i) const { return values_[index(i)]; }
    double& operator[](int i) { return at(i); }
    double operator[](int i) const { return at(i); }

    void fill(double v) {
        check_created();
        for (auto& x : values_) x = v;
    }

    friend bool operator==(const Vector&, const Vector&) = default;

  private:
    static std::size_t checked_size(int size) {
        if (size < 0) throw ArrayError("negative array size " + std::to_string(size));
        return static_cast<std::size_t>(size);
    }
    void check_created() const {
        if (!created_) throw not_created();
    }
    // Every access of the analyses passes here: the texts of its errors are made out of line.
    std::size_t index(int i) const {
        check_created();
        if (i < 0 || i >= size()) throw outside(i);
        return static_cast<std::size_t>(i);
    }
    [[gnu::cold, gnu::noinline]] static ArrayError not_created() {
        return ArrayError("array does not exist");
    }
    [[gnu::cold, gnu::noinline]] ArrayError outside(int i) const {
        return ArrayError("index " + std::to_string(i) + " outside 0.." +
                          std::to_string(size() - 1));
    }

    bool created_ = false;
    std::vector<double> values_;
};

class Matrix {
  public:
    Matrix() = default;
    // A new rows x cols matrix of zeros.
    Matrix(int rows, int cols) : rows_(checked_rows(rows), Vector(cols)), created_(true) {}

    bool created() const { return created_; }
    int rows() const { return static_cast<int>(rows_.size()); }

    Vector& row(int i) { return rows_[index(i)]; }
    const Vector& row(int i) const { return rows_[index(i)]; }
    double& at(int i, int j) { return row(i).at(j); }
    double at(int i, int j) const { return row(i).at(j); }

  private:
    static std::size_t checked_rows(int rows) {
        if (rows < 0) throw ArrayError("negative array size " + std::to_string(rows));
        return static_cast<std::size_t>(rows);
    }
    std::size_t index(int i) const {
        if (!created_) throw ArrayError("array does not exist");
        if (i < 0 || i >= rows())
            throw ArrayError("row " + std::to_string(i) + " outside 0.." +
                             std::to_string(rows() - 1));
        return static_cast<std::size_t>(i);
    }

    std::vector<Vector> rows_;
    bool created_ = false;
};

}  // namespace qel
