// Times the standard fit of a synthetic data set of 3 age-structured series, 10 ages and
// 30 years with one biomass series, noisy indices, a few missing cells and lambda 1.
// Prints the time per fit and the fits per second, for a scan run (no text, one file)
// and for a standard analysis (full report and all result files); then the time of a
// fit that uses up its evaluation budget, on indices without any cohort structure.
// Then the two analysis commands on the same data set in the data model: Standard with
// its 15 retrospective peels, and Scan settings over the mean Z ages 2-5 (60 runs).
// Last the same on the North Sea turbot data set, imported with the series dialog's
// defaults, when the real data sets are at hand.
//
// Each case runs several times; the figures are the medians of the CPU time of its runs
// (one core, whatever else the machine does). After its line of text every case prints
// one line of JSON, {"case": <name>, "cpu_ms": <CPU time of the whole case>, "fits":
// <fits in it>}, for comparisons across commits.
//
//   kovra_fit_benchmark [--repeats N]   every case N times (default 7)
//   kovra_fit_benchmark --turbot-process
//       one whole run on turbot and nothing else: the import as the Import command does
//       it, with the regressions between ages, then Analysis Standard's fit with its
//       report and files; for measuring the process as a whole (/usr/bin/time -v).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "analysis/analysis_commands.h"
#include "analysis/model_fit.h"
#include "import/default_answers.h"
#include "import/lowestoft_import.h"
#include "temp_dir.h"
#include "testing/answer_no.h"
#include "testing/fit_test_data.h"

