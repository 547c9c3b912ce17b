#include "least_squares.h"

#include <gsl/gsl_blas.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_linalg.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "gsl_messages.h"
#include "gsl_owners.h"
#include "normal_equations.h"

namespace kovra::numerics {
namespace {

using detail::make_matrix;
using detail::make_vector;
using detail::MatrixOwner;
using detail::VectorOwner;
using detail::WorkspaceOwner;

// Residual value that stands for a point where the model cannot be evaluated: large
// enough that the trust region rejects the step, small enough that its square summed
// over any residual vector stays finite.
constexpr double kUnusable = 1e100;

// One trust-region iteration evaluates the residuals at up to this many trial points
// (the library gives up after 15 rejected steps) and then the Jacobian once.
constexpr long long kTrialsPerIteration = 16;

// Forward-difference step, relative to the size of the parameter.
const double kDifferenceStep = std::sqrt(2.220446049250313e-16);

bool all_finite(std::span<const double> v) {
    return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
}

struct Context {
    const LeastSquaresProblem* problem = nullptr;
    std::vector<double> x_buffer, f_buffer;
    std::exception_ptr error;
};

std::span<const double> as_span(const gsl_vector* v, std::vector<double>& buffer) {
    if (v->stride == 1) return {v->data, v->size};
    buffer.resize(v->size);
    for (std::size_t i = 0; i < v->size; ++i) buffer[i] = gsl_vector_get(v, i);
    return buffer;
}

int residual_callback(const gsl_vector* x, void* params, gsl_vector* f) {
    auto& c = *static_cast<Context*>(params);
    try {
        const auto xs = as_span(x, c.x_buffer);
        c.f_buffer.resize(f->size);
        c.problem->residuals(xs, c.f_buffer);
        if (!all_finite(c.f_buffer)) std::fill(c.f_buffer.begin(), c.f_buffer.end(), kUnusable);
        for (std::size_t i = 0; i < f->size; ++i) gsl_vector_set(f, i, c.f_buffer[i]);
        return GSL_SUCCESS;
    } catch (...) {
        c.error = std::current_exception();
        return GSL_EBADFUNC;
    }
}

int jacobian_callback(const gsl_vector* x, void* params, gsl_matrix* jac) {
    auto& c = *static_cast<Context*>(params);
    try {
        const auto xs = as_span(x, c.x_buffer);
        gsl_matrix_set_zero(jac);
        c.problem->jacobian(xs, MatrixRef{jac->data, jac->size1, jac->size2, jac->tda});
        for (std::size_t i = 0; i < jac->size1; ++i)
            if (!all_finite({jac->data + i * jac->tda, jac->size2})) return GSL_EBADFUNC;
        return GSL_SUCCESS;
    } catch (...) {
        c.error = std::current_exception();
        return GSL_EBADFUNC;
    }
}

std::string validate(const LeastSquaresProblem& p, std::span<const double> x0,
                     const LeastSquaresSettings& s) {
    if (!p.residuals) return "no residual function";
    if (p.num_params < 1) return "no parameters to estimate";
    if (p.num_residuals < p.num_params)
        return "fewer residuals (" + std::to_string(p.num_residuals) + ") than parameters (" +
               std::to_string(p.num_params) + ")";
    if (x0.size() != p.num_params) return "start point of the wrong size";
    if (!all_finite(x0)) return "start point not finite";
    if (!(s.evaluations_per_parameter >= 1.0) || !(s.evaluations_per_parameter < 1e9))
        return "evaluation budget out of range";
    if (!(s.xtol >= 0) || !(s.gtol >= 0) || !(s.good_gradient >= 0) ||
        !(s.doubtful_gradient >= s.good_gradient) || !(s.rank_tolerance >= 0) ||
        !(s.rank_tolerance < 1))
        return "convergence settings out of range";
    return {};
}

// Jacobian at x, by the problem's own function or by forward differences.
bool jacobian_at(const LeastSquaresProblem& p, std::span<const double> x, std::span<const double> f,
                 std::vector<double>& jac) {
    const std::size_t m = p.num_residuals, n = p.num_params;
    jac.assign(m * n, 0.0);
    if (p.jacobian) {
        p.jacobian(x, MatrixRef{jac.data(), m, n, n});
    } else {
        std::vector<double> xh(x.begin(), x.end()), fh(m);
        for (std::size_t j = 0; j < n; ++j) {
            const double h = kDifferenceStep * std::max(std::fabs(x[j]), 1.0);
            xh[j] = x[j] + h;
            p.residuals(xh, fh);
            xh[j] = x[j];
            for (std::size_t i = 0; i < m; ++i) jac[i * n + j] = (fh[i] - f[i]) / h;
        }
    }
    return all_finite(jac);
}

// Evaluates the point reached once more, finds the singular values of its Jacobian and
// grades the outcome.
void finish(const LeastSquaresProblem& p, const LeastSquaresSettings& s, LeastSquaresResult& r) {
    const std::size_t m = p.num_residuals, n = p.num_params;
    r.f.assign(m, 0.0);
    p.residuals(r.x, r.f);
    if (!all_finite(r.f)) {
        r.stop = Stop::failure;
        r.message = "the residuals are not finite at the point reached";
        r.code = 4;
        return;
    }
    r.rss = 0.0;
    for (double v : r.f) r.rss += v * v;
    if (!std::isfinite(r.rss)) {
        r.stop = Stop::failure;
        r.message = "the sum of squares is not finite at the point reached";
        r.code = 4;
        return;
    }

    std::vector<double> jac;
    if (!jacobian_at(p, r.x, r.f, jac)) {
        r.stop = Stop::failure;
        r.message = "the Jacobian is not finite at the point reached";
        r.code = 4;
        return;
    }

    // Scaled gradient, measured as the library's gradient test measures it but with
    // the size of each parameter whatever its sign.
    double gmax = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
        double g = 0.0;
        for (std::size_t i = 0; i < m; ++i) g += jac[i * n + j] * r.f[i];
        gmax = std::max(gmax, std::fabs(g) * std::max(std::fabs(r.x[j]), 1.0));
    }
    r.gradient = gmax / std::max(0.5 * r.rss, 1.0);
    if (!std::isfinite(r.gradient)) {
        r.stop = Stop::failure;
        r.message = "the gradient is not finite at the point reached";
        r.code = 4;
        return;
    }

