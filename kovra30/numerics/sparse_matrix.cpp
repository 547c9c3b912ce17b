/*
 * Builds a matrix's fixed pattern and its column index once, then serves element access, the two
 * products and a scaled Euclidean norm. The constructor checks the sizes against Index and
 * derives, by a counting sort over the row-ordered pattern, each column's value positions and
 * rows. Element access goes through select_row, which keeps one row's map from column to value
 * position in slot_. Reading a row's elements one after another therefore costs one lookup each,
 * while moving to another row costs the lengths of both rows.
 */
#include "sparse_matrix.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace kovra::numerics {

// Row i starts at i * cols; for 2 x 3 that gives row_start {0, 3, 6} and column {0, 1, 2, 0, 1,
// 2}.
SparsityPattern SparsityPattern::dense(std::size_t rows, std::size_t cols) {
    SparsityPattern p;
    p.rows = rows;
    p.cols = cols;
    p.row_start.resize(rows + 1);
    p.column.resize(rows * cols);
    for (std::size_t i = 0; i <= rows; ++i) p.row_start[i] = i * cols;
    for (std::size_t i = 0; i < rows; ++i)
        for (std::size_t j = 0; j < cols; ++j) p.column[i * cols + j] = j;
    return p;
}

namespace {

// A pattern whose elements, rows and columns can be counted by an Index.
SparsityPattern checked(SparsityPattern p) {
    // Counts up to the largest Index less one pass. Anything larger throws length_error here, in
    // the first initialiser, before any table is allocated.
    constexpr std::size_t most = std::numeric_limits<Index>::max() - 1;
    if (p.size() > most || p.rows > most || p.cols > most)
        throw std::length_error("a sparse matrix of more than 2^32 elements");
    return p;
}

}  // namespace

bool SparsityPattern::valid() const {
    // Each row's columns must be strictly ascending, so a repeated column makes the pattern
    // invalid as well.
    if (row_start.size() != rows + 1 || row_start.front() != 0 || row_start.back() != column.size())
        return false;
    for (std::size_t i = 0; i < rows; ++i) {
        if (row_start[i] > row_start[i + 1]) return false;
        for (std::size_t u = row_start[i]; u < row_start[i + 1]; ++u)
            if (column[u] >= cols || (u > row_start[i] && column[u] <= column[u - 1])) return false;
    }
    return true;
}

SparseMatrix::SparseMatrix(SparsityPattern pattern)
    : pattern_(checked(std::move(pattern))),
      values_(pattern_.size(), 0.0),
      col_start_(pattern_.cols + 1, 0),
      col_entry_(pattern_.size()),
      col_row_(pattern_.size()),
      slot_(pattern_.cols, kNone) {
    // Counting sort: column j's count goes to col_start_[j + 1], and the prefix sums below turn
    // counts into starts. Columns {0, 2, 0} give counts {0, 2, 0, 1} and starts {0, 2, 2, 3}.
    for (std::size_t j : pattern_.column) ++col_start_[j + 1];
    for (std::size_t j = 0; j < pattern_.cols; ++j) col_start_[j + 1] += col_start_[j];
    // next[j] is the next free place of column j. Rows are visited in ascending order, so each
    // column's entries end up by ascending row, as column_rows promises.
    std::vector<std::size_t> next(col_start_.begin(), col_start_.end() - 1);
    for (std::size_t i = 0; i < pattern_.rows; ++i)
        for (std::size_t u = pattern_.begin(i); u < pattern_.end(i); ++u) {
            const std::size_t k = next[pattern_.column[u]]++;
            col_entry_[k] = Index(u);
            col_row_[k] = Index(i);
        }
}

// Only the previous row's columns are reset, which keeps every other slot at kNone without
// touching all columns. A row with no elements leaves every slot at kNone, so any access to it
// throws.
void SparseMatrix::select_row(std::size_t i) {
    if (i >= pattern_.rows)
        throw std::out_of_range("row " + std::to_string(i) + " outside the matrix");
    if (selected_row_ != kNone)
        for (std::size_t u = pattern_.begin(selected_row_); u < pattern_.end(selected_row_); ++u)
            slot_[pattern_.column[u]] = kNone;
    for (std::size_t u = pattern_.begin(i); u < pattern_.end(i); ++u) slot_[pattern_.column[u]] = u;
    selected_row_ = i;
}

// Never returns: it always throws out_of_range naming the element.
void SparseMatrix::not_in_pattern(std::size_t i, std::size_t j) {
    throw std::out_of_range("element (" + std::to_string(i) + ", " + std::to_string(j) +
                            ") is not in the pattern of the matrix");
}

// Only the values are reset; the pattern, the column tables and the selected row stay as they are.
void SparseMatrix::set_zero() {
    std::fill(values_.begin(), values_.end(), 0.0);
}

// j is not checked and must be below cols().
std::span<const Index> SparseMatrix::column_entries(std::size_t j) const {
    return std::span<const Index>(col_entry_)
        .subspan(col_start_[j], col_start_[j + 1] - col_start_[j]);
}

std::span<const Index> SparseMatrix::column_rows(std::size_t j) const {
    return std::span<const Index>(col_row_).subspan(col_start_[j],
                                                    col_start_[j + 1] - col_start_[j]);
}

void SparseMatrix::multiply(std::span<const double> x, std::span<double> y) const {
    // Every y_i is written, so y need not be cleared first; a row without elements gives 0.
    for (std::size_t i = 0; i < pattern_.rows; ++i) {
        double sum = 0.0;
        for (std::size_t u = pattern_.begin(i); u < pattern_.end(i); ++u)
            sum += x[pattern_.column[u]] * values_[u];
        y[i] = sum;
    }
}

void SparseMatrix::multiply_transposed(std::span<const double> x, std::span<double> y) const {
    // y accumulates across rows, so it is cleared first.
    std::fill(y.begin(), y.end(), 0.0);
    for (std::size_t i = 0; i < pattern_.rows; ++i) {
        const double xi = x[i];
        if (xi == 0.0) continue;
        for (std::size_t u = pattern_.begin(i); u < pattern_.end(i); ++u)
            y[pattern_.column[u]] += xi * values_[u];
    }
}

// scale_ holds the largest |v| seen, and ssq_ the sum of (|v| / scale_)^2. On a new maximum the
// old sum is rescaled and the new value adds exactly 1. For 3 then 4: scale 3 and ssq 1, then ssq
// 1 + 0.75^2 = 1.5625 with scale 4, so the norm is 4 * 1.25 = 5.
void NormAccumulator::add(double v) {
    if (v == 0.0) return;
    const double a = std::fabs(v);
    if (scale_ < a) {
        ssq_ = 1.0 + ssq_ * (scale_ / a) * (scale_ / a);
        scale_ = a;
    } else {
        ssq_ += (a / scale_) * (a / scale_);
    }
}

double NormAccumulator::norm() const {
    // With nothing added scale_ is 0, so the norm is 0 even though ssq_ starts at 1.
    return scale_ * std::sqrt(ssq_);
}

double euclidean_norm(std::span<const double> v) {
    NormAccumulator n;
    for (double x : v) n.add(x);
    return n.norm();
}

}  // namespace kovra::numerics