namespace {

using kovra::FitMode;
using kovra::testing::FitTestData;

int g_repeats = 7;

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

double cpu_seconds() {
    return double(std::clock()) / CLOCKS_PER_SEC;
}

// Runs a case g_repeats times: `prepare` (untimed) then `run` (timed); the median of the
// CPU times in seconds.
double median_cpu(const std::function<void()>& prepare, const std::function<void()>& run) {
    std::vector<double> times;
    for (int i = 0; i < g_repeats; ++i) {
        prepare();
        const double t0 = cpu_seconds();
        run();
        times.push_back(cpu_seconds() - t0);
    }
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

void json(const std::string& name, double seconds, int fits) {
    std::printf("{\"case\": \"%s\", \"cpu_ms\": %.2f, \"fits\": %d}\n", name.c_str(), 1e3 * seconds,
                fits);
}

// One fit of the synthetic set in the given mode; the result code and text lines of the
// last run.
double time_fit(FitMode mode, bool structured, int& code, long& lines) {
    std::optional<FitTestData> d;
    kovra::LineBuffer out;
    kovra::testing::AnswerNo prompts;
    return median_cpu(
        [&] {
            d.emplace(benchmark_data(structured));
            out.lines.clear();
        },
        [&] {
            kovra::FitArgs args = d->args(mode);
            kovra::kovra_model_fit(args, out, prompts);
            code = d->error.ifail;
            lines = long(out.lines.size());
        });
}

// One analysis command on a freshly loaded data model, the last run's model in `last`.
template <class Command>
double time_command(Command&& command, kovra::DataModel& last) {
    kovra::DataModel dm;
    kovra::LineBuffer out;
    kovra::testing::AnswerNo prompts;
    return median_cpu(
        [&] {
            dm = kovra::DataModel();
            kovra::testing::load_data_model(dm, benchmark_data(), 15, true);
            out.lines.clear();
        },
        [&] {
            command(dm, out, prompts, kovra::FitOptions{});
            last = std::move(dm);
        });
}

// The turbot data set, imported with the series dialog's defaults from a copy in a
// temporary folder, the current one while `copy` lasts; false when the real data sets
// are not at hand or the import fails.
bool import_turbot(kovra::DataModel& dm, std::optional<test_helpers::TempCurrentDir>& copy,
                   bool with_regressions = false) {
    namespace fs = std::filesystem;
    const fs::path from = fs::path(SHARED_DATA_DIR) / "lowestoft" / "tur.27.4_IBP2018";
    if (!fs::exists(from)) return false;
    copy.emplace("kovra-turbot");
    test_helpers::copy_writable(from, copy->path());
    kovra::lowestoft::DefaultAnswers answers(copy->path() / "index-kovra.txt");
    kovra::LineBuffer out;
    if (!kovra::lowestoft::LowestoftImport().run(dm, answers, out).loaded) return false;
    if (with_regressions) kovra::regressions_after_import(dm, out);
    return true;
}

void fit_line(const char* label, double t, const std::string& rest = {}) {
    std::printf("  %-24s %8.2f ms per fit  %7.1f fits/s%s\n", label, 1e3 * t, 1.0 / t,
                rest.c_str());
}

void command_line(const char* label, double t, int fits, const std::string& rest = {}) {
    std::printf("  %-24s %8.2f s for %d fits  %7.1f fits/s%s\n", label, t, fits, fits / t,
                rest.c_str());
}

void benchmark_turbot() {
    kovra::DataModel dm;
    std::optional<test_helpers::TempCurrentDir> copy;
    if (!import_turbot(dm, copy)) {
        std::printf("turbot data set not found: skipped\n");
        return;
    }
    std::printf("North Sea turbot: %d series x %d ages x %d years, reference age %d\n",
                dm.num_surveys, dm.num_ages, dm.num_years, dm.ref_age);
    kovra::testing::AnswerNo prompts;
    kovra::LineBuffer out;
    for (FitMode mode : {FitMode::scan, FitMode::standard}) {
        const double t = median_cpu([&] { out.lines.clear(); },
                                    [&] {
                                        kovra::FitArgs args = kovra::standard_fit_args(dm);
                                        args.mode = mode;
                                        kovra::kovra_model_fit(args, out, prompts);
                                    });
        const bool scan = mode == FitMode::scan;
        fit_line(scan ? "mode 0 (scan run)" : "mode 2 (standard, report)", t,
                 "  (result code " + std::to_string(dm.kovra_error.ifail) + ")");
        json(scan ? "turbot, one fit (scan run)" : "turbot, one standard fit", t, 1);
    }
    const int standard_fits = 1 + dm.num_retro_years;
    const double standard =
        median_cpu([&] { out.lines.clear(); }, [&] { kovra::standard_analysis(dm, out, prompts); });
    command_line("Standard with peels", standard, standard_fits);
    json("turbot, Standard with " + std::to_string(dm.num_retro_years) + " retrospective peels",
         standard, standard_fits);
    const int scan_fits =
        kovra::kScanRunsPerRefAge * (dm.mean_f_last_age - dm.mean_f_first_age + 1);
    const double scan =
        median_cpu([&] { out.lines.clear(); }, [&] { kovra::sensitivity_scan(dm, out, prompts); });
    command_line("Scan settings", scan, scan_fits);
    json("turbot, scan settings", scan, scan_fits);
}

// The whole of one run on turbot, for measuring the process as a whole.
int turbot_process() {
    kovra::DataModel dm;
    std::optional<test_helpers::TempCurrentDir> copy;
    if (!import_turbot(dm, copy, true)) {
        std::printf("turbot data set not found\n");
        return 1;
    }
    kovra::LineBuffer out;
    kovra::testing::AnswerNo prompts;
    kovra::FitArgs args = kovra::standard_fit_args(dm);
    kovra::kovra_model_fit(args, out, prompts);
    std::printf("turbot: imported, fitted (result code %d), %zu text lines\n", dm.kovra_error.ifail,
                out.lines.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The result files of the fits go to a temporary folder.
    const test_helpers::TempCurrentDir dir("kovra-benchmark");
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--turbot-process") return turbot_process();
        if (arg == "--repeats" && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
            g_repeats = std::atoi(argv[++i]);
            continue;
        }
        std::fprintf(stderr, "usage: kovra_fit_benchmark [--repeats N | --turbot-process]\n");
        return 2;
    }
    std::printf("Medians of %d runs of each case, CPU time\n", g_repeats);

    int code = -1;
    long lines = 0;
    std::printf("standard fit, 3 series x 10 ages x 30 years, 1 biomass series, lambda 1\n");
    for (FitMode mode : {FitMode::scan, FitMode::standard}) {
        const double t = time_fit(mode, true, code, lines);
        const bool scan = mode == FitMode::scan;
        fit_line(scan ? "mode 0 (scan run)" : "mode 2 (standard, report)", t,
                 "  (result code " + std::to_string(code) + ", " + std::to_string(lines) +
                     " text lines)");
        json(scan ? "synthetic, one fit (scan run)" : "synthetic, one standard fit", t, 1);
    }
    const double t = time_fit(FitMode::scan, false, code, lines);
    std::printf("  %-24s %8.2f ms per fit  (result code %d)\n", "budget used up", 1e3 * t, code);
    json("synthetic, a fit that uses up its evaluation budget", t, 1);

    kovra::DataModel dm;
    const double standard = time_command(kovra::standard_analysis, dm);
    const int standard_fits = 1 + dm.num_retro_years;
    int peel_codes = 0;
    for (int k = 1; k <= dm.num_retro_years; ++k) peel_codes += dm.kovra_error_retro(k).ifail != 0;
    std::printf("analysis commands on the same data set\n");
    command_line("Standard with 15 peels", standard, standard_fits,
                 "  (" + std::to_string(peel_codes) + " peels with result code other than 0)");
    json("synthetic, Standard with 15 retrospective peels", standard, standard_fits);
    const double scan = time_command(kovra::sensitivity_scan, dm);
    const int scan_fits =
        kovra::kScanRunsPerRefAge * (dm.mean_f_last_age - dm.mean_f_first_age + 1);
    command_line("Scan settings, ages 2-5", scan, scan_fits,
                 "  (last run: result code " + std::to_string(dm.kovra_error.ifail) + ")");
    json("synthetic, scan settings", scan, scan_fits);
    benchmark_turbot();
    return 0;
}
