#include "least_squares.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_linalg.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "gsl_messages.h"
#include "normal_equations.h"

namespace kovra::numerics {
namespace {

// Residual value that stands for a point where the model cannot be evaluated: large
// enough that the step there is rejected, small enough that its square summed over any
// residual vector stays finite.
constexpr double kUnusable = 1e100;

// One iteration evaluates the residuals at up to this many trial points (it gives up
// after 15 rejected steps) and then the Jacobian once.
constexpr long long kTrialsPerIteration = 16;
constexpr int kMostRejectedSteps = 15;

// The least factor by which an accepted step lowers the damping parameter: a third, to
// the digits the library writes it with.
constexpr double kLeastDampingFactor = 0.333333333333333;

// Forward-difference steps: within the iteration relative to the size of the parameter,
// or absolute for a parameter of 0; at the point reached relative to its size, at least 1.
const double kDifferenceStep = std::sqrt(2.220446049250313e-16);
const double kIterationDifferenceStep = 1.4901161193847656e-08;

// The status texts of the library that the messages have always used.
constexpr const char* kBadFunction = "problem with user-supplied function";

bool all_finite(std::span<const double> v) {
    return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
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
    const SparsityPattern& pattern = p.pattern;
    if (p.jacobian && pattern.rows != 0 &&
        (pattern.rows != p.num_residuals || pattern.cols != p.num_params || !pattern.valid()))
        return "pattern of the Jacobian does not fit the problem";
    return {};
}

// The pattern of the Jacobian the minimiser works with: the problem's own, or every
// element when it has none or the Jacobian is differenced.
SparsityPattern jacobian_pattern(const LeastSquaresProblem& p) {
    if (p.jacobian && p.pattern.rows != 0) return p.pattern;
    return SparsityPattern::dense(p.num_residuals, p.num_params);
}

// What a minimisation works in, from the first iteration to the point reached: the
// Jacobian with its pattern of non-zero elements, the normal equations and the
// singular value decomposition.
struct Workspace {
    explicit Workspace(const LeastSquaresProblem& p)
        : jac(jacobian_pattern(p)),
          normal(jac, p.separable_columns),
          separable(p.separable_columns),
          differenced(!p.jacobian) {}
    // True when it was made for a problem with the same Jacobian.
    bool fits(const LeastSquaresProblem& p) const {
        if (differenced != !p.jacobian || separable != p.separable_columns) return false;
        const SparsityPattern& mine = jac.pattern();
        if (p.jacobian && p.pattern.rows != 0) return mine == p.pattern;
        return mine.rows == p.num_residuals && mine.cols == p.num_params &&
               mine.size() == mine.rows * mine.cols;
    }

    SparseMatrix jac;
    detail::NormalEquations normal;
    std::vector<double> r, v, sv, sv_work;  // the singular value decomposition
    std::vector<std::size_t> separable;
    bool differenced;
};

// The workspace for a minimisation: that of the last one on this thread when it fits,
// as it does for the runs of a scan and a re-run from the point reached, which then need
// neither new buffers nor a new look at the pattern.
Workspace& workspace_for(const LeastSquaresProblem& p) {
    thread_local std::unique_ptr<Workspace> last;
    if (!last || !last->fits(p)) last = std::make_unique<Workspace>(p);
    return *last;
}

// Levenberg-Marquardt in a trust region (the method of the GSL's multifit_nlinear
// with its trust-region driver, the LM subproblem, More's scaling and Nielsen's
// damping parameter, taken over step by step so that it runs on the Jacobian's non-zero
// elements): each iteration solves (J^T J + mu D^2) dx = -J^T f and accepts the step
// when it lowers the sum of squares, lowering mu by how well the linear model predicted
// that; a rejected step raises mu and is tried again, at most 15 times in a row.
class TrustRegion {
  public:
    TrustRegion(const LeastSquaresProblem& problem, std::span<const double> x0, Workspace& w);

