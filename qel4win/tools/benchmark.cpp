// Times the long analyses of qel4win on the sample data sets in tests/data:
//
// - a stochastic transition of hake by age (two gears, the trawl's F times 0.7 and the
//   longline's times 1.3 in the first year, Beverton and Holt recruitment through the
//   present spawning biomass per recruit, variance 0.3, 30 iterations) over 1000 and
//   over 10000 years, and the table of the longer run as its window shows it (its first
//   making in the process, and the median);
// - a yield-per-recruit points analysis of hake by length class (after a Standard VPA,
//   mean weights computed for each class, the factor on all gears, up to 2) with 10000
//   steps, that is 10001 points.
//
// Each case runs several times; the figures are the medians of the CPU time of its runs
// (one core, whatever else the machine does). After its line of text every case prints
// one line of JSON, {"case": <name>, "cpu_ms": <CPU time of the whole case>, "units":
// <simulated years (years × iterations), years of a table, or Y/R points in it>}, for
// comparisons across commits.
//
//   qel_benchmark [--repeats N]   every case N times (default 7)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "analyses/stock_recruitment_assistants.h"
#include "analyses/transition.h"
#include "analyses/yield_per_recruit.h"
#include "dataset/assessment_data.h"
#include "dataset/data_files.h"
#include "vpa/vpa.h"

namespace {

using namespace qel;

int g_repeats = 7;

double cpu_seconds() {
    return double(std::clock()) / CLOCKS_PER_SEC;
}

// Runs a case g_repeats times; the median of the CPU times in seconds.
double median_cpu(const std::function<void()>& run) {
    std::vector<double> times;
    for (int i = 0; i < g_repeats; ++i) {
        const double t0 = cpu_seconds();
        run();
        times.push_back(cpu_seconds() - t0);
    }
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

void report(const std::string& name, double seconds, long units, const char* unit) {
    std::printf("%-58s %9.2f ms  %8.2f us per %s\n", name.c_str(), 1e3 * seconds,
                1e6 * seconds / units, unit);
    std::printf("{\"case\": \"%s\", \"cpu_ms\": %.2f, \"units\": %ld}\n", name.c_str(),
                1e3 * seconds, units);
}

// The sample data set `name`.dat and `name`.ini after a Standard VPA.
AssessmentData after_vpa(const std::string& name) {
    const std::string base = std::string(QEL_TEST_DATA_DIR) + "/" + name;
    AssessmentData d;
    for (const FileResult& r :
         {read_data_file(base + ".dat", d), read_parameter_file(base + ".ini", d)})
        if (!r.ok) throw std::runtime_error(name + ": " + r.message + " " + r.detail);
    d.vpa_method = VpaMethod::standard;
    run_vpa(d);
    return d;
}

void transition_case(const AssessmentData& vpa, int years, int iterations, bool with_table) {
    TransitionSettings s;
    s.stochastic = true;
    s.years = years;
    s.iterations = iterations;
    s.model = RecruitModel::beverton_holt;
    const long double S = present_spawning_biomass_per_recruit(vpa);
    s.A = 0.5L;
    s.B = 0.5L * S;
    s.V = 0.3L;
    s.factors = {0.7L, 1.3L};
    const PreparedTransition p = prepare_transition(vpa, s);
    if (p.refusal) throw std::runtime_error(p.refusal->message);
    TransitionResult result;
    const double t = median_cpu([&] {
        AssessmentData d = vpa;
        result = run_transition_from_seed(d, p, 20240611u);
    });
    const std::string run = "hake_age " + std::to_string(years) + " years " +
                            std::to_string(iterations) + " iterations";
    report("transition stochastic " + run, t, long(years) * iterations, "simulated year");
    if (!with_table) return;

    // The table of the run as the window shows it. The first one made in the process
    // also takes the memory from the system, page by page.
    const double t0 = cpu_seconds();
    transition_table(result);
    report("transition table, first, " + run, cpu_seconds() - t0, years, "year");
    report("transition table " + run, median_cpu([&] { transition_table(result); }), years, "year");
}

void ypr_case(const AssessmentData& vpa, int steps) {
    YprOptions options;
    options.analysis = YprAnalysis::points;
    options.point_count = steps;
    const double t = median_cpu([&] {
        AssessmentData d = vpa;
        points_analysis(d, options);
    });
    report("ypr hake " + std::to_string(steps) + " points", t, steps + 1L, "Y/R point");
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--repeats" && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
            g_repeats = std::atoi(argv[++i]);
            continue;
        }
        std::fprintf(stderr, "usage: qel_benchmark [--repeats N]\n");
        return 2;
    }
    try {
        std::printf("Medians of %d runs of each case, CPU time\n", g_repeats);
        const AssessmentData hake_age = after_vpa("hake_age");
        transition_case(hake_age, 1000, 30, false);
        transition_case(hake_age, 10000, 30, true);
        ypr_case(after_vpa("hake"), 10000);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qel_benchmark: %s\n", e.what());
        return 1;
    }
    return 0;
}
