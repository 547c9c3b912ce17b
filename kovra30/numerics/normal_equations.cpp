#include "normal_equations.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_linalg.h>

#include <algorithm>

namespace kovra::numerics::detail {

NormalEquations::NormalEquations(const SparsityPattern& pattern)
    : n_(pattern.cols),
      jtj_(n_ * n_, 0.0),
      ldlt_(make_matrix(n_, n_)),
      perm_(make_permutation(n_)),
      rhs_(make_vector(n_)),
      x_(make_vector(n_)) {}

void NormalEquations::form(const SparseMatrix& jac) {
    std::fill(jtj_.begin(), jtj_.end(), 0.0);
    const SparsityPattern& p = jac.pattern();
    const auto v = jac.values();
    for (std::size_t i = 0; i < p.rows; ++i)
        for (std::size_t u = p.begin(i); u < p.end(i); ++u) {
            double* aj = jtj_.data() + p.column[u] * n_;
            const double vu = v[u];
            for (std::size_t w = p.begin(i); w <= u; ++w) aj[p.column[w]] += vu * v[w];
        }
}

bool NormalEquations::factorise(double mu, std::span<const double> d) {
    gsl_matrix* a = ldlt_.get();
    for (std::size_t i = 0; i < n_; ++i)
        for (std::size_t j = 0; j <= i; ++j) {
            const double v = jtj_[i * n_ + j];
            gsl_matrix_set(a, i, j, v);
            gsl_matrix_set(a, j, i, v);
        }
    for (std::size_t i = 0; i < n_; ++i) *gsl_matrix_ptr(a, i, i) += mu * d[i] * d[i];
    return gsl_linalg_mcholesky_decomp(a, perm_.get(), nullptr) == GSL_SUCCESS;
}

bool NormalEquations::solve(std::span<const double> rhs, std::span<double> x) {
    for (std::size_t i = 0; i < n_; ++i) gsl_vector_set(rhs_.get(), i, rhs[i]);
    if (gsl_linalg_mcholesky_solve(ldlt_.get(), perm_.get(), rhs_.get(), x_.get()) != GSL_SUCCESS)
        return false;
    for (std::size_t i = 0; i < n_; ++i) x[i] = gsl_vector_get(x_.get(), i);
    return true;
}

}  // namespace kovra::numerics::detail
