// For tests of the numerics: a sparsity pattern given by the elements it holds.
#pragma once

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

#include "numerics/sparse_matrix.h"

namespace kovra::testing {

// The pattern of a rows x cols matrix whose elements (i, j) are listed, in any order and
// repeated or not; std::out_of_range for an element outside the matrix.
inline numerics::SparsityPattern pattern_of(
    std::size_t rows, std::size_t cols,
    std::vector<std::pair<std::size_t, std::size_t>> positions) {
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    numerics::SparsityPattern p;
    p.rows = rows;
    p.cols = cols;
    p.row_start.assign(rows + 1, 0);
    p.column.reserve(positions.size());
    for (const auto& [i, j] : positions) {
        if (i >= rows || j >= cols) throw std::out_of_range("element outside the matrix");
        ++p.row_start[i + 1];
        p.column.push_back(j);
    }
    for (std::size_t i = 0; i < rows; ++i) p.row_start[i + 1] += p.row_start[i];
    return p;
}

}  // namespace kovra::testing
