// The normal equations of the minimiser's steps, (J^T J + mu D^2) dx = rhs, formed from
// the non-zero elements of the Jacobian only. Internal to the numerics layer.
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
    explicit NormalEquations(const SparsityPattern& pattern);
    // False when the library could not allocate what it needs.
    bool allocated() const { return ldlt_ && perm_ && rhs_ && x_; }

    // J^T J of the Jacobian's values.
    void form(const SparseMatrix& jac);
    // Factorises J^T J + mu diag(d)^2; false when that fails.
    bool factorise(double mu, std::span<const double> d);
    // Solves with the last factorisation; false when that fails.
    bool solve(std::span<const double> rhs, std::span<double> x);

  private:
    std::size_t n_;
    std::vector<double> jtj_;  // lower triangle, row-major n x n
    MatrixOwner ldlt_;
    PermutationOwner perm_;
    VectorOwner rhs_, x_;
};

}  // namespace kovra::numerics::detail
