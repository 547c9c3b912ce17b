// Nonlinear least squares: minimises the sum of squared residuals of a model by a
// trust-region (Levenberg-Marquardt) method, within a budget of residual evaluations,
// and reports the outcome as one of the result codes that the model fit reacts to.
//
// At the point reached the minimiser evaluates the residuals and the Jacobian once
// more, finds the rank of the Jacobian and leaves (J^T J)^+, from which covariance()
// forms the covariance matrix of the estimates.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "numerics/sparse_matrix.h"

namespace kovra::numerics {

struct LeastSquaresProblem {
    std::size_t num_residuals = 0;
    std::size_t num_params = 0;
    // Fills all num_residuals entries of f at x. A point where the model cannot be
    // evaluated may leave non-finite values: the minimiser then treats it as infinitely
    // worse than any other and never moves there.
    std::function<void(std::span<const double> x, std::span<double> f)> residuals;
    // Optional: sets the elements (i, j) = d f_i / d x_j of the num_residuals x
    // num_params matrix that are not zero; it arrives filled with zeros. Without it the
    // minimiser differences the residuals.
    std::function<void(std::span<const double> x, SparseMatrix& jac)> jacobian;
    // Where `jacobian` can set elements, at any point: an element outside it is an error
    // (std::out_of_range). Without a pattern (no rows) every element can be set.
    SparsityPattern pattern;
    // Columns that share no row with one another, as far as the problem knows (one
    // parameter per group of residuals): they make a diagonal block of J^T J, which the
    // minimiser eliminates first. A column that shares a row with one listed before it
    // is taken as any other.
    std::vector<std::size_t> separable_columns;
};

struct LeastSquaresSettings {
    // The budget: at most this many residual evaluations per parameter in one call. A
    // Jacobian counts as the num_params evaluations that differencing it would take.
    double evaluations_per_parameter = 400.0;
    // Convergence tests of the trust-region iteration: a relative step below xtol, or a
    // scaled gradient below gtol.
    double xtol = 1e-8;
    double gtol = 1e-8;
    // Scaled gradient at the point reached, max_i |g_i| max(|x_i|, 1) / max(rss / 2, 1)
    // with g = J^T f: up to good_gradient it is small, up to doubtful_gradient moderate,
    // beyond it large (see result_code).
    double good_gradient = 1e-6;
    double doubtful_gradient = 1e-3;
    // The Jacobian is rank deficient when a singular value is at most this fraction of
    // the largest.
    double rank_tolerance = 1e-10;
};

// Why the iteration stopped.
enum class Stop {
    invalid,      // the call could not be made; nothing was evaluated
    converged,    // the step or the gradient became small
    no_progress,  // no trial step lowered the sum of squares any more
    budget,       // the evaluation budget would be exceeded by a further iteration
    failure,      // the model or the linear algebra failed (non-finite values, no SVD)
};

struct LeastSquaresResult {
    int code = 1;  // see result_code
    Stop stop = Stop::invalid;
    std::string message;        // why, in words, for the message files
    std::vector<double> x;      // point reached (the start point when nothing ran)
    std::vector<double> f;      // residuals at x
    double rss = 0.0;           // sum of squares of f
    double gradient = 0.0;      // scaled gradient at x
    std::size_t rank = 0;       // numerical rank of the Jacobian at x
    long long evaluations = 0;  // counted as for the budget
    int iterations = 0;
    // (J^T J)^+ at x, num_params x num_params row-major: the covariance of the estimates
    // for a unit residual variance. A parameter that the data do not determine (a
    // column of J that is zero, or a part in a singular direction of J) has an undefined
    // variance: its row and column are NaN. Empty when it could not be found.
    std::vector<double> unscaled_covariance;
};

// The result code of an outcome, 0 to 8, graded by how sure the minimum is.
//
//   1  the call cannot be made: no parameters, fewer residuals than parameters, a
//      start point of the wrong size, invalid settings, or no memory;
//   2  the evaluation budget was used up before the convergence tests were met (the
//      caller may run again from the point reached, with a fresh budget);
//   4  the residuals, their sum of squares, the Jacobian or the gradient are not
//      finite at the start point or the point reached, the iteration failed inside the
//      library, or the singular values could not be found.
// Otherwise the iteration stopped by its convergence tests or because no trial step
// lowered the sum of squares, and the code grades the point reached by the size of its
// scaled gradient (small, moderate or large, by the two thresholds of the settings)
// and by the rank of the Jacobian there:
//
//                              small   moderate   large
//      converged, full rank      0        5         7
//      no progress, full rank    0        6         3
//      rank deficient            7        7         8
//
// 0 is a minimum: the gradient is small and the Jacobian fixes every parameter (an
// iteration that can no longer lower the sum of squares there has reached it to the
// precision of the arithmetic). 5 is a probable minimum (the steps became small, the
// gradient is moderate), 6 a possible one (no lower point found, moderate gradient);
// 3 is a point where the conditions for a minimum are not met though no lower point can
// be found; 7 and 8 are unlikely minima: a large gradient where the steps had become
// small, or a Jacobian whose rank is too low to fix every parameter, so that the
// minimum is not unique.
int result_code(Stop stop, double gradient, bool full_rank, const LeastSquaresSettings& settings);

// Minimises from x0. Never throws for numerical reasons; an exception thrown by the
// problem's own functions is passed on.
LeastSquaresResult minimise(const LeastSquaresProblem& problem, std::span<const double> x0,
                            const LeastSquaresSettings& settings = {});

// Covariance of the estimates, sigma2 (J^T J)^+, as a num_params x num_params row-major
// matrix, NaN where a parameter is not determined. Empty when the result holds none.
std::vector<double> covariance(const LeastSquaresResult& result, double sigma2);
// The same, in the result's own storage.
std::vector<double> covariance(LeastSquaresResult&& result, double sigma2);

}  // namespace kovra::numerics