    // Evaluations so far, counted as for the budget.
    long long evaluations() const {
        return evaluations_f_ + static_cast<long long>(n_) * evaluations_jacobian_;
    }
    // Evaluates the residuals and the Jacobian at the start point; false (with the
    // reason) when the Jacobian cannot be used.
    bool start(std::string& why);
    enum class Step { accepted, no_progress, failure };
    Step iterate(std::string& why);
    // Convergence tests after an accepted step: 1 when the step was small relative to x,
    // 2 when the scaled gradient was small, 0 when neither.
    int test(double xtol, double gtol) const;
    const std::vector<double>& x() const { return x_; }

  private:
    void residuals_at(std::span<const double> x, std::vector<double>& f);
    bool jacobian_at(std::span<const double> x, std::span<const double> f);
    void take_jacobian();
    double predicted_reduction(double normf);

    const LeastSquaresProblem& p_;
    std::size_t m_, n_;
    SparseMatrix& jac_;
    detail::NormalEquations& normal_;
    std::vector<double> x_, f_, g_, norms_, diag_, dx_, x_trial_, f_trial_, rhs_, jp_, xh_, fh_;
    double mu_ = 0.0;
    long nu_ = 2;
    long long evaluations_f_ = 0, evaluations_jacobian_ = 0;
};

TrustRegion::TrustRegion(const LeastSquaresProblem& problem, std::span<const double> x0,
                         Workspace& w)
    : p_(problem),
      m_(problem.num_residuals),
      n_(problem.num_params),
      jac_(w.jac),
      normal_(w.normal),
      x_(x0.begin(), x0.end()),
      f_(m_),
      g_(n_),
      norms_(n_),
      diag_(n_, 0.0),
      dx_(n_, 0.0),
      x_trial_(n_),
      f_trial_(m_),
      rhs_(n_),
      jp_(m_) {}

void TrustRegion::residuals_at(std::span<const double> x, std::vector<double>& f) {
    p_.residuals(x, f);
    if (!all_finite(f)) std::fill(f.begin(), f.end(), kUnusable);
}

// The Jacobian at x, where the residuals are f: false when it is not finite.
bool TrustRegion::jacobian_at(std::span<const double> x, std::span<const double> f) {
    ++evaluations_jacobian_;
    jac_.set_zero();
    if (p_.jacobian) {
        p_.jacobian(x, jac_);
        return all_finite(jac_.values());
    }
    // Forward differences, column by column; every element is in the pattern.
    xh_.assign(x.begin(), x.end());
    fh_.resize(m_);
    auto values = jac_.values();
    for (std::size_t j = 0; j < n_; ++j) {
        double h = kIterationDifferenceStep * std::fabs(x[j]);
        if (h == 0.0) h = kIterationDifferenceStep;
        xh_[j] = x[j] + h;
        residuals_at(xh_, fh_);
        xh_[j] = x[j];
        const double inverse = 1.0 / h;
        for (std::size_t i = 0; i < m_; ++i) values[i * n_ + j] = (fh_[i] - f[i]) * inverse;
    }
    return true;
}

// A new Jacobian: J^T f, J^T J and More's scaling, in which D_j is the largest norm that
// column j of the Jacobian has had, 1 for a column that has always been zero. The norms
// are those the reference BLAS finds (each column summed over its rows in ascending
// order, with a running scale), so that the scaling, and with it the path of the
// iteration, is that of the library's own minimiser.
void TrustRegion::take_jacobian() {
    jac_.multiply_transposed(f_, g_);
    normal_.form(jac_);
    const auto values = jac_.values();
    for (std::size_t j = 0; j < n_; ++j) {
        NormAccumulator norm;
        for (Index u : jac_.column_entries(j)) norm.add(values[u]);
        norms_[j] = norm.norm();
        diag_[j] = std::max(diag_[j], norms_[j] == 0.0 ? 1.0 : norms_[j]);
    }
}

bool TrustRegion::start(std::string& why) {
    ++evaluations_f_;
    residuals_at(x_, f_);
    if (!jacobian_at(x_, f_)) {
        why = std::string("the minimiser could not start: ") + kBadFunction;
        return false;
    }
    take_jacobian();
    // Nielsen: mu = 1e-3 max_j |J_j| / D_j, nu = 2.
    double largest = -1.0;
    for (std::size_t j = 0; j < n_; ++j) largest = std::max(largest, norms_[j] / diag_[j]);
    mu_ = 1.0e-3 * largest * largest;
    nu_ = 2;
    return true;
}

// The reduction of the sum of squares that the linear model predicts for the step,
// relative to the sum of squares.
double TrustRegion::predicted_reduction(double normf) {
    double e2 = 0.0;
    for (std::size_t j = 0; j < n_; ++j) {
        const double u = diag_[j] * dx_[j];
        e2 += u * u;
    }
    const double norm_dp = std::sqrt(e2);
    jac_.multiply(dx_, jp_);
    const double u = euclidean_norm(jp_) / normf;
    const double v = norm_dp / normf;
    return u * u + 2.0 * mu_ * v * v;
}

TrustRegion::Step TrustRegion::iterate(std::string& why) {
    const double normf = euclidean_norm(f_);
    for (std::size_t j = 0; j < n_; ++j) rhs_[j] = -g_[j];
    for (int rejected = 0;;) {
        double rho = -1.0;
        if (normal_.factorise(mu_, diag_) && normal_.solve(rhs_, dx_)) {
            for (std::size_t j = 0; j < n_; ++j) x_trial_[j] = x_[j] + dx_[j];
            ++evaluations_f_;
            residuals_at(x_trial_, f_trial_);
            const double normf_trial = euclidean_norm(f_trial_);
            if (normf_trial < normf) {
                const double u = normf_trial / normf;
                const double actual = 1.0 - u * u;
                const double predicted = predicted_reduction(normf);
                if (predicted > 0.0) rho = actual / predicted;
            }
        }
        if (rho > 0.0) {
            if (!jacobian_at(x_trial_, f_trial_)) {
                why = std::string("the iteration failed: ") + kBadFunction;
                return Step::failure;
            }
            x_.swap(x_trial_);
            f_.swap(f_trial_);
            take_jacobian();
            double b = 2.0 * rho - 1.0;
            b = 1.0 - b * b * b;
            mu_ *= std::max(kLeastDampingFactor, b);
            nu_ = 2;
            return Step::accepted;
        }
        mu_ *= static_cast<double>(nu_);
        nu_ <<= 1;
        if (++rejected > kMostRejectedSteps) return Step::no_progress;
    }
}

int TrustRegion::test(double xtol, double gtol) const {
    bool small_step = true;
    for (std::size_t i = 0; i < n_ && small_step; ++i)
        small_step = std::fabs(dx_[i]) < xtol * xtol + xtol * std::fabs(x_[i]);
    if (small_step) return 1;
    double gnorm = 0.0;
    for (std::size_t i = 0; i < n_; ++i)
        gnorm = std::max(gnorm, std::fabs(std::max(x_[i], 1.0) * g_[i]));
    const double fnorm = euclidean_norm(f_);
    const double phi = 0.5 * fnorm * fnorm;
    return gnorm <= gtol * std::max(phi, 1.0) ? 2 : 0;
}

// Jacobian at x, by the problem's own function or by forward differences; false when
// it is not finite.
bool jacobian_at(const LeastSquaresProblem& p, std::span<const double> x, std::span<const double> f,
                 SparseMatrix& jac) {
    jac.set_zero();
    if (p.jacobian) {
        p.jacobian(x, jac);
    } else {
        // Every element is in the pattern.
        const std::size_t m = p.num_residuals, n = p.num_params;
        auto values = jac.values();
        std::vector<double> xh(x.begin(), x.end()), fh(m);
        for (std::size_t j = 0; j < n; ++j) {
            const double h = kDifferenceStep * std::max(std::fabs(x[j]), 1.0);
            xh[j] = x[j] + h;
            p.residuals(xh, fh);
            xh[j] = x[j];
            for (std::size_t i = 0; i < m; ++i) values[i * n + j] = (fh[i] - f[i]) / h;
        }
    }
    return all_finite(jac.values());
}

// Bound on the condition number of J^T J up to which its inverse is taken from the
// normal equations. Up to it the smallest singular value of J is at least 1e-6 of the
// largest, so J has full rank by any tolerance the settings allow in practice, and the
// inverse agrees with that of the singular values to about 1e-9 of the standard
// errors (measured on the real data sets), far below the digits the results show. A
// worse-conditioned J goes to the singular value decomposition.
constexpr double kMostNormalCondition = 1e12;

// (J^T J)^+ and the rank of J by the singular values and right singular vectors of J,
// from those of R in J P = Q R, P the order of the normal equations' columns (the left
// singular vectors are not needed): the singular values up to rank_tolerance times the
// largest count as zero, and a parameter with a part in such a direction is not
// determined. False (with the reason) when the library fails.
bool decompose(Workspace& w, const LeastSquaresSettings& s, LeastSquaresResult& r) {
    const std::size_t n = w.jac.cols();
    try {
        w.normal.triangular_factor(w.jac, w.r);
        w.v.assign(n * n, 0.0);
        w.sv.assign(n, 0.0);
        w.sv_work.assign(n, 0.0);
        r.unscaled_covariance.assign(n * n, 0.0);
    } catch (const std::bad_alloc&) {
        r.stop = Stop::invalid;
        r.message = "not enough memory for the singular value decomposition";
        r.code = 1;
        return false;
    }
    gsl_matrix_view rr = gsl_matrix_view_array(w.r.data(), n, n);
    gsl_matrix_view v = gsl_matrix_view_array(w.v.data(), n, n);
    gsl_vector_view sv = gsl_vector_view_array(w.sv.data(), n);
    gsl_vector_view work = gsl_vector_view_array(w.sv_work.data(), n);
    const int status = gsl_linalg_SV_decomp(&rr.matrix, &v.matrix, &sv.vector, &work.vector);
    if (status != GSL_SUCCESS) {
        r.stop = Stop::failure;
        r.message = std::string("the singular values could not be found: ") + gsl_strerror(status);
        r.code = 4;
        return false;
    }
    const auto column = w.normal.columns();  // row p of V belongs to parameter column[p]
    const double smax = w.sv[0];
    std::vector<bool> kept(n);
    r.rank = 0;
    for (std::size_t k = 0; k < n; ++k) {
        kept[k] = w.sv[k] > 0.0 && w.sv[k] > s.rank_tolerance * smax;
        if (kept[k]) ++r.rank;
    }
    // A parameter with a part in a dropped singular direction is not determined.
    constexpr double kDeterminedPart = 1e-6;
    std::vector<bool> determined(n, true);
    for (std::size_t p = 0; p < n; ++p)
        for (std::size_t k = 0; k < n; ++k)
            if (!kept[k] && std::fabs(w.v[p * n + k]) > kDeterminedPart)
                determined[column[p]] = false;
    auto& c = r.unscaled_covariance;
    for (std::size_t k = 0; k < n; ++k) {
        if (!kept[k]) continue;
        const double weight = 1.0 / (w.sv[k] * w.sv[k]);
        for (std::size_t p = 0; p < n; ++p) {
            const double vpk = w.v[p * n + k] * weight;
            if (vpk == 0.0) continue;
            double* row = &c[column[p] * n];
            for (std::size_t q = 0; q < n; ++q) row[column[q]] += vpk * w.v[q * n + k];
        }
    }
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            if (!determined[i] || !determined[j]) c[i * n + j] = std::nan("");
    return true;
}

// Evaluates the point reached once more, finds the rank of its Jacobian and (J^T J)^+,
// and grades the outcome.
void finish(const LeastSquaresProblem& p, const LeastSquaresSettings& s, Workspace& w,
            LeastSquaresResult& r) {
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

    SparseMatrix& jac = w.jac;
    if (!jacobian_at(p, r.x, r.f, jac)) {
        r.stop = Stop::failure;
        r.message = "the Jacobian is not finite at the point reached";
        r.code = 4;
        return;
    }

    // Scaled gradient, measured as the library's gradient test measures it but with
    // the size of each parameter whatever its sign. A column that is zero leaves its
    // parameter undetermined.
    const auto values = jac.values();
    double gmax = 0.0;
    std::vector<char> zero_column(n);
    std::size_t zero_columns = 0;
    for (std::size_t j = 0; j < n; ++j) {
        double g = 0.0;
        bool zero = true;
        const auto entries = jac.column_entries(j);
        const auto rows = jac.column_rows(j);
        for (std::size_t e = 0; e < entries.size(); ++e) {
            g += values[entries[e]] * r.f[rows[e]];
            zero = zero && values[entries[e]] == 0.0;
        }
        gmax = std::max(gmax, std::fabs(g) * std::max(std::fabs(r.x[j]), 1.0));
        zero_column[j] = zero;
        zero_columns += zero;
    }
    r.gradient = gmax / std::max(0.5 * r.rss, 1.0);
    if (!std::isfinite(r.gradient)) {
        r.stop = Stop::failure;
        r.message = "the gradient is not finite at the point reached";
        r.code = 4;
        return;
    }

    // (J^T J)^-1 over the other columns from the normal equations, when they are well
    // enough conditioned that every other column counts towards the rank; otherwise by
    // the singular values of J.
    w.normal.form(jac);
    const double condition = w.normal.inverse(zero_column, r.unscaled_covariance);
    if (condition <= kMostNormalCondition && 1.0 / std::sqrt(condition) > s.rank_tolerance) {
        r.rank = n - zero_columns;
    } else if (!decompose(w, s, r)) {
        r.unscaled_covariance.clear();
        return;
    }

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

    Workspace* workspace = nullptr;
    try {
        workspace = &workspace_for(problem);
    } catch (const std::bad_alloc&) {
        r.message = "not enough memory for the minimiser";
        return r;
    }
    TrustRegion trust(problem, x0, *workspace);
    Stop stop = Stop::budget;
    std::string why;
    if (!trust.start(why)) stop = Stop::failure;
    while (stop != Stop::failure) {
        if (trust.evaluations() + kTrialsPerIteration + static_cast<long long>(n) > budget) {
            stop = Stop::budget;
            why = "the limit of " + std::to_string(budget) + " evaluations was reached";
            break;
        }
        const auto step = trust.iterate(why);
        ++r.iterations;
        if (step == TrustRegion::Step::no_progress) {
            stop = Stop::no_progress;
            why = "no trial step lowered the sum of squares";
            break;
        }
        if (step == TrustRegion::Step::failure) {
            stop = Stop::failure;
            break;
        }
        if (const int info = trust.test(settings.xtol, settings.gtol)) {
            stop = Stop::converged;
            why = info == 2 ? "the gradient became small" : "the step became small";
            break;
        }
    }
    r.evaluations = trust.evaluations();
    r.x = trust.x();
    r.stop = stop;
    r.message = why;
    if (stop == Stop::failure) {
        r.code = 4;
        r.f.assign(m, 0.0);
        problem.residuals(r.x, r.f);
        return r;
    }
    finish(problem, settings, *workspace, r);
    return r;
}

std::vector<double> covariance(const LeastSquaresResult& r, double sigma2) {
    return covariance(LeastSquaresResult(r), sigma2);
}

std::vector<double> covariance(LeastSquaresResult&& r, double sigma2) {
    std::vector<double> c = std::move(r.unscaled_covariance);
    for (double& v : c) v *= sigma2;
    return c;
}

}  // namespace kovra::numerics
