// The normal equations of the minimiser's steps, (J^T J + mu D^2) dx = rhs, formed from
// the non-zero elements of the Jacobian only. Internal to the numerics layer.
//
// Columns of the Jacobian that share no row with one another (in the survey model the
// cohorts: each residual belongs to one cohort) make a diagonal block of J^T J:
//
//     [ A_dd  B    ]  with A_dd diagonal, B = A_de,
//     [ B^T   A_ee ]
//
// That block is eliminated first, which leaves the Schur complement
// S = A_ee - B^T A_dd^-1 B of the other columns, a system about half the size with an
// eighth of the work, solved by a plain Cholesky decomposition. Should that fail (a
// matrix that is not positive definite in floating point), the whole matrix goes to
// the library's modified Cholesky decomposition, which copes with a singular one.
#pragma once

#include <gsl/gsl_matrix.h>
#include <gsl/gsl_permutation.h>
#include <gsl/gsl_vector.h>

#include <span>
#include <vector>

#include "gsl_owners.h"
#include "sparse_matrix.h"

namespace kovra::numerics::detail {

class NormalEquations {
  public:
    // For Jacobians with the pattern of `jac`. `separable` lists columns that should share
    // no row with one another; in that order, each joins the diagonal block unless it
    // shares a row with one that joined before.
    NormalEquations(const SparseMatrix& jac, std::span<const std::size_t> separable);

    // J^T J of the Jacobian's values.
    void form(const SparseMatrix& jac);
    // Factorises J^T J + mu diag(d)^2; false when that fails.
    bool factorise(double mu, std::span<const double> d);
    // Solves with the last factorisation; false when that fails.
    bool solve(std::span<const double> rhs, std::span<double> x);

    // (J^T J)^-1 of the last form(), row-major n x n, leaving out the columns marked in
    // `excluded` (which must be zero in J): their rows and columns are NaN. Returns a
    // bound on the condition number of J^T J over the other columns, ||J^T J||_F
    // ||(J^T J)^-1||_F, or infinity when J^T J is not positive definite there.
    double inverse(std::span<const char> excluded, std::vector<double>& c);

    // R of a QR decomposition of J (the values of `jac`) with its columns in the order of
    // columns(): the diagonal block's first, each eliminated from its own rows by one
    // reflection, then the rest by Householder reflections of the rows that remain. The
    // upper triangle of r, n x n by rows.
    void triangular_factor(const SparseMatrix& jac, std::vector<double>& r);
    // The columns of the Jacobian, the diagonal block's first.
    std::span<const std::size_t> columns() const { return columns_; }

  private:
    bool factorise_schur(double mu, std::span<const double> d);
    bool factorise_whole(double mu, std::span<const double> d);

    // Element (i, j), i >= j, of a lower triangle of the rest, stored by rows (J^T J,
    // formed row by row) or by columns (its Cholesky factor, found column by column).
    std::size_t by_rows(std::size_t i, std::size_t j) const { return i * ne_ + j; }
    std::size_t lower(std::size_t i, std::size_t j) const { return j * ne_ + i; }

    std::size_t n_ = 0, nd_ = 0, ne_ = 0;
    // Column j of the Jacobian is number block_index_[j] of the diagonal block when
    // in_diagonal_[j], of the rest otherwise; columns_ lists the diagonal block's columns
    // and then the rest's.
    std::vector<char> in_diagonal_;
    std::vector<std::size_t> block_index_, columns_;
    // Per row of the Jacobian: the pattern position of its element in the diagonal
    // block, or npos; and its elements in the rest, rest_start_[i] .. rest_start_[i + 1]:
    // their pattern positions, their columns in the rest and the elements of B they add
    // to (npos in a row without an element in the diagonal block).
    std::vector<Index> row_diagonal_, rest_start_, rest_position_, rest_column_, b_slot_;
    // The rows of each column of the diagonal block: group_row_[group_start_[k]..].
    std::vector<Index> group_start_, group_row_;
    // B by rows of the diagonal block: row k has the rest's columns b_col_[b_start_[k]..].
    std::vector<Index> b_start_, b_col_;

    std::vector<double> a_dd_, b_;  // J^T J: the diagonal block and B
    std::vector<double> a_ee_;      // and the rest's lower triangle, by rows
    // The factorisation: the diagonal of A_dd + mu D^2 and the Cholesky factor of S
    // (lower triangle), or the whole matrix's modified Cholesky factors.
    std::vector<double> d_dd_, schur_, l_ee_, work_;
    std::vector<double> remaining_;  // triangular_factor: the rows that remain, by columns
    bool whole_ = false;
    MatrixOwner ldlt_;
    PermutationOwner perm_;
    VectorOwner rhs_, x_;
};

}  // namespace kovra::numerics::detail