    // Singular values and right singular vectors of J from those of R in J = QR; the
    // left singular vectors are not needed.
    MatrixOwner a = make_matrix(m, n), rr = make_matrix(n, n), v = make_matrix(n, n);
    VectorOwner tau = make_vector(n), sv = make_vector(n), work = make_vector(n);
    if (!a || !rr || !v || !tau || !sv || !work) {
        r.stop = Stop::invalid;
        r.message = "not enough memory for the singular value decomposition";
        r.code = 1;
        return;
    }
    for (std::size_t i = 0; i < m; ++i)
        for (std::size_t j = 0; j < n; ++j) gsl_matrix_set(a.get(), i, j, jac[i * n + j]);
    int status = gsl_linalg_QR_decomp(a.get(), tau.get());
    if (status == GSL_SUCCESS) {
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i; j < n; ++j)
                gsl_matrix_set(rr.get(), i, j, gsl_matrix_get(a.get(), i, j));
        status = gsl_linalg_SV_decomp(rr.get(), v.get(), sv.get(), work.get());
    }
    if (status != GSL_SUCCESS) {
        r.stop = Stop::failure;
        r.message = std::string("the singular values could not be found: ") + gsl_strerror(status);
        r.code = 4;
        return;
    }
    r.singular_values.assign(n, 0.0);
    r.right_vectors.assign(n * n, 0.0);
    for (std::size_t k = 0; k < n; ++k) r.singular_values[k] = gsl_vector_get(sv.get(), k);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = 0; k < n; ++k)
            r.right_vectors[i * n + k] = gsl_matrix_get(v.get(), i, k);
    const double smax = r.singular_values.empty() ? 0.0 : r.singular_values.front();
    r.rank = 0;
    for (double sk : r.singular_values)
        if (sk > s.rank_tolerance * smax && sk > 0.0) ++r.rank;

    const bool full_rank = r.rank == n;
    r.code = result_code(r.stop, r.gradient, full_rank, s);
    if (!full_rank)
        r.message += (r.message.empty() ? "" : "; ") + std::string("the Jacobian has rank ") +
                     std::to_string(r.rank) + " of " + std::to_string(n) +
                     ": the data do not determine every parameter";
}

}  // namespace

int result_code(Stop stop, double gradient, bool full_rank, const LeastSquaresSettings& s) {
    switch (stop) {
        case Stop::invalid:
            return 1;
        case Stop::budget:
            return 2;
        case Stop::failure:
            return 4;
        case Stop::converged:
        case Stop::no_progress:
            break;
    }
    const int size = gradient <= s.good_gradient ? 0 : gradient <= s.doubtful_gradient ? 1 : 2;
    static constexpr int kConverged[3] = {0, 5, 7};
    static constexpr int kNoProgress[3] = {0, 6, 3};
    static constexpr int kRankDeficient[3] = {7, 7, 8};
    if (!full_rank) return kRankDeficient[size];
    return stop == Stop::converged ? kConverged[size] : kNoProgress[size];
}

