#include "analyses/sensitivity.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "vpa/qmath.h"
#include "vpa/vpa.h"

namespace qel {

namespace {

// Parameter numbers (0-based positions in the pattern).
enum Parameter { kLinf, kK, kT0, kA, kB, kM, kFterm, kFirstGear };

int parameter_count(int num_gears) {
    return kFirstGear + num_gears;
}

long double* scalar_parameter(AssessmentData& d, int p) {
    switch (p) {
        case kLinf:
            return &d.Linf;
        case kK:
            return &d.k;
        case kT0:
            return &d.t0;
        case kA:
            return &d.a;
        case kB:
            return &d.b;
        case kFterm:
            return &d.Fterm;
        default:
            return nullptr;
    }
}

// Per-recruit sums of the data set as the last VPA pass left it: one recruit through the
// classes under the VPA's F.
SensitivityLine line_of(const AssessmentData& d, const std::string& pattern) {
    SensitivityLine line{pattern, false, 0, 0, 0, std::vector<long double>(d.num_gears, 0.0L)};
    long double S = 1;
    for (int i = 0; i < d.num_classes; ++i) {
        const long double F = d.F.at(i);
        const long double Z = F + d.M.at(i);
        const long double survival = qexp(-Z * d.duration.at(i));
        const long double B = qdiv(S * (1 - survival) * d.mean_weight.at(i), Z);
        line.yield += F * B;
        line.biomass += B;
        line.ssb += B * d.maturity.at(i);
        for (int j = 0; j < d.num_gears; ++j) line.yield_gear[j] += B * d.F_gear.at(i, j);
        S *= survival;
    }
    finite(line.yield + line.biomass + line.ssb, "sums per recruit");
    return line;
}

SensitivityLine failed_line(const std::string& pattern) {
    SensitivityLine line;
    line.pattern = pattern;
    line.failed = true;
    return line;
}

// The line of the data set as it stands, or a failed line when its sums cannot be made.
SensitivityLine computed_line(const AssessmentData& d, const std::string& pattern) {
    try {
        return line_of(d, pattern);
    } catch (const ComputeError&) {
    } catch (const ArrayError&) {
    }
    return failed_line(pattern);
}

// Sets parameter p to base·(1 ± factor); for M every class from its own base value.
void set_parameter(AssessmentData& d, int p, long double sign, long double factor,
                   const long double* base_scalars, const Vector& base_M, const Vector& base_gear) {
    if (long double* v = scalar_parameter(d, p)) {
        *v = base_scalars[p] + sign * factor * base_scalars[p];
    } else if (p == kM) {
        for (int i = 0; i < d.num_classes; ++i)
            store(d.M.at(i), base_M.at(i) + sign * factor * base_M.at(i), "parameter");
    } else {
        const int j = p - kFirstGear;
        store(d.gear_factor.at(j), base_gear.at(j) + sign * factor * base_gear.at(j), "parameter");
    }
}

// All combinations of the lowered and raised values of `changed`, one VPA pass and one
// line each, on a copy of the data set whose changed parameters every case sets afresh
// from the data set's values.
void run_combinations(const AssessmentData& d, const std::vector<int>& changed, long double factor,
                      std::vector<SensitivityLine>& lines, ProgressSteps& steps) {
    AssessmentData work = d;
    long double base[kFirstGear] = {};
    for (int p = 0; p < kFirstGear; ++p)
        if (long double* v = scalar_parameter(work, p)) base[p] = *v;
    const Vector& base_M = d.M;
    const Vector& base_gear = d.gear_factor;

    std::string pattern(parameter_count(d.num_gears), 'o');
    const int c = static_cast<int>(changed.size());
    for (long combination = 0; combination < (1L << c); ++combination) {
        // The first parameter in the list is the outermost: its bit is the highest.
        const auto raised = [&](int idx) { return ((combination >> (c - 1 - idx)) & 1) != 0; };
        for (int idx = 0; idx < c; ++idx) pattern[changed[idx]] = raised(idx) ? '+' : '-';
        try {
            for (int idx = 0; idx < c; ++idx)
                set_parameter(work, changed[idx], raised(idx) ? 1 : -1, factor, base, base_M,
                              base_gear);
            vpa_pass(work);
            lines.push_back(line_of(work, pattern));
        } catch (const ComputeError&) {
            lines.push_back(failed_line(pattern));
        } catch (const ArrayError&) {
            lines.push_back(failed_line(pattern));
        }
        steps.step();
    }
}

// One VPA pass on a copy of the data set, which becomes the data set when the pass
// succeeds (it differs from the data set in the VPA results alone); when it fails, the
// data set stays as it was.
void recompute_vpa_results(AssessmentData& d) {
    AssessmentData passed = d;
    vpa_pass(passed);
    d = std::move(passed);
}

}  // namespace

std::vector<std::string> sensitivity_parameter_names(int num_gears) {
    std::vector<std::string> names = {"L inf", "k", "t0", "a", "b", "M", "F term"};
    for (int j = 1; j <= num_gears; ++j) names.push_back("Gear " + std::to_string(j));
    return names;
}

std::string check_sensitivity_options(const SensitivityOptions& o, int num_gears) {
    if (!std::isfinite(o.factor)) return kEnterProportion;
    if (o.mode == SensitivityMode::combination) {
        int count = 0;
        for (int p = 0; p < parameter_count(num_gears); ++p)
            if (p < static_cast<int>(o.checked.size()) && o.checked[p]) ++count;
        if (count < 2) return kCheckTwoParameters;
        if (count > kMaxCombinedParameters) return kCheckAtMostParameters;
    }
    return "";
}

bool sensitivity_asks_about_linf(const AssessmentData& d, const SensitivityOptions& o) {
    if (o.mode == SensitivityMode::combination && (o.checked.empty() || !o.checked[kLinf]))
        return false;
    // Age classes take their lengths from Linf: no limit can lie beyond it.
    if (d.class_code != kSizeClasses) return false;
    const int n = d.num_classes;
    const long double last = d.has_plus_class() ? d.length_limit.at(n - 1) : d.length_limit.at(n);
    // A negative factor lowers the parameter in the "+" case.
    return d.Linf * (1 - std::fabs(o.factor)) <= last;
}

void sensitivity_opening_pass(AssessmentData& d) {
    recompute_vpa_results(d);
}

bool SensitivityResult::any_failed() const {
    for (const auto& line : lines)
        if (line.failed) return true;
    return false;
}

SensitivityResult run_sensitivity(AssessmentData& d, const SensitivityOptions& o,
                                  RunProgress* progress) {
    const std::string problem = check_sensitivity_options(o, d.num_gears);
    if (!problem.empty()) throw std::invalid_argument(problem);
    // The VPA results of the parameters as they stand, which may have changed since the
    // last pass: the base line and every case come from the same inputs.
    AssessmentData base = d;
    vpa_pass(base);
    const int count = parameter_count(base.num_gears);
    SensitivityResult result;
    result.num_gears = base.num_gears;
    result.lines.push_back(computed_line(base, std::string(count, 'o')));
    if (o.mode == SensitivityMode::automatic) {
        ProgressSteps steps(progress, 2 * count);
        for (int p = 0; p < count; ++p) run_combinations(base, {p}, o.factor, result.lines, steps);
    } else {
        std::vector<int> changed;
        for (int p = 0; p < count; ++p)
            if (p < static_cast<int>(o.checked.size()) && o.checked[p]) changed.push_back(p);
        ProgressSteps steps(progress, std::int64_t{1} << changed.size());
        run_combinations(base, changed, o.factor, result.lines, steps);
    }
    // The cases ran on copies: the data set takes the results of its own parameters.
    d = std::move(base);
    return result;
}

std::string failed_cases_text(const SensitivityResult& r) {
    std::string named;
    int failed = 0;
    for (const SensitivityLine& line : r.lines) {
        if (!line.failed) continue;
        if (failed < kNamedFailedCases) named += (failed > 0 ? ", '" : "'") + line.pattern + "'";
        ++failed;
    }
    if (failed == 0) return "";
    if (failed == 1) return "The case " + named + " has no values: its computation failed.";
    if (failed > kNamedFailedCases)
        named += " and " + std::to_string(failed - kNamedFailedCases) + " more";
    return "The cases " + named + " have no values: their computation failed.";
}

ResultTable sensitivity_table(const SensitivityResult& r) {
    const int g = r.num_gears;
    ResultTable t(kSensitivityTable, static_cast<int>(r.lines.size()) + 1, g + 4);
    CellRow heading = {"Parameters", "Y/R", "Biomass", "SSB"};
    for (int j = 1; j <= g; ++j) heading.emplace_back("Y/R G. " + std::to_string(j));
    t.put_row(0, std::move(heading));
    int row = 1;
    for (const SensitivityLine& line : r.lines) {
        CellRow cells = {"'" + line.pattern + "'"};
        cells.resize(g + 4);
        if (!line.failed) {
            cells[1] = Cell(line.yield, number_format(8, 2));
            cells[2] = Cell(line.biomass, number_format(8, 2));
            cells[3] = Cell(line.ssb, number_format(8, 2));
            for (int j = 0; j < g; ++j)
                cells[4 + j] = Cell(line.yield_gear.at(j), number_format(6, 2));
        }
        t.put_row(row++, std::move(cells));
    }
    return t;
}

ResultTable sensitivity_opening_table(int num_gears) {
    ResultTable t(kSensitivityTable, 1, num_gears + 4);
    CellRow heading = {"Parameters ", "Y/R        ", "Biomass    ", "SSB        "};
    for (int j = 1; j <= num_gears; ++j) heading.emplace_back("Y/R G.    " + std::to_string(j));
    t.put_row(0, std::move(heading));
    return t;
}

}  // namespace qel
