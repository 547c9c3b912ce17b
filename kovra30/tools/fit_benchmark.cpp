// Times the standard fit of a synthetic data set of 3 age-structured series, 10 ages and
// 30 years with one biomass series, noisy indices, a few missing cells and lambda 1.
// Prints the time per fit and the fits per second, for a scan run (no text, one file)
// and for a standard analysis (full report and all result files); then the time of a
// fit that uses up its evaluation budget, on indices without any cohort structure.
// Then the two analysis commands on the same data set in the data model: Standard with
// its 15 retrospective peels, and Scan settings over the mean Z ages 2-5 (60 runs).
// Last the same three on the North Sea turbot data set, imported with the series
// dialog's defaults, when the real data sets are at hand.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>

#include "analysis/analysis_commands.h"
#include "analysis/model_fit.h"
#include "temp_dir.h"
#include "testing/answer_no.h"
#include "testing/fit_test_data.h"
#include "testing/real_data.h"

namespace {

using kovra::FitMode;
using kovra::testing::FitTestData;

FitTestData benchmark_data(bool structured = true) {
    constexpr int na = 10, ny = 30, ns = 3, nb = 1;
    FitTestData d(na, ny, ns, nb);
    d.first_age = 1;
    d.first_year = 1976;
    d.ref_age = 5;
    d.mean_f_first_age = 2;
    d.mean_f_last_age = 5;
    d.lambda = 1.0;
    for (int s = 1; s <= ns; ++s) d.survey_rho(s) = 0.25 * (s - 1);
    for (int a = 1; a <= na; ++a)
        for (int y = 1; y <= ny; ++y) {
            d.stockwt(a, y) = 0.1 * a;
            d.maturity(a, y) = a >= 4 ? 1.0 : 0.25 * (a - 1);
            d.zprop(a, y) = 0.25;
        }
    generate(d, kovra::testing::smooth_effects(na, ny, 5));
    std::mt19937 rng(20240611);
    std::normal_distribution<double> noise(0.0, 0.2);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    d.survey.view().for_each(
        [&](double& v) { v = u(rng) < 0.05 ? kovra::kMissing : v * std::exp(noise(rng)); });
    if (!structured) {
        // Indices without cohort structure, few at the older ages, the reference age 9:
        // the effects run away and the fit uses up its budget.
        std::mt19937 g(0);
        d.survey.view().for_each([&](double& v) { v = std::exp(3.0 * u(g)); });
        for (int s = 1; s <= ns; ++s)
            for (int a = 6; a <= na; ++a)
                for (int y = 1; y <= ny; ++y)
                    if ((a + y + s) % 2) d.survey(s, a, y) = kovra::kMissing;
        d.ref_age = 9;
    }
    d.bsurvey.view().for_each([&](double& v) { v *= std::exp(noise(rng)); });
    return d;
}

double time_fits(FitMode mode, int repeats, int& code, long& lines, bool structured = true) {
    double total = 0.0;
    for (int i = 0; i < repeats; ++i) {
        FitTestData d = benchmark_data(structured);
        kovra::FitArgs args = d.args(mode);
        kovra::LineBuffer out;
        kovra::testing::AnswerNo prompts;
        const auto t0 = std::chrono::steady_clock::now();
        kovra::kovra_model_fit(args, out, prompts);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        code = d.error.ifail;
        lines = long(out.lines.size());
    }
    return total / repeats;
}

// Times one analysis command on a freshly loaded data model; returns seconds.
template <class Command>
double time_command(int repeats, Command&& command, kovra::DataModel& last) {
    double total = 0.0;
    for (int i = 0; i < repeats; ++i) {
        kovra::DataModel dm;
        kovra::testing::load_data_model(dm, benchmark_data(), 15, true);
        kovra::LineBuffer out;
        kovra::testing::AnswerNo prompts;
        const auto t0 = std::chrono::steady_clock::now();
        command(dm, out, prompts, kovra::FitOptions{});
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (i + 1 == repeats) last = std::move(dm);
    }
    return total / repeats;
}

// The turbot data set, imported with the series dialog's defaults from a copy in the
// current folder; false when the real data sets are not at hand.
bool import_turbot(kovra::DataModel& dm, std::optional<kovra::testing::RealDataCopy>& copy) {
    namespace fs = std::filesystem;
    const fs::path from = kovra::testing::real_data_folder("tur.27.4_IBP2018");
    if (!fs::exists(from)) return false;
    copy.emplace(from);
    kovra::LineBuffer out;
    return copy->import_data(dm, out).loaded;
}

void benchmark_turbot() {
    kovra::DataModel dm;
    std::optional<kovra::testing::RealDataCopy> copy;
    if (!import_turbot(dm, copy)) {
        std::printf("turbot data set not found: skipped\n");
        return;
    }
    std::printf("North Sea turbot: %d series x %d ages x %d years, reference age %d\n",
                dm.num_surveys, dm.num_ages, dm.num_years, dm.ref_age);
    kovra::testing::AnswerNo prompts;
    for (FitMode mode : {FitMode::scan, FitMode::standard}) {
        constexpr int kRepeats = 5;
        double total = 0.0;
        for (int i = 0; i < kRepeats; ++i) {
            kovra::FitArgs args = kovra::standard_fit_args(dm);
            args.mode = mode;
            kovra::LineBuffer out;
            const auto t0 = std::chrono::steady_clock::now();
            kovra::kovra_model_fit(args, out, prompts);
            total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        const double t = total / kRepeats;
        std::printf("  %-24s %8.2f ms per fit  %7.1f fits/s  (result code %d)\n",
                    mode == FitMode::scan ? "mode 0 (scan run)" : "mode 2 (standard, report)",
                    1e3 * t, 1.0 / t, dm.kovra_error.ifail);
    }
    kovra::LineBuffer out;
    auto t0 = std::chrono::steady_clock::now();
    kovra::standard_analysis(dm, out, prompts);
    const double standard =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const int standard_fits = 1 + dm.num_retro_years;
    std::printf("  %-24s %8.2f s for %d fits  %7.1f fits/s\n", "Standard with peels", standard,
                standard_fits, standard_fits / standard);
    t0 = std::chrono::steady_clock::now();
    kovra::sensitivity_scan(dm, out, prompts);
    const double scan =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const int scan_fits =
        kovra::kScanRunsPerRefAge * (dm.mean_f_last_age - dm.mean_f_first_age + 1);
    std::printf("  %-24s %8.2f s for %d fits  %7.1f fits/s\n", "Scan settings", scan, scan_fits,
                scan_fits / scan);
}

}  // namespace

int main() {
    // The result files of the fits go to a temporary folder.
    const test_helpers::TempCurrentDir dir("kovra-benchmark");

    constexpr int kRepeats = 20;
    int code = -1;
    long lines = 0;
    std::printf("standard fit, 3 series x 10 ages x 30 years, 1 biomass series, lambda 1\n");
    for (FitMode mode : {FitMode::scan, FitMode::standard}) {
        const double t = time_fits(mode, kRepeats, code, lines);
        std::printf("  %-24s %8.2f ms per fit  %7.1f fits/s  (result code %d, %ld text lines)\n",
                    mode == FitMode::scan ? "mode 0 (scan run)" : "mode 2 (standard, report)",
                    1e3 * t, 1.0 / t, code, lines);
    }
    const double t = time_fits(FitMode::scan, 3, code, lines, false);
    std::printf("  %-24s %8.2f ms per fit  (result code %d)\n", "budget used up", 1e3 * t, code);

    constexpr int kCommandRepeats = 3;
    kovra::DataModel dm;
    const double standard = time_command(kCommandRepeats, kovra::standard_analysis, dm);
    const int standard_fits = 1 + dm.num_retro_years;
    int peel_codes = 0;
    for (int k = 1; k <= dm.num_retro_years; ++k) peel_codes += dm.kovra_error_retro(k).ifail != 0;
    std::printf("analysis commands on the same data set\n");
    std::printf(
        "  %-24s %8.2f s for %d fits  %7.1f fits/s  (%d peels with result code other "
        "than 0)\n",
        "Standard with 15 peels", standard, standard_fits, standard_fits / standard, peel_codes);
    const double scan = time_command(kCommandRepeats, kovra::sensitivity_scan, dm);
    const int scan_fits =
        kovra::kScanRunsPerRefAge * (dm.mean_f_last_age - dm.mean_f_first_age + 1);
    std::printf("  %-24s %8.2f s for %d fits  %7.1f fits/s  (last run: result code %d)\n",
                "Scan settings, ages 2-5", scan, scan_fits, scan_fits / scan, dm.kovra_error.ifail);
    benchmark_turbot();
    return 0;
}