LeastSquaresResult minimise(const LeastSquaresProblem& problem, std::span<const double> x0,
                            const LeastSquaresSettings& settings) {
    install_error_handler();
    LeastSquaresResult r;
    r.x.assign(x0.begin(), x0.end());
    if (std::string why = validate(problem, x0, settings); !why.empty()) {
        r.message = why;
        return r;
    }
    const std::size_t m = problem.num_residuals, n = problem.num_params;
    const long long budget =
        static_cast<long long>(std::floor(settings.evaluations_per_parameter * double(n)));

    // The start point must be one where the model can be evaluated.
    r.f.assign(m, 0.0);
    problem.residuals(r.x, r.f);
    if (!all_finite(r.f)) {
        r.stop = Stop::failure;
        r.code = 4;
        r.message = "the residuals are not finite at the start point";
        return r;
    }
    // Residuals so large that their squares overflow leave no sum of squares to lower.
    double start_rss = 0.0;
    for (double v : r.f) start_rss += v * v;
    if (!std::isfinite(start_rss)) {
        r.stop = Stop::failure;
        r.code = 4;
        r.message = "the sum of squares is not finite at the start point";
        return r;
    }

    Context ctx;
    ctx.problem = &problem;
    gsl_multifit_nlinear_fdf fdf{};
    fdf.f = residual_callback;
    fdf.df = problem.jacobian ? jacobian_callback : nullptr;
    fdf.fvv = nullptr;
    fdf.n = m;
    fdf.p = n;
    fdf.params = &ctx;

    VectorOwner x = make_vector(n);
    if (!x) {
        r.message = "not enough memory";
        return r;
    }
    for (std::size_t j = 0; j < n; ++j) gsl_vector_set(x.get(), j, r.x[j]);

    gsl_multifit_nlinear_parameters par = gsl_multifit_nlinear_default_parameters();
    par.trs = gsl_multifit_nlinear_trs_lm;
    par.scale = gsl_multifit_nlinear_scale_more;
    par.solver = detail::sparse_normal_equations();
    par.fdtype = GSL_MULTIFIT_NLINEAR_FWDIFF;
    WorkspaceOwner w(gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &par, m, n));
    if (!w) {
        r.message = "not enough memory for the minimiser";
        return r;
    }
    auto used = [&] {
        return static_cast<long long>(fdf.nevalf) +
               static_cast<long long>(n) * static_cast<long long>(fdf.nevaldf);
    };
    Stop stop = Stop::budget;
    std::string why;
    int status = gsl_multifit_nlinear_init(x.get(), &fdf, w.get());
    if (ctx.error) std::rethrow_exception(ctx.error);
    if (status != GSL_SUCCESS) {
        stop = Stop::failure;
        why = std::string("the minimiser could not start: ") + gsl_strerror(status);
    }
    while (stop != Stop::failure) {
        if (used() + kTrialsPerIteration + static_cast<long long>(n) > budget) {
            stop = Stop::budget;
            why = "the limit of " + std::to_string(budget) + " evaluations was reached";
            break;
        }
        status = gsl_multifit_nlinear_iterate(w.get());
        if (ctx.error) std::rethrow_exception(ctx.error);
        ++r.iterations;
        if (status == GSL_ENOPROG) {
            stop = Stop::no_progress;
            why = "no trial step lowered the sum of squares";
            break;
        }
        if (status != GSL_SUCCESS) {
            stop = Stop::failure;
            why = std::string("the iteration failed: ") + gsl_strerror(status);
            break;
        }
        int info = 0;
        if (gsl_multifit_nlinear_test(settings.xtol, settings.gtol, 0.0, &info, w.get()) ==
            GSL_SUCCESS) {
            stop = Stop::converged;
            why = info == 2 ? "the gradient became small" : "the step became small";
            break;
        }
    }
    gsl_vector_memcpy(x.get(), gsl_multifit_nlinear_position(w.get()));
    r.evaluations = used();
    for (std::size_t j = 0; j < n; ++j) r.x[j] = gsl_vector_get(x.get(), j);
    r.stop = stop;
    r.message = why;
    if (stop == Stop::failure) {
        r.code = 4;
        r.f.assign(m, 0.0);
        problem.residuals(r.x, r.f);
        return r;
    }
    finish(problem, settings, r);
    return r;
}

std::vector<double> covariance(const LeastSquaresResult& r, double sigma2, double rank_tolerance) {
    const std::size_t n = r.singular_values.size();
    if (n == 0 || r.right_vectors.size() != n * n) return {};
    const double smax = r.singular_values.front();
    std::vector<bool> kept(n);
    for (std::size_t k = 0; k < n; ++k) {
        const double sk = r.singular_values[k];
        kept[k] = sk > 0.0 && sk > rank_tolerance * smax;
    }
    // A parameter with a part in a dropped singular direction is not determined.
    constexpr double kDeterminedPart = 1e-6;
    std::vector<bool> determined(n, true);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = 0; k < n; ++k)
            if (!kept[k] && std::fabs(r.right_vectors[i * n + k]) > kDeterminedPart)
                determined[i] = false;

    std::vector<double> c(n * n, 0.0);
    for (std::size_t k = 0; k < n; ++k) {
        if (!kept[k]) continue;
        const double w = sigma2 / (r.singular_values[k] * r.singular_values[k]);
        for (std::size_t i = 0; i < n; ++i) {
            const double vik = r.right_vectors[i * n + k] * w;
            if (vik == 0.0) continue;
            for (std::size_t j = 0; j < n; ++j) c[i * n + j] += vik * r.right_vectors[j * n + k];
        }
    }
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            if (!determined[i] || !determined[j]) c[i * n + j] = std::nan("");
    return c;
}

}  // namespace kovra::numerics
