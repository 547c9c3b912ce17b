#include "analysis_commands.h"

#include <algorithm>
#include <array>

#include "analysis/age_regressions.h"
#include "analysis/fit_report.h"
#include "analysis/survey_model.h"
#include "model/missing.h"
#include "report/formats.h"
#include "report/output_file.h"
#include "report/summaries.h"

namespace kovra {
namespace {

// The index ranges of one fit in true series numbers, ages and years.
struct Window {
    Bounds series, bseries, ages, years;
};

// The data a fit reads over its window: the index, catchability and weight arrays given
// (the standard data or the scan copies) and the shared biomass, biological and timing
// data.
void set_inputs(FitArgs& a, const DataModel& dm, const Array<double, 3>& survey,
                const Array<double, 3>& survey_q, const Array<double, 3>& survey_wts,
                const Window& w) {
    a.survey = survey.section({w.series, w.ages, w.years});
    a.survey_q = survey_q.section({w.series, w.ages, w.years});
    a.survey_wts = survey_wts.section({w.series, w.ages, w.years});
    a.bsurvey = dm.bsurvey.section({w.bseries, w.years});
    a.bsurvey_wts = dm.bsurvey_wts.section({w.bseries, w.years});
    a.stockwt = dm.stockwt.section({w.ages, w.years});
    a.maturity = dm.maturity.section({w.ages, w.years});
    a.zprop = dm.zprop.section({w.ages, w.years});
    a.survey_rho = dm.survey_rho.section({w.series});
}

// The standard result arrays over the window; the age-structured residuals go to the
// array given (residuals, or residuals_scan for a scan run).
void set_standard_results(FitArgs& a, DataModel& dm, Array<double, 3>& residuals, const Window& w) {
    a.params = dm.params.view();
    a.se_params = dm.se_params.view();
    a.error = &dm.kovra_error;
    a.est_s = dm.est_s.view();
    a.est_f = dm.est_f.view();
    a.est_r = dm.est_r.view();
    a.se_s = dm.se_s.view();
    a.se_f = dm.se_f.view();
    a.se_r = dm.se_r.view();
    a.abundance = dm.abundance.section({w.ages, w.years});
    a.totalmort = dm.totalmort.section({w.ages, w.years});
    a.summary_rec = dm.summary_rec.section({w.years});
    a.summary_ssb = dm.summary_ssb.section({w.years});
    a.summary_tsb = dm.summary_tsb.section({w.years});
    a.summary_meanz = dm.summary_meanz.section({w.years});
    a.var_totalmort = dm.var_totalmort.section({w.ages, w.years});
    a.var_meanz = dm.var_meanz.section({w.years});
    a.var_rec = dm.var_rec.section({w.years});
    a.var_ssb = dm.var_ssb.section({w.years});
    a.var_tsb = dm.var_tsb.section({w.years});
    a.residuals = residuals.section({w.series, w.ages, w.years});
    a.bresiduals = dm.bresiduals.section({w.bseries, w.years});
}

// Row k of a retrospective array (peel index first) over the true ranges `b` of its
// other dimensions, seen 1-based.
template <int N>
ArrayView<double, N - 1> peel_section(Array<double, N>& a, int k,
                                      const std::array<Bounds, N - 1>& b) {
    std::array<Bounds, N> all;
    all[0] = Bounds{k, k};
    std::copy(b.begin(), b.end(), all.begin() + 1);
    return a.section(all).row(1);
}

// Calls f(retrospective array, result array) for the 21 double arrays that a peel
// fills, each with its standard twin.
template <class F>
void for_each_peel_array(DataModel& dm, F&& f) {
    f(dm.params_retro, dm.params);
    f(dm.se_params_retro, dm.se_params);
    f(dm.summary_rec_retro, dm.summary_rec);
    f(dm.summary_ssb_retro, dm.summary_ssb);
    f(dm.summary_tsb_retro, dm.summary_tsb);
    f(dm.summary_meanz_retro, dm.summary_meanz);
    f(dm.var_meanz_retro, dm.var_meanz);
    f(dm.var_rec_retro, dm.var_rec);
    f(dm.var_ssb_retro, dm.var_ssb);
    f(dm.var_tsb_retro, dm.var_tsb);
    f(dm.abundance_retro, dm.abundance);
    f(dm.totalmort_retro, dm.totalmort);
    f(dm.bresiduals_retro, dm.bresiduals);
    f(dm.var_totalmort_retro, dm.var_totalmort);
    f(dm.residuals_retro, dm.residuals);
    f(dm.est_s_retro, dm.est_s);
    f(dm.est_f_retro, dm.est_f);
    f(dm.est_r_retro, dm.est_r);
    f(dm.se_s_retro, dm.se_s);
    f(dm.se_f_retro, dm.se_f);
    f(dm.se_r_retro, dm.se_r);
}

// Row k of a retrospective array := every element of its result array.
template <int N>
void copy_into_peel(Array<double, N + 1>& retro, int k, const Array<double, N>& result) {
    const ArrayView<double, N> row = retro.row(k);
    for (int d = 0; d < N; ++d)
        if (row.extent(d) != result.extent(d))
            throw IndexError("peel row and result array differ in size");
    std::size_t i = 0;
    row.for_each([&](double& x) { x = result.data()[i++]; });
}

void report_no_data(TextOutput& out) {
    out.select();
    out.text("");
    out.text("There is no data set to analyse: import Lowestoft VPA files first.");
    out.text("");
}

// Runs the work of a command to its end, which `complete` then announces. A result file
// that cannot be written ends the command there: the error and `stopped` are printed
// below whatever it has printed, and the error goes on to the caller.
template <class Work>
void run_to_end(TextOutput& out, const char* stopped, const char* complete, Work work) {
    try {
        work();
    } catch (const OutputFileError& e) {
        out.select();
        out.text("");
        out.text(e.what());
        out.text(stopped);
        out.text("");
        throw;
    }
    out.text("");
    out.text(complete);
    out.text("");
}

// Steps of a scan run before its fit, once its reference age, lambda and q1 are set:
// the youngest model age of every series takes q1; the inputs and results of the run
// start missing; the indices, weights and the model window are copied afresh.
void prepare_scan_run(DataModel& dm) {
    for (int s = 1; s <= dm.num_surveys; ++s)
        for (int y = dm.array_first_year; y <= dm.array_last_year; ++y)
            dm.survey_q_scan(s, dm.model_first_age, y) = dm.scan_q1;

    for (auto* a : {&dm.survey_scan, &dm.survey_wts_scan, &dm.residuals_scan}) a->fill(kMissing);
    for (auto* v : {&dm.params, &dm.se_params, &dm.summary_rec, &dm.summary_ssb, &dm.summary_tsb,
                    &dm.summary_meanz, &dm.var_meanz, &dm.var_rec, &dm.var_ssb, &dm.var_tsb})
        v->fill(kMissing);
    for (auto* m : {&dm.abundance, &dm.totalmort, &dm.var_totalmort}) m->fill(kMissing);

    dm.scan_num_surveys = dm.num_surveys;
    dm.survey_scan.copy_from(dm.survey);
    dm.survey_wts_scan.copy_from(dm.survey_wts);
    dm.scan_first_age = dm.model_first_age;
    dm.scan_last_age = dm.model_last_age;
    dm.scan_num_ages = dm.num_ages;
    dm.scan_first_year = dm.model_first_year;
    dm.scan_last_year = dm.model_last_year;
    dm.scan_num_years = dm.num_years;
}

std::string peel_line(int last_year) {
    return "Running retrospective analysis: last year = " + integer_text(last_year, 6);
}

// Peel 0 takes the standard results; peel k refits the window without its last k
// years; then the four summaries of all peels side by side.
void retrospective_analyses(DataModel& dm, TextOutput& out, Prompts& prompts,
                            const FitOptions& options) {
    const int peels = dm.num_retro_years;
    if (peels < 0) {
        // The peel arrays have no row for the standard analysis, let alone the peels.
        out.text("");
        out.text("Retrospective analyses need a model window of at least 5 years; it has " +
                 std::to_string(dm.num_years) + ". No retrospective analyses were run.");
        return;
    }
    for_each_peel_array(dm, [&](auto& retro, const auto& result) {
        copy_into_peel(retro, 0, result);
        // A peel fills only its shorter window; the rest of its row is missing. Clearing
        // the rows first keeps a peel that is never reached (the command stopped) from
        // showing an earlier analysis.
        for (int k = 1; k <= peels; ++k) retro.row(k).fill(kMissing);
    });
    dm.fit_mode = FitMode::peel;
    for (int k = 1; k <= peels; ++k) {
        out.text("");
        out.text(peel_line(dm.model_last_year - k));
        FitArgs args = peel_fit_args(dm, k);
        kovra_model_fit(args, out, prompts, options);
    }
    const std::array<Bounds, 2> all_peels{Bounds{0, peels},
                                          Bounds{dm.model_first_year, dm.model_last_year}};
    summarise_retro(
        out, dm.model_first_year, dm.model_last_year, dm.num_years, peels,
        dm.summary_rec_retro.section(all_peels), dm.summary_ssb_retro.section(all_peels),
        dm.summary_tsb_retro.section(all_peels), dm.summary_meanz_retro.section(all_peels));
}

// The model window without its last `dropped` years, and the settings of the analysis.
FitArgs model_window_args(const DataModel& dm, int dropped) {
    FitArgs a;
    a.first_age = dm.model_first_age;
    a.num_ages = dm.num_ages;
    a.first_year = dm.model_first_year;
    a.num_years = dm.num_years - dropped;
    a.num_surveys = dm.num_surveys;
    a.num_bsurveys = dm.num_bsurveys;
    a.ref_age = dm.ref_age;
    a.mean_f_first_age = dm.mean_f_first_age;
    a.mean_f_last_age = dm.mean_f_last_age;
    a.lambda = dm.lambda;
    a.bsurvey_names = dm.bsurvey_names;
    return a;
}

Window model_window(const DataModel& dm, int dropped) {
    return Window{{1, dm.num_surveys},
                  {1, dm.num_bsurveys},
                  {dm.model_first_age, dm.model_last_age},
                  {dm.model_first_year, dm.model_last_year - dropped}};
}

}  // namespace

FitArgs standard_fit_args(DataModel& dm) {
    FitArgs a = model_window_args(dm, 0);
    const Window w = model_window(dm, 0);
    set_inputs(a, dm, dm.survey, dm.survey_q, dm.survey_wts, w);
    set_standard_results(a, dm, dm.residuals, w);
    a.mode = FitMode::standard;
    return a;
}

FitArgs peel_fit_args(DataModel& dm, int k) {
    FitArgs a = model_window_args(dm, k);
    const Window w = model_window(dm, k);
    set_inputs(a, dm, dm.survey, dm.survey_q, dm.survey_wts, w);

    a.params = dm.params_retro.row(k);
    a.se_params = dm.se_params_retro.row(k);
    a.error = &dm.kovra_error_retro(k);
    a.est_s = dm.est_s_retro.row(k);
    a.est_f = dm.est_f_retro.row(k);
    a.est_r = dm.est_r_retro.row(k);
    a.se_s = dm.se_s_retro.row(k);
    a.se_f = dm.se_f_retro.row(k);
    a.se_r = dm.se_r_retro.row(k);
    a.abundance = peel_section(dm.abundance_retro, k, {w.ages, w.years});
    a.totalmort = peel_section(dm.totalmort_retro, k, {w.ages, w.years});
    a.summary_rec = peel_section(dm.summary_rec_retro, k, {w.years});
    a.summary_ssb = peel_section(dm.summary_ssb_retro, k, {w.years});
    a.summary_tsb = peel_section(dm.summary_tsb_retro, k, {w.years});
    a.summary_meanz = peel_section(dm.summary_meanz_retro, k, {w.years});
    a.var_totalmort = peel_section(dm.var_totalmort_retro, k, {w.ages, w.years});
    a.var_meanz = peel_section(dm.var_meanz_retro, k, {w.years});
    a.var_rec = peel_section(dm.var_rec_retro, k, {w.years});
    a.var_ssb = peel_section(dm.var_ssb_retro, k, {w.years});
    a.var_tsb = peel_section(dm.var_tsb_retro, k, {w.years});
    a.residuals = peel_section(dm.residuals_retro, k, {w.series, w.ages, w.years});
    a.bresiduals = peel_section(dm.bresiduals_retro, k, {w.bseries, w.years});
    a.mode = FitMode::peel;
    return a;
}

FitArgs scan_fit_args(DataModel& dm) {
    FitArgs a;
    a.first_age = dm.scan_first_age;
    a.num_ages = dm.scan_num_ages;
    a.first_year = dm.scan_first_year;
    a.num_years = dm.scan_num_years;
    a.num_surveys = dm.scan_num_surveys;
    a.num_bsurveys = dm.num_bsurveys;
    a.ref_age = dm.scan_ref_age;
    a.mean_f_first_age = dm.mean_f_first_age;
    a.mean_f_last_age = dm.mean_f_last_age;
    a.lambda = dm.scan_lambda;
    a.bsurvey_names = dm.bsurvey_names;
    const Window w{{1, dm.scan_num_surveys},
                   {1, dm.num_bsurveys},
                   {dm.scan_first_age, dm.scan_last_age},
                   {dm.scan_first_year, dm.scan_last_year}};
    set_inputs(a, dm, dm.survey_scan, dm.survey_q_scan, dm.survey_wts_scan, w);
    set_standard_results(a, dm, dm.residuals_scan, w);
    a.mode = FitMode::scan;
    return a;
}

void standard_analysis(DataModel& dm, TextOutput& out, Prompts& prompts,
                       const FitOptions& options) {
    if (!dm.arrays_exist()) {
        report_no_data(out);
        return;
    }
    run_to_end(out, "Analysis stopped.", "Analysis complete.", [&] {
        dm.fit_mode = FitMode::standard;
        FitArgs args = standard_fit_args(dm);
        kovra_model_fit(args, out, prompts, options);
        // Whatever the result code: the fit reports its own outcome.
        dm.model_fitted = true;
        if (dm.run_retro) retrospective_analyses(dm, out, prompts, options);
    });
}

void assemble_scan_age_effects(DataModel& dm) {
    const int na = dm.scan_num_ages;
    // The same rule as the fit's; 0 when the reference age lies outside the model ages,
    // which the fit refuses, leaving no parameters to take.
    const int fixed = reference_position(dm.scan_ref_age, dm.scan_first_age, na);
    int p = 0;
    for (int a = 1; a <= na - 1; ++a) {
        if (fixed == 0) {
            dm.s_scan(a) = kMissing;
            dm.se_s_scan(a) = kMissing;
        } else if (a == fixed) {
            dm.s_scan(a) = 1.0;
            dm.se_s_scan(a) = kMissing;
        } else {
            ++p;
            dm.s_scan(a) = dm.params(p);
            dm.se_s_scan(a) = dm.se_params(p);
        }
    }
    // The oldest age shares the effect of the age below it, as in the model.
    dm.s_scan(na) = dm.s_scan(na - 1);
    dm.se_s_scan(na) = dm.se_s_scan(na - 1);
}

std::string scan_progress_line(int run, int total, int ref_age, double lambda, double q1,
                               int ifail) {
    constexpr NumberFormat two_decimals{NumberFormat::Kind::fixed, 2};
    return FieldLine()
        .text("Run")
        .field(integer_text(run, 4), 4)
        .text(" of")
        .field(integer_text(total, 4), 4)
        .text(":  ")
        .field(integer_text(ref_age, 6), 6)
        .field(double_text(lambda, two_decimals, 6), 10)
        .field(double_text(q1, two_decimals, 6), 10)
        .field(integer_text(ifail, 6), 10)
        .str();
}

namespace {

// One scan run, once its reference age, lambda and q1 are set: the fit on fresh scan
// copies, the age effects of the run, and its records in the scan file.
void scan_run(DataModel& dm, TextOutput& out, Prompts& prompts, const FitOptions& options,
              ScanFile& file) {
    prepare_scan_run(dm);
    FitArgs args = scan_fit_args(dm);
    kovra_model_fit(args, out, prompts, options);
    assemble_scan_age_effects(dm);

    const Bounds years{dm.scan_first_year, dm.scan_last_year};
    file.summarise_scan({.first_year = dm.scan_first_year,
                         .num_years = dm.scan_num_years,
                         .num_ages = dm.scan_num_ages,
                         .ref_age = dm.scan_ref_age,
                         .lambda = dm.scan_lambda,
                         .q1 = dm.scan_q1,
                         .rec = dm.summary_rec.section({years}),
                         .ssb = dm.summary_ssb.section({years}),
                         .tsb = dm.summary_tsb.section({years}),
                         .meanz = dm.summary_meanz.section({years}),
                         .var_rec = dm.var_rec.section({years}),
                         .var_ssb = dm.var_ssb.section({years}),
                         .var_tsb = dm.var_tsb.section({years}),
                         .var_meanz = dm.var_meanz.section({years}),
                         .ifail = dm.kovra_error.ifail,
                         .s_scan = dm.s_scan.section({Bounds{1, dm.scan_num_ages}})});
}

// The biomass index values that the scan runs leave out, with the reasons: those of the
// data of a run, in which the youngest age has a positive catchability of the scan's own.
std::vector<std::string> scan_biomass_notice(DataModel& dm) {
    FitArgs args = standard_fit_args(dm);
    Array<double, 3> q({Bounds{1, dm.num_surveys}, Bounds{1, dm.num_ages}, Bounds{1, dm.num_years}},
                       kScanQ1Base);
    for (int s = 1; s <= dm.num_surveys; ++s)
        for (int a = 2; a <= dm.num_ages; ++a)
            for (int y = 1; y <= dm.num_years; ++y) q(s, a, y) = args.survey_q(s, a, y);
    args.survey_q = q.view();
    return biomass_coverage_notice(pack_survey_data(args, 1), args.first_age, args.first_year,
                                   args.bsurvey_names);
}

}  // namespace

void sensitivity_scan(DataModel& dm, TextOutput& out, Prompts& prompts, const FitOptions& options) {
    if (!dm.arrays_exist()) {
        report_no_data(out);
        return;
    }
    if (dm.num_ages < kMinModelAges) {
        // The age effects of a run need an age below the oldest.
        out.select();
        out.text("");
        out.text("The scan needs at least " + std::to_string(kMinModelAges) +
                 " model ages; the model window has " + std::to_string(dm.num_ages) +
                 ". No scan was run.");
        out.text("");
        return;
    }
    run_to_end(out, "Scan stopped.", "Scan complete.", [&] {
        dm.fit_mode = FitMode::scan;
        dm.survey_q_scan.copy_from(dm.survey_q);
        ScanFile file(dm.model_first_age, dm.model_last_age, dm.ref_age, dm.lambda, kScanQ1Base);
        out.select();
        // The runs print nothing of their own: the biomass index values they leave out,
        // the same in every run, are told once here.
        for (const auto& line : scan_biomass_notice(dm)) out.text(line);
        out.text("");
        out.text("Scanning:");
        out.text("");
        out.text("                Ref age    Lambda      q(1)     IFAIL");

        const int first = dm.mean_f_first_age, last = dm.mean_f_last_age;
        const int total = kScanRunsPerRefAge * (last - first) + kScanRunsPerRefAge;
        int run = 0;
        for (int ref_age = first; ref_age <= last; ++ref_age) {
            for (double lambda_factor : kScanLambdaFactors) {
                for (double q1_factor : kScanQ1Factors) {
                    dm.scan_ref_age = ref_age;
                    dm.scan_lambda = dm.lambda * lambda_factor;
                    dm.scan_q1 = kScanQ1Base * q1_factor;
                    scan_run(dm, out, prompts, options, file);
                    out.text(scan_progress_line(++run, total, dm.scan_ref_age, dm.scan_lambda,
                                                dm.scan_q1, dm.kovra_error.ifail));
                }
            }
        }
        file.close();
    });
}

void regressions_after_import(DataModel& dm, TextOutput& out) {
    if (!dm.arrays_exist()) return;  // no data set, nothing to regress
    const Bounds series{1, dm.num_surveys};
    try {
        index_age_regressions(
            dm.survey.section({series, Bounds{dm.model_first_age, dm.model_last_age},
                               Bounds{dm.model_first_year, dm.model_last_year}}),
            dm.num_ages, dm.num_years, dm.num_surveys, dm.age_regressions.view(),
            dm.survey_names.section({series}), dm.model_first_age, out);
    } catch (const OutputFileError& e) {
        // The tables and the records are complete; only the message file is not.
        out.select();
        out.text("");
        out.text(e.what());
        out.text("");
        throw;
    }
}

}  // namespace kovra
