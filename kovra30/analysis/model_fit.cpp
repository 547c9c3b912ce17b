#include "model_fit.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#include "analysis/fit_report.h"
#include "analysis/fit_results.h"
#include "analysis/survey_model.h"
#include "model/missing.h"
#include "numerics/gsl_messages.h"
#include "report/formats.h"
#include "report/output_file.h"

namespace kovra {
namespace {

constexpr int kCodeInvalid = 1;
constexpr int kCodeBudget = 2;
// Start value of a cohort whose first cell has no positive index in any series.
constexpr double kNoStartIndex = -10.0;

std::string range_text(int lo, int hi) {
    return std::to_string(lo) + "-" + std::to_string(hi);
}

// Why the model cannot be fitted with these arguments; empty when it can.
std::string check_arguments(const FitArgs& a, int& ref_position) {
    const int na = a.num_ages, ny = a.num_years, ns = a.num_surveys, nb = a.num_bsurveys;
    if (na < 2)
        return "The model needs at least 2 ages; the model window has " + std::to_string(na) + ".";
    if (ny < 4)
        return "The model needs at least 4 years; the model window has " + std::to_string(ny) + ".";
    if (ns < 1) return "The model needs at least one age-structured index series.";
    if (nb < 0) return "The number of biomass index series is negative.";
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

    const long long n = 2LL * ny + 2LL * na - 4, nc = na + ny - 1;
    struct Need {
        const char* name;
        bool ok;
    };
    auto fits1 = [](const auto& v, long long e) { return v.extent(0) >= e; };
    auto fits2 = [](const auto& v, long long e0, long long e1) {
        return v.extent(0) >= e0 && v.extent(1) >= e1;
    };
    auto fits3 = [](const auto& v, long long e0, long long e1, long long e2) {
        return v.extent(0) >= e0 && v.extent(1) >= e1 && v.extent(2) >= e2;
    };
    const Need needs[] = {
        {"params", fits1(a.params, n)},
        {"se_params", fits1(a.se_params, n)},
        {"est_s", fits1(a.est_s, na)},
        {"se_s", fits1(a.se_s, na)},
        {"est_f", fits1(a.est_f, ny)},
        {"se_f", fits1(a.se_f, ny)},
        {"est_r", fits1(a.est_r, nc)},
        {"se_r", fits1(a.se_r, nc)},
        {"survey", fits3(a.survey, ns, na, ny)},
        {"survey_q", fits3(a.survey_q, ns, na, ny)},
        {"survey_wts", fits3(a.survey_wts, ns, na, ny)},
        {"bsurvey", nb == 0 || fits2(a.bsurvey, nb, ny)},
        {"bsurvey_wts", nb == 0 || fits2(a.bsurvey_wts, nb, ny)},
        {"stockwt", fits2(a.stockwt, na, ny)},
        {"maturity", fits2(a.maturity, na, ny)},
        {"zprop", fits2(a.zprop, na, ny)},
        {"survey_rho", fits1(a.survey_rho, ns)},
        {"abundance", fits2(a.abundance, na, ny)},
        {"totalmort", fits2(a.totalmort, na, ny)},
        {"var_totalmort", fits2(a.var_totalmort, na, ny)},
        {"summary_rec", fits1(a.summary_rec, ny)},
        {"summary_ssb", fits1(a.summary_ssb, ny)},
        {"summary_tsb", fits1(a.summary_tsb, ny)},
        {"summary_meanz", fits1(a.summary_meanz, ny)},
        {"var_meanz", fits1(a.var_meanz, ny)},
        {"var_rec", fits1(a.var_rec, ny)},
        {"var_ssb", fits1(a.var_ssb, ny)},
        {"var_tsb", fits1(a.var_tsb, ny)},
        {"residuals", fits3(a.residuals, ns, na, ny)},
        {"bresiduals", nb == 0 || fits2(a.bresiduals, nb, ny)},
    };
    for (const auto& need : needs)
        if (!need.ok)
            return std::string("The fit received too small a section of ") + need.name + ".";
    return {};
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

std::string run_summary(int run, const numerics::LeastSquaresResult& r) {
    char numbers[160];
    std::snprintf(numbers, sizeof numbers,
                  "; %d iterations, %lld residual evaluations, scaled gradient %.3E, rank %zu "
                  "of %zu",
                  r.iterations, r.evaluations, r.gradient, r.rank, r.x.size());
    return "Minimiser run " + std::to_string(run) + ": result code " + std::to_string(r.code) +
           " (" + fit_verdict(r.code) + "): " + r.message + numbers;
}

// A table title followed by the series number right-aligned in 2 characters.
std::string series_title(std::string_view title, int s) {
    return std::string(title) + fortran_i(s, 2);
}

// What a fit leaves in its message files.
struct Messages {
    std::vector<std::string> advisory, errors;
    void write() {
        for (auto& m : numerics::take_library_messages()) errors.push_back(std::move(m));
        write_message_file(kAdvisoryFile, advisory);
        write_message_file(kErrorFile, errors);
    }
};

// The end of a fit that could not be made.
void refuse(FitArgs& a, FitError& error, const std::string& why, TextOutput& out,
            Messages& messages) {
    clear_results(a);
    set_fit_error(error, kCodeInvalid);
    messages.errors.push_back("KOVRA error: " + why);
    if (a.mode == FitMode::standard) {
        out.select();
        out.text("");
        out.text(why);
    }
    if (a.mode != FitMode::scan) {
        out.text("");
        out.text(result_line(error));
    }
    messages.write();
    write_covariance_file({}, 0);
    if (a.mode == FitMode::standard) {
        ResultFile(std::string(kSummaryFile)).close();
        ResultFile(std::string(kResidualFile)).close();
    }
}

// The minimiser works on the parameters that the data can move (a cohort without
// observations has none) and on the residuals that can be other than zero.
struct Compression {
    std::vector<int> col_of, row_of;  // full position - 1 -> compressed index or -1
    std::vector<int> free_params;     // compressed index -> full position - 1
    std::size_t rows = 0;
};

Compression compress(const SurveyData& d) {
    const ModelShape& sh = d.shape;
    const int na = sh.num_ages, ny = sh.num_years, ns = sh.num_surveys, nb = sh.num_bsurveys;
    Compression c;
    c.col_of.assign(std::size_t(sh.num_params()), -1);
    for (int p = 1; p <= sh.num_params(); ++p) {
        const int k = p - sh.cohort_param(0);
        if (k >= 1 && d.coverage[std::size_t(k - 1)] == 0.0) continue;
        c.col_of[std::size_t(p - 1)] = int(c.free_params.size());
        c.free_params.push_back(p - 1);
    }
    c.row_of.assign(std::size_t(sh.num_residuals()), -1);
    auto keep = [&](int p) { c.row_of[std::size_t(p - 1)] = int(c.rows++); };
    for (int s = 1; s <= ns; ++s)
        for (int a = 1; a <= na; ++a)
            for (int y = 1; y <= ny; ++y)
                if (d.index_cell_used(s, a, y) && d.weight[d.cell(s, a, y)] > 0.0 &&
                    d.coverage[std::size_t(sh.cohort(a, y) - 1)] > 0.0)
                    keep(sh.index_row(s, a, y));
    for (int b = 1; b <= nb; ++b)
        for (int y = 1; y <= ny; ++y)
            if (d.bweight[d.biomass_cell(b, y)] > 0.0 && d.bindex[d.biomass_cell(b, y)] > 0.0)
                keep(sh.biomass_row(b, y));
    if (d.lambda != 0.0)
        for (int i = 1; i <= ny - 2; ++i) keep(sh.smoothing_row(i));
    // The minimiser needs at least as many residuals as parameters; rows of zeros pad.
    c.rows = std::max(c.rows, c.free_params.size());
    return c;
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

void kovra_model_fit(FitArgs& a, TextOutput& out, Prompts& prompts, const FitOptions& options) {
    FitError own_record;
    FitError& error = a.error ? *a.error : own_record;
    const bool report = a.mode == FitMode::standard;
    numerics::install_error_handler();
    numerics::take_library_messages();
    Messages messages;

    int ref_position = 0;
    if (const std::string why = check_arguments(a, ref_position); !why.empty()) {
        refuse(a, error, why, out, messages);
        return;
    }
    const int na = a.num_ages, ny = a.num_years, ns = a.num_surveys, nb = a.num_bsurveys;
    const ModelShape shape{na, ny, ns, nb, ref_position};
    const int n = shape.num_params(), m = shape.num_residuals(), nc = shape.num_cohorts();
    NumberFormat format;

    if (report) {
        out.select();
        for (int s = 1; s <= ns; ++s) {
            const auto values = a.survey.row(s).section({Bounds{1, na}, Bounds{1, ny}});
            format = choose_matrix_format(values, format);
            write_matrix(out, na, ny, values, a.first_age, a.first_year,
                         series_title("Mean standardised index", s), "Year", format);
        }
    }

    // Start values: effects 1.0; each cohort the mean log index over the series with a
    // positive value at its first cell in the window.
    std::vector<double> params(std::size_t(n), 1.0);
    for (int k = 1; k <= nc; ++k) {
        const int a0 = k <= na ? na - k + 1 : 1, y0 = k <= na ? 1 : k - na + 1;
        double sum = 0.0;
        int count = 0;
        for (int s = 1; s <= ns; ++s)
            if (const double v = a.survey(s, a0, y0); v > 0.0) sum += std::log(v), ++count;
        params[std::size_t(shape.cohort_param(k) - 1)] = count ? sum / count : kNoStartIndex;
    }
    const std::vector<double> start_values = params;

    SurveyData data = pack_survey_data(a, ref_position);
    if (report) {
        // The cells that enter the fit, so that the table shows which cohorts it can
        // estimate.
        Array<double, 2> coverage({Bounds{1, na}, Bounds{1, ny}}, 0.0);
        for (int s = 1; s <= ns; ++s)
            for (int ag = 1; ag <= na; ++ag)
                for (int y = 1; y <= ny; ++y)
                    if (data.index_cell_used(s, ag, y)) coverage(ag, y) += 1.0;
        format = choose_matrix_format(coverage.view(), format);
        write_matrix(out, na, ny, coverage.view(), a.first_age, a.first_year,
                     "Age-structured data coverage", "Year", format);
    }
    for (int k = 1; k <= nc; ++k)
        if (data.coverage[std::size_t(k - 1)] == 0.0)
            params[std::size_t(shape.cohort_param(k) - 1)] = kMissing;

    const Compression comp = compress(data);
    SurveyModel model(std::move(data));
    std::vector<double> full = params;
    std::vector<double> fvec(std::size_t(m), 0.0);
    auto expand = [&](std::span<const double> x) {
        for (std::size_t i = 0; i < comp.free_params.size(); ++i)
            full[std::size_t(comp.free_params[i])] = x[i];
    };
    numerics::LeastSquaresProblem problem;
    problem.num_residuals = comp.rows;
    problem.num_params = comp.free_params.size();
    problem.residuals = [&](std::span<const double> x, std::span<double> f) {
        expand(x);
        model.residuals(full, fvec);
        std::fill(f.begin(), f.end(), 0.0);
        for (int p = 0; p < m; ++p)
            if (const int r = comp.row_of[std::size_t(p)]; r >= 0)
                f[std::size_t(r)] = fvec[std::size_t(p)];
    };
    if (options.analytic_jacobian)
        problem.jacobian = [&](std::span<const double> x, numerics::MatrixRef jac) {
            expand(x);
            model.jacobian(full, jac, comp.row_of, comp.col_of);
        };
    std::vector<double> x0;
    for (int p : comp.free_params) x0.push_back(params[std::size_t(p)]);

    if (report) {
        out.select();
        out.text("");
        out.text("Fitting model...");
        out.text("");
    }
    int run = 1;
    numerics::LeastSquaresResult result = numerics::minimise(problem, x0, options.minimiser);
    if (result.code != 0) messages.advisory.push_back(run_summary(run, result));
    while (result.code == kCodeBudget && a.mode != FitMode::scan) {
        if (report) out.text("ifail = 2: poor convergence");
        if (!prompts.ask_yes_no(rerun_question())) break;
        if (report) {
            out.text("Re-fitting model with new starting values...");
            out.text("");
        }
        result = numerics::minimise(problem, result.x, options.minimiser);
        ++run;
        if (result.code != 0) messages.advisory.push_back(run_summary(run, result));
    }
    if (result.code == kCodeInvalid || result.code == 4) {
        messages.errors.push_back(messages.advisory.back());
        messages.advisory.pop_back();
    }
    if (result.code == kCodeInvalid) {
        refuse(a, error, "The minimiser could not be started: " + result.message + ".", out,
               messages);
        return;
    }
    set_fit_error(error, result.code);

    // The solution, with the residuals evaluated there.
    expand(result.x);
    params = full;
    std::vector<double> stored(std::size_t(ns * na * ny + nb * ny));
    model.residuals(params, fvec, stored);
    double rss = 0.0;
    for (double v : fvec) rss += v * v;

    // Covariance sigma2 (J^T J)^+ with sigma2 = RSS / (M - N); undefined for cohorts
    // without observations and for parameters the data do not determine.
    std::vector<double> cov;
    const std::vector<double> free_cov =
        numerics::covariance(result, rss / double(m - n), options.minimiser.rank_tolerance);
    if (!free_cov.empty()) {
        cov.assign(std::size_t(n) * std::size_t(n), std::nan(""));
        const std::size_t nf = comp.free_params.size();
        for (std::size_t i = 0; i < nf; ++i)
            for (std::size_t j = 0; j < nf; ++j)
                cov[std::size_t(comp.free_params[i]) * std::size_t(n) +
                    std::size_t(comp.free_params[j])] = free_cov[i * nf + j];
    }
    FitEstimates est{shape,  a.first_age,  a.mean_f_first_age,    a.mean_f_last_age,
                     params, start_values, model.data().coverage, cov};
    const FitResults res = derive_results(est, a.stockwt, a.maturity);

    // Results into the data model.
    for (int p = 1; p <= n; ++p) {
        const double v = params[std::size_t(p - 1)];
        a.params(p) = std::isfinite(v) ? v : kMissing;
        a.se_params(p) = res.se_params(p);
    }
    for (int ag = 1; ag <= na; ++ag) a.est_s(ag) = res.age.est(ag), a.se_s(ag) = res.age.se(ag);
    for (int y = 1; y <= ny; ++y) a.est_f(y) = res.year.est(y), a.se_f(y) = res.year.se(y);
    for (int k = 1; k <= nc; ++k) a.est_r(k) = res.cohort.est(k), a.se_r(k) = res.cohort.se(k);
    for (int s = 1; s <= ns; ++s)
        for (int ag = 1; ag <= na; ++ag)
            for (int y = 1; y <= ny; ++y) {
                const double v = stored[model.data().cell(s, ag, y)];
                a.residuals(s, ag, y) = std::isfinite(v) ? v : kMissing;
            }
    for (int b = 1; b <= nb; ++b)
        for (int y = 1; y <= ny; ++y) {
            const double v = stored[std::size_t(ns * na * ny) + model.data().biomass_cell(b, y)];
            a.bresiduals(b, y) = std::isfinite(v) ? v : kMissing;
        }
    for (int ag = 1; ag <= na; ++ag)
        for (int y = 1; y <= ny; ++y) {
            a.abundance(ag, y) = res.abundance(ag, y);
            a.totalmort(ag, y) = res.totalmort(ag, y);
            a.var_totalmort(ag, y) = res.var_totalmort(ag, y);
        }
    std::vector<StockSummaryYear> summary;
    for (int y = 1; y <= ny; ++y) {
        a.summary_rec(y) = res.rec(y);
        a.summary_ssb(y) = res.ssb(y);
        a.summary_tsb(y) = res.tsb(y);
        a.summary_meanz(y) = res.meanz(y);
        a.var_meanz(y) = res.var_meanz(y);
        a.var_rec(y) = res.var_rec(y);
        summary.push_back({a.first_year + y - 1, res.rec(y), res.var_rec(y), res.ssb(y),
                           a.var_ssb(y), res.tsb(y), a.var_tsb(y), res.meanz(y), res.var_meanz(y)});
    }

    if (report) {
        out.select();
        auto table = [&](const char* title, const char* heading, const EffectVectors& e, int count,
                         int first_label) {
            out.text("");
            out.text(title);
            out.text("");
            out.text(heading);
            for (int i = 1; i <= count; ++i)
                out.text(effect_row(first_label + i - 1, e.est(i), e.se(i), e.initial(i)));
        };
        table("Age effects:", "age       est       se  initial", res.age, na, a.first_age);
        table("Year effects:", "year      est       se  initial", res.year, ny, a.first_year);
        table("Cohort effects:", "yc        est       se  initial", res.cohort, nc,
              a.first_year - a.first_age - na + 1);
        out.text("");
        out.text("RSS " + fortran_es(rss, 20, 4));
        out.text(result_line(error));

        out.select();
        for (int s = 1; s <= ns; ++s) {
            const auto values = a.residuals.row(s).section({Bounds{1, na}, Bounds{1, ny}});
            format = choose_matrix_format(values, format);
            write_matrix(out, na, ny, values, a.first_age, a.first_year,
                         series_title("Residuals: age-structured index ", s), "Year", format);
        }
        for (int b = 1; b <= nb; ++b) {
            const auto values = a.bresiduals.row(b).section({Bounds{1, ny}});
            format = choose_vector_format(values, format);
            write_column_vector(out, ny, values, a.first_year,
                                series_title("Residuals: biomass index ", b), "Year", format);
        }
        const std::array<Bounds, 2> window{Bounds{1, na}, Bounds{1, ny}};
        for (const auto& [values, title] :
             {std::pair{a.totalmort.section(window), "Total mortality"},
              std::pair{a.abundance.section(window), "Abundance"}}) {
            format = choose_matrix_format(values, format);
            write_matrix(out, na, ny, values, a.first_age, a.first_year, title, "Year", format);
        }
        out.text("");
        out.text("Stock summary");
        out.text("");
        out.text(stock_summary_heading(a.mean_f_first_age, a.mean_f_last_age));
        out.text(kStockSummaryUnits);
        for (const auto& row : summary) out.text(stock_summary_row(row));
    } else if (a.mode == FitMode::peel) {
        out.text("");
        out.text(result_line(error));
    }

    messages.write();
    write_covariance_file(cov, n);
    if (report) {
        write_summary_file(summary);
        write_residual_file(
            a.residuals.section({Bounds{1, ns}, Bounds{1, na}, Bounds{1, ny}}),
            nb > 0 ? a.bresiduals.section({Bounds{1, nb}, Bounds{1, ny}}) : ArrayView<double, 2>(),
            a.first_year);
    }
}

}  // namespace kovra
