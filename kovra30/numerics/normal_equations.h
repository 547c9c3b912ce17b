// A linear solver for the trust-region steps of the minimiser: it solves the normal
// equations (J^T J + mu D^2) dx = -J^T f, forming J^T J and J^T f from the non-zero
// elements of the Jacobian only. The survey model's Jacobian is mostly zeros (each
// index cell depends on one cohort and the effects along its diagonal), so this is
// many times faster than the dense products of the library's own solvers. The
// factorisation is a modified Cholesky decomposition, which also copes with a matrix
// that is singular or nearly so (a rank-deficient Jacobian with a small mu).
// Internal to the numerics layer.
#pragma once

#include <gsl/gsl_multifit_nlinear.h>

namespace kovra::numerics::detail {

const gsl_multifit_nlinear_solver* sparse_normal_equations();

}  // namespace kovra::numerics::detail
