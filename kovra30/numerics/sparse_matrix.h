// A matrix stored by the elements that can be other than zero, with a pattern of such
// elements fixed when it is made. The minimiser keeps the Jacobian of a problem this way:
// the pattern is found once per minimisation, and every Jacobian after that only fills
// in its values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace kovra::numerics {

// An index into the elements of one matrix, and into its rows and columns: 32 bits, so
// that the tables of a pattern take half the memory of size_t.
using Index = std::uint32_t;

// Where the elements of a rows x cols matrix can be other than zero: row i has the
// columns column[row_start[i]] .. column[row_start[i + 1] - 1], in ascending order.
struct SparsityPattern {
    std::size_t rows = 0, cols = 0;
    std::vector<std::size_t> row_start{0};
    std::vector<std::size_t> column;

    // Every element of every row.
    static SparsityPattern dense(std::size_t rows, std::size_t cols);

    std::size_t size() const { return column.size(); }
    std::size_t begin(std::size_t i) const { return row_start[i]; }
    std::size_t end(std::size_t i) const { return row_start[i + 1]; }
    // True when the pattern describes a rows x cols matrix and is well formed.
    bool valid() const;
    bool operator==(const SparsityPattern&) const = default;
};

class SparseMatrix {
  public:
    SparseMatrix() = default;
    explicit SparseMatrix(SparsityPattern pattern);

    const SparsityPattern& pattern() const { return pattern_; }
    std::size_t rows() const { return pattern_.rows; }
    std::size_t cols() const { return pattern_.cols; }

    // Element (i, j), which must lie in the pattern: std::out_of_range otherwise. Finding
    // it is quickest when the elements of one row are taken one after the other.
    double& operator()(std::size_t i, std::size_t j) {
        if (i != selected_row_) select_row(i);
        const std::size_t u = j < pattern_.cols ? slot_[j] : kNone;
        if (u == kNone) not_in_pattern(i, j);
        return values_[u];
    }

    // The values in the order of the pattern.
    std::span<double> values() { return values_; }
    std::span<const double> values() const { return values_; }
    void set_zero();

    // The positions in values() of the elements of column j, by ascending row:
    // column_entries(j) holds their indices, and column_rows(j) their rows.
    std::span<const Index> column_entries(std::size_t j) const;
    std::span<const Index> column_rows(std::size_t j) const;

    // y = A x and y = A^T x. Each element of the result is summed over the non-zero
    // elements in the order of the dense product: y_i over ascending columns, and
    // (A^T x)_j over ascending rows, rows with x_i = 0 left out.
    void multiply(std::span<const double> x, std::span<double> y) const;
    void multiply_transposed(std::span<const double> x, std::span<double> y) const;

  private:
    void select_row(std::size_t i);
    [[noreturn]] static void not_in_pattern(std::size_t i, std::size_t j);

    SparsityPattern pattern_;
    std::vector<double> values_;
    // The elements by column: entries in column order, then by row.
    std::vector<std::size_t> col_start_;
    std::vector<Index> col_entry_, col_row_;
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // Position in values_ of column j in the row selected last, kNone where it has none.
    std::vector<std::size_t> slot_;
    std::size_t selected_row_ = kNone;
};

// The Euclidean norm of a vector as the reference BLAS finds it (dnrm2): summed with a
// running scale, so that no square overflows or underflows, and zeros left out.
class NormAccumulator {
  public:
    void add(double v);
    double norm() const;

  private:
    double scale_ = 0.0, ssq_ = 1.0;
};

double euclidean_norm(std::span<const double> v);

}  // namespace kovra::numerics
