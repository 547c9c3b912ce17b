#include "model_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "analysis/derived_quantities.h"
#include "analysis/survey_model.h"
#include "model/missing.h"
#include "numerics/gsl_messages.h"

namespace kovra {
namespace {

constexpr int kCodeInvalid = 1;
constexpr int kCodeBudget = 2;
constexpr int kCodeFailure = 4;
// Start value of a cohort whose first cell has no positive index in any series.
constexpr double kNoStartIndex = -10.0;

std::string range_text(int lo, int hi) {
    return std::to_string(lo) + "-" + std::to_string(hi);
}

// Why the model window and the settings make no model; empty when they make one. Sets
// the reference position.
std::string check_settings(const FitArgs& a, int& ref_position) {
    const int na = a.num_ages, ny = a.num_years;
    if (na < kMinModelAges)
        return "The model needs at least " + std::to_string(kMinModelAges) +
               " ages; the model window has " + std::to_string(na) + ".";
    if (ny < kMinModelYears)
        return "The model needs at least " + std::to_string(kMinModelYears) +
               " years; the model window has " + std::to_string(ny) + ".";
    if (a.num_surveys < 1) return "The model needs at least one age-structured index series.";
    if (a.num_bsurveys < 0) return "The number of biomass index series is negative.";
    const int last_age = a.first_age + na - 1;
    const std::string ages = range_text(a.first_age, last_age);
    ref_position = reference_position(a.ref_age, a.first_age, na);
    if (ref_position == 0)
        return "The reference age " + std::to_string(a.ref_age) + " lies outside the model ages " +
               ages + ".";
    if (a.mean_f_first_age > a.mean_f_last_age)
        return "The mean Z ages " + range_text(a.mean_f_first_age, a.mean_f_last_age) +
               " are in the wrong order.";
    if (a.mean_f_first_age < a.first_age || a.mean_f_last_age > last_age)
        return "The mean Z ages " + range_text(a.mean_f_first_age, a.mean_f_last_age) +
               " lie outside the model ages " + ages + ".";
    if (!std::isfinite(a.lambda)) return "The smoothing weight lambda is not a number.";
    return {};
}

// The name of the first section of the arguments that is too small for the model window;
// empty when every one is large enough.
std::string too_small_section(const FitArgs& a) {
    const long long na = a.num_ages, ny = a.num_years, ns = a.num_surveys, nb = a.num_bsurveys;
    const long long n = 2 * ny + 2 * na - 4, nc = na + ny - 1;
    auto fits = [](const auto& v, std::initializer_list<long long> extents) {
        int d = 0;
        for (long long e : extents)
            if (v.extent(d++) < e) return false;
        return true;
    };
    const std::pair<const char*, bool> needs[] = {
        {"params", fits(a.params, {n})},
        {"se_params", fits(a.se_params, {n})},
        {"est_s", fits(a.est_s, {na})},
        {"se_s", fits(a.se_s, {na})},
        {"est_f", fits(a.est_f, {ny})},
        {"se_f", fits(a.se_f, {ny})},
        {"est_r", fits(a.est_r, {nc})},
        {"se_r", fits(a.se_r, {nc})},
        {"survey", fits(a.survey, {ns, na, ny})},
        {"survey_q", fits(a.survey_q, {ns, na, ny})},
        {"survey_wts", fits(a.survey_wts, {ns, na, ny})},
        {"bsurvey", nb == 0 || fits(a.bsurvey, {nb, ny})},
        {"bsurvey_wts", nb == 0 || fits(a.bsurvey_wts, {nb, ny})},
        {"stockwt", fits(a.stockwt, {na, ny})},
        {"maturity", fits(a.maturity, {na, ny})},
        {"zprop", fits(a.zprop, {na, ny})},
        {"survey_rho", fits(a.survey_rho, {ns})},
        {"abundance", fits(a.abundance, {na, ny})},
        {"totalmort", fits(a.totalmort, {na, ny})},
        {"var_totalmort", fits(a.var_totalmort, {na, ny})},
        {"summary_rec", fits(a.summary_rec, {ny})},
        {"summary_ssb", fits(a.summary_ssb, {ny})},
        {"summary_tsb", fits(a.summary_tsb, {ny})},
        {"summary_meanz", fits(a.summary_meanz, {ny})},
        {"var_meanz", fits(a.var_meanz, {ny})},
        {"var_rec", fits(a.var_rec, {ny})},
        {"var_ssb", fits(a.var_ssb, {ny})},
        {"var_tsb", fits(a.var_tsb, {ny})},
        {"residuals", fits(a.residuals, {ns, na, ny})},
        {"bresiduals", nb == 0 || fits(a.bresiduals, {nb, ny})},
    };
    for (const auto& [name, ok] : needs)
        if (!ok) return name;
    return {};
}

// Why the model cannot be fitted with these arguments; empty when it can.
std::string check_arguments(const FitArgs& a, int& ref_position) {
    if (std::string why = check_settings(a, ref_position); !why.empty()) return why;
    if (const std::string name = too_small_section(a); !name.empty())
        return "The fit received too small a section of " + name + ".";
    return {};
}

// The end of a fit that cannot be made.
void refuse(FitResult& r, std::string why) {
    set_fit_error(r.error, kCodeInvalid);
    r.messages.errors.push_back("KOVRA error: " + why);
    r.refusal = std::move(why);
}

// Start values: every effect 1; each cohort the mean log index over the series with a
// positive index at the cohort's first cell in the window, or -10 when there is none.
std::vector<double> start_values(ArrayView<const double, 3> survey, const ModelShape& sh) {
    const int na = sh.num_ages;
    std::vector<double> params(std::size_t(sh.num_params()), 1.0);
    for (int k = 1; k <= sh.num_cohorts(); ++k) {
        const int a0 = k <= na ? na - k + 1 : 1, y0 = k <= na ? 1 : k - na + 1;
        double sum = 0.0;
        int count = 0;
        for (int s = 1; s <= sh.num_surveys; ++s)
            if (const double v = survey(s, a0, y0); v > 0.0) sum += std::log(v), ++count;
        params[std::size_t(sh.cohort_param(k) - 1)] = count ? sum / count : kNoStartIndex;
    }
    return params;
}

// The parameters with the missing value for every cohort without observations.
std::vector<double> without_unobserved_cohorts(std::vector<double> params, const SurveyData& d) {
    for (int k = 1; k <= d.shape.num_cohorts(); ++k)
        if (d.coverage[std::size_t(k - 1)] == 0.0)
            params[std::size_t(d.shape.cohort_param(k) - 1)] = kMissing;
    return params;
}

// The survey model as the minimiser sees it: only the parameters that the data can move
// (a cohort without observations has none) and only the residuals that can be other than
// zero, padded with rows of zeros to at least as many residuals as parameters.
class MinimiserProblem {
  public:
    MinimiserProblem(SurveyModel& model, std::vector<double> params, bool analytic_jacobian);
    MinimiserProblem(const MinimiserProblem&) = delete;
    MinimiserProblem& operator=(const MinimiserProblem&) = delete;

