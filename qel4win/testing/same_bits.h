// Whether two arrays of the data set hold the same values to the last bit.
#pragma once

#include <bit>
#include <cstdint>

#include "dataset/checked_array.h"

namespace qel::test {

inline bool same_bits(const Vector& a, const Vector& b) {
    if (a.created() != b.created() || a.size() != b.size()) return false;
    for (int i = 0; i < a.size(); ++i)
        if (std::bit_cast<std::uint64_t>(a.at(i)) != std::bit_cast<std::uint64_t>(b.at(i)))
            return false;
    return true;
}

inline bool same_bits(const Matrix& a, const Matrix& b) {
    if (a.created() != b.created() || a.rows() != b.rows()) return false;
    for (int i = 0; i < a.rows(); ++i)
        if (!same_bits(a.row(i), b.row(i))) return false;
    return true;
}

}  // namespace qel::test