    const numerics::LeastSquaresProblem& problem() const { return problem_; }
    // The free parameters of the full vector the problem was made with.
    std::vector<double> start() const;
    // The full parameter vector at a point of the minimiser.
    std::vector<double> full(std::span<const double> x);
    // The covariance of all N parameters from that of the free ones, NaN for the others;
    // empty when that is.
    std::vector<double> full_covariance(std::vector<double> free_covariance) const;

  private:
    void expand(std::span<const double> x);
    void choose_rows_and_columns();

    SurveyModel& model_;
    std::vector<double> full_, fvec_;
    std::vector<int> col_of_, row_of_;  // full position - 1 -> compressed index or -1
    std::vector<int> free_params_;      // compressed index -> full position - 1
    std::size_t rows_ = 0;
    std::vector<numerics::Index> targets_;  // of the Jacobian's layout
    numerics::LeastSquaresProblem problem_;
};

MinimiserProblem::MinimiserProblem(SurveyModel& model, std::vector<double> params,
                                   bool analytic_jacobian)
    : model_(model),
      full_(std::move(params)),
      fvec_(std::size_t(model.shape().num_residuals()), 0.0) {
    choose_rows_and_columns();
    problem_.num_residuals = rows_;
    problem_.num_params = free_params_.size();
    problem_.residuals = [this](std::span<const double> x, std::span<double> f) {
        expand(x);
        model_.residuals(full_, fvec_);
        std::fill(f.begin(), f.end(), 0.0);
        for (std::size_t p = 0; p < fvec_.size(); ++p)
            if (const int r = row_of_[p]; r >= 0) f[std::size_t(r)] = fvec_[p];
    };
    if (analytic_jacobian) {
        auto layout = model_.jacobian_layout(rows_, free_params_.size(), row_of_, col_of_);
        targets_ = std::move(layout.targets);
        problem_.pattern = std::move(layout.pattern);
        problem_.jacobian = [this](std::span<const double> x, numerics::SparseMatrix& jac) {
            expand(x);
            model_.jacobian(full_, targets_, jac, row_of_, col_of_);
        };
    }
    // Each index cell belongs to one cohort.
    for (std::size_t i = 0; i < free_params_.size(); ++i)
        if (free_params_[i] + 1 > model.shape().cohort_param(0))
            problem_.separable_columns.push_back(i);
}

void MinimiserProblem::choose_rows_and_columns() {
    const SurveyData& d = model_.data();
    const ModelShape& sh = d.shape;
    col_of_.assign(std::size_t(sh.num_params()), -1);
    for (int p = 1; p <= sh.num_params(); ++p) {
        const int k = p - sh.cohort_param(0);
        if (k >= 1 && d.coverage[std::size_t(k - 1)] == 0.0) continue;
        col_of_[std::size_t(p - 1)] = int(free_params_.size());
        free_params_.push_back(p - 1);
    }
    row_of_.assign(std::size_t(sh.num_residuals()), -1);
    auto keep = [&](int p) { row_of_[std::size_t(p - 1)] = int(rows_++); };
    for (int s = 1; s <= sh.num_surveys; ++s)
        for (int a = 1; a <= sh.num_ages; ++a)
            for (int y = 1; y <= sh.num_years; ++y)
                if (d.index_cell_used(s, a, y) && d.weight[d.cell(s, a, y)] > 0.0 &&
                    d.coverage[std::size_t(sh.cohort(a, y) - 1)] > 0.0)
                    keep(sh.index_row(s, a, y));
    for (int b = 1; b <= sh.num_bsurveys; ++b)
        for (int y = 1; y <= sh.num_years; ++y)
            if (d.bweight[d.biomass_cell(b, y)] > 0.0 && d.bindex[d.biomass_cell(b, y)] > 0.0)
                keep(sh.biomass_row(b, y));
    if (d.lambda != 0.0)
        for (int i = 1; i <= sh.num_years - 2; ++i) keep(sh.smoothing_row(i));
    rows_ = std::max(rows_, free_params_.size());
}

void MinimiserProblem::expand(std::span<const double> x) {
    for (std::size_t i = 0; i < free_params_.size(); ++i)
        full_[std::size_t(free_params_[i])] = x[i];
}

std::vector<double> MinimiserProblem::start() const {
    std::vector<double> x0;
    for (int p : free_params_) x0.push_back(full_[std::size_t(p)]);
    return x0;
}

std::vector<double> MinimiserProblem::full(std::span<const double> x) {
    expand(x);
    return full_;
}

std::vector<double> MinimiserProblem::full_covariance(std::vector<double> free) const {
    const std::size_t n = full_.size(), nf = free_params_.size();
    if (free.empty() || nf == n) return free;  // every parameter is free
    std::vector<double> cov(n * n, std::nan(""));
    for (std::size_t i = 0; i < nf; ++i)
        for (std::size_t j = 0; j < nf; ++j)
            cov[std::size_t(free_params_[i]) * n + std::size_t(free_params_[j])] = free[i * nf + j];
    return cov;
}

// One line of the message files on a minimiser run that did not end in a minimum.
std::string run_summary(int run, const numerics::LeastSquaresResult& r) {
    char gradient[32] = "not finite";
    if (std::isfinite(r.gradient)) std::snprintf(gradient, sizeof gradient, "%.3E", r.gradient);
    char numbers[160];
    std::snprintf(numbers, sizeof numbers,
                  "; %d iterations, %lld residual evaluations, scaled gradient %s, rank %zu "
                  "of %zu",
                  r.iterations, r.evaluations, gradient, r.rank, r.x.size());
    return "Minimiser run " + std::to_string(run) + ": result code " + std::to_string(r.code) +
           " (" + fit_verdict(r.code) + "): " + r.message + numbers;
}

// Minimises; while the evaluation budget runs out, asks whether to go on from the point
// reached (never in a scan run), each time with a fresh budget. Every run that does not
// end in a minimum is told in the advisory file, and in the error file when the
// minimiser could not run or failed.
numerics::LeastSquaresResult minimise_with_reruns(const MinimiserProblem& problem, FitMode mode,
                                                  FitReport& report, Prompts& prompts,
                                                  const FitOptions& options,
                                                  FitMessages& messages) {
    report.fitting_model();
    int run = 1;
    auto result = numerics::minimise(problem.problem(), problem.start(), options.minimiser);
    if (result.code != 0) messages.advisory.push_back(run_summary(run, result));
    while (result.code == kCodeBudget && mode != FitMode::scan) {
        report.poor_convergence();
        if (!prompts.ask_yes_no(rerun_question())) break;
        report.refitting_model();
        result = numerics::minimise(problem.problem(), result.x, options.minimiser);
        ++run;
        if (result.code != 0) messages.advisory.push_back(run_summary(run, result));
    }
    if (result.code == kCodeInvalid || result.code == kCodeFailure) {
        messages.errors.push_back(messages.advisory.back());
        messages.advisory.pop_back();
    }
    return result;
}

// The residuals at the estimates: the stored residuals, observed minus fitted and missing
// for the cells left out, and the residual sum of squares.
void evaluate_at_estimates(FitResult& r, SurveyModel& model) {
    const ModelShape& sh = r.shape;
    const int na = sh.num_ages, ny = sh.num_years, ns = sh.num_surveys, nb = sh.num_bsurveys;
    const SurveyData& d = model.data();
    std::vector<double> fvec(std::size_t(sh.num_residuals()), 0.0);
    std::vector<double> stored(std::size_t(ns * na * ny + nb * ny));
    model.residuals(r.params, fvec, stored);
    r.rss = 0.0;
    for (double v : fvec) r.rss += v * v;

    auto settled = [](double v) { return std::isfinite(v) ? v : kMissing; };
    r.residuals = Array<double, 3>({Bounds{1, ns}, Bounds{1, na}, Bounds{1, ny}}, kMissing);
    for (int s = 1; s <= ns; ++s)
        for (int a = 1; a <= na; ++a)
            for (int y = 1; y <= ny; ++y) r.residuals(s, a, y) = settled(stored[d.cell(s, a, y)]);
    r.bresiduals = Array<double, 2>({Bounds{1, nb}, Bounds{1, ny}}, kMissing);
    for (int b = 1; b <= nb; ++b)
        for (int y = 1; y <= ny; ++y)
            r.bresiduals(b, y) = settled(stored[std::size_t(ns * na * ny) + d.biomass_cell(b, y)]);
}

// What the caller passed as the variances of SSB and TSB, which the fit does not estimate.
Vec<double> passed_through(VecView<const double> values, int ny) {
    Vec<double> v({Bounds{1, ny}}, kMissing);
    for (int y = 1; y <= ny; ++y) v(y) = values(y);
    return v;
}

// The steps of a fit; returns early, with the reason in the result, when the model
// cannot be fitted.
void fit(const FitArgs& a, FitReport& report, Prompts& prompts, const FitOptions& options,
         FitResult& r) {
    int ref_position = 0;
    if (std::string why = check_arguments(a, ref_position); !why.empty())
        return refuse(r, std::move(why));
    r.shape = ModelShape{a.num_ages, a.num_years, a.num_surveys, a.num_bsurveys, ref_position};
    const ModelShape& sh = r.shape;
    const int n = sh.num_params(), m = sh.num_residuals();
    report.mean_standardised_indices(a.survey.section(
        {Bounds{1, sh.num_surveys}, Bounds{1, sh.num_ages}, Bounds{1, sh.num_years}}));

    r.start_values = start_values(a.survey, sh);
    SurveyModel model(pack_survey_data(a, ref_position));
    report.data_coverage(model.data());
    MinimiserProblem problem(model, without_unobserved_cohorts(r.start_values, model.data()),
                             options.analytic_jacobian);
    auto solution = minimise_with_reruns(problem, a.mode, report, prompts, options, r.messages);
    if (solution.code == kCodeInvalid)
        return refuse(r, "The minimiser could not be started: " + solution.message + ".");
    set_fit_error(r.error, solution.code);
    if (solution.code == kCodeFailure) r.failure = "The fit failed: " + solution.message + ".";

    r.params = problem.full(solution.x);
    evaluate_at_estimates(r, model);
    if (!std::isfinite(r.rss)) {
        // Nothing about the point reached can be trusted; a fit that went on to grade it
        // as a minimum has failed all the same.
        r.rss = std::nan("");
        if (r.error.ifail != kCodeFailure) {
            const std::string why = "the sum of squares is not finite at the point reached";
            set_fit_error(r.error, kCodeFailure);
            r.messages.errors.push_back("Result code 4 (" + fit_verdict(kCodeFailure) +
                                        "): " + why);
            r.failure = "The fit failed: " + why + ".";
        }
    }
    // sigma2 (J^T J)^+ with sigma2 = RSS / (M - N); undefined for cohorts without
    // observations and for parameters the data do not determine.
    r.covariance =
        problem.full_covariance(numerics::covariance(std::move(solution), r.rss / double(m - n)));
    r.derived = derive_quantities({sh, a.first_age, a.mean_f_first_age, a.mean_f_last_age, r.params,
                                   r.start_values, model.data().coverage, r.covariance},
                                  a.stockwt, a.maturity);
    for (double& v : r.params)
        if (!std::isfinite(v)) v = kMissing;
    r.var_ssb = passed_through(a.var_ssb, sh.num_years);
    r.var_tsb = passed_through(a.var_tsb, sh.num_years);
}

// Leading `count` positions of a vector, at most its length.
VecView<double> leading(VecView<double> v, long long count) {
    return v.section({Bounds{1, std::min<long long>(std::max(count, 0LL), v.extent(0))}});
}

// Sets every result of the fit to the missing value (a fit that could not be made).
void clear_results(FitArgs& a) {
    const long long na = std::max(a.num_ages, 0), ny = std::max(a.num_years, 0);
    const long long n = std::max(2 * ny + 2 * na - 4, 0LL), nc = std::max(na + ny - 1, 0LL);
    const std::pair<VecView<double>, long long> vectors[] = {
        {a.params, n}, {a.se_params, n}, {a.est_s, na}, {a.se_s, na},
        {a.est_f, ny}, {a.se_f, ny},     {a.est_r, nc}, {a.se_r, nc}};
    for (const auto& [v, count] : vectors) leading(v, count).fill(kMissing);
    for (auto* v : {&a.abundance, &a.totalmort, &a.var_totalmort, &a.bresiduals}) v->fill(kMissing);
    for (auto* v : {&a.summary_rec, &a.summary_ssb, &a.summary_tsb, &a.summary_meanz, &a.var_meanz,
                    &a.var_rec})
        v->fill(kMissing);
    a.residuals.fill(kMissing);
}

// The estimates, their standard errors and the three kinds of effects.
void store_estimates(const FitResult& r, FitArgs& a) {
    const DerivedQuantities& d = r.derived;
    for (int p = 1; p <= r.shape.num_params(); ++p) {
        a.params(p) = r.params[std::size_t(p - 1)];
        a.se_params(p) = d.se_params(p);
    }
    for (int i = 1; i <= r.shape.num_ages; ++i) a.est_s(i) = d.age.est(i), a.se_s(i) = d.age.se(i);
    for (int y = 1; y <= r.shape.num_years; ++y)
        a.est_f(y) = d.year.est(y), a.se_f(y) = d.year.se(y);
    for (int k = 1; k <= r.shape.num_cohorts(); ++k)
        a.est_r(k) = d.cohort.est(k), a.se_r(k) = d.cohort.se(k);
}

// The residuals, total mortality, abundance and the stock summary.
void store_residuals_and_stock(const FitResult& r, FitArgs& a) {
    const ModelShape& sh = r.shape;
    const DerivedQuantities& d = r.derived;
    for (int s = 1; s <= sh.num_surveys; ++s)
        for (int i = 1; i <= sh.num_ages; ++i)
            for (int y = 1; y <= sh.num_years; ++y) a.residuals(s, i, y) = r.residuals(s, i, y);
    for (int b = 1; b <= sh.num_bsurveys; ++b)
        for (int y = 1; y <= sh.num_years; ++y) a.bresiduals(b, y) = r.bresiduals(b, y);
    for (int i = 1; i <= sh.num_ages; ++i)
        for (int y = 1; y <= sh.num_years; ++y) {
            a.abundance(i, y) = d.abundance(i, y);
            a.totalmort(i, y) = d.totalmort(i, y);
            a.var_totalmort(i, y) = d.var_totalmort(i, y);
        }
    for (int y = 1; y <= sh.num_years; ++y) {
        a.summary_rec(y) = d.rec(y);
        a.summary_ssb(y) = d.ssb(y);
        a.summary_tsb(y) = d.tsb(y);
        a.summary_meanz(y) = d.meanz(y);
        a.var_meanz(y) = d.var_meanz(y);
        a.var_rec(y) = d.var_rec(y);
    }
}

}  // namespace

std::string fit_verdict(int code) {
    switch (code) {
        case 0:
        case 5:
            return "Good solution";
        case 1:
            return "KOVRA error";
        case 2:
        case 3:
        case 4:
            return "Poor convergence";
        case 6:
            return "Acceptable solution";
        case 7:
            return "Doubtful solution";
        case 8:
            return "Very doubtful solution";
        default:
            return {};
    }
}

void set_fit_error(FitError& error, int code) {
    error.ifail = code;
    if (code >= 0 && code <= 8) error.fit_verdict = fit_verdict(code);
}

std::string rerun_question() {
    return "ifail = 2: this indicates slow or poor convergence.\nDo you wish to re-run from this "
           "point?";
}

FitResult fit_survey_model(const FitArgs& args, FitReport& report, Prompts& prompts,
                           const FitOptions& options) {
    numerics::install_error_handler();
    numerics::take_library_messages();  // what earlier work left is not this fit's
    FitResult result;
    result.error = args.error ? *args.error : FitError{};
    fit(args, report, prompts, options, result);
    for (auto& m : numerics::take_library_messages())
        result.messages.errors.push_back(std::move(m));
    return result;
}

void store_fit_result(const FitResult& result, FitArgs& args) {
    if (args.error) *args.error = result.error;
    if (result.refused()) {
        clear_results(args);
        return;
    }
    store_estimates(result, args);
    store_residuals_and_stock(result, args);
}

void kovra_model_fit(FitArgs& args, TextOutput& out, Prompts& prompts, const FitOptions& options) {
    FitReport report(out, args);
    const FitResult result = fit_survey_model(args, report, prompts, options);
    store_fit_result(result, args);
    report.outcome(result);
    write_fit_files(result, args.mode, args.first_year);
}

}  // namespace kovra
