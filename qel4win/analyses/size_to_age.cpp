#include "analyses/size_to_age.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include "dataset/data_files.h"
#include "dataset/messages.h"
#include "dataset/number_format.h"
#include "vpa/qmath.h"
#include "vpa/validation.h"
#include "vpa/vpa.h"

namespace qel {

namespace {

// Ages that hold all but this part of the catch of the sizes hold all of it: the shares
// of a class sum to 1 up to rounding, and an age trimmed as empty held less than this.
constexpr double kWholeCatch = 1e-9;

// An age whose shares sum to less than this (a billionth of a class) lies beyond the last
// limit or before the first, which fall on a whole age up to rounding: it holds nothing,
// and an age line without catch cannot be analysed.
constexpr double kEmptyAgeShare = 1e-9;

struct Growth {
    long double Linf, k, t0;
    // Length at age t.
    long double length(long double t) const { return Linf * (1 - qexp(-k * (t - t0))); }
    // Age at length L.
    long double age(long double L) const { return t0 - qdiv(qln(1 - qdiv(L, Linf)), k); }
};

int whole_age(long double t) {
    const long double a = std::trunc(t);
    if (!(std::fabs(a) <= kMaxClasses)) throw ComputeError("age out of range");
    return static_cast<int>(a);
}

// Shares of the classes 0..shared−1 in the ages a0..a0+m−1.
Matrix share_matrix(const AssessmentData& d, const Growth& growth, int a0, int m, int shared) {
    Matrix s(d.num_classes, m);
    for (int a = 0; a < m; ++a) {
        const long double l1 = growth.length(a0 + a);
        const long double l2 = growth.length(a0 + a + 1);
        for (int i = 0; i < shared; ++i) {
            const long double lo = d.length_limit.at(i);
            const long double hi = d.length_limit.at(i + 1);
            if (lo > l2 || hi < l1) continue;
            store(s.at(i, a), qdiv(std::min(hi, l2) - std::max(lo, l1), hi - lo));
        }
    }
    return s;
}

long double age_share_sum(const Matrix& s, int a) {
    long double w = 0;
    for (int i = 0; i < s.rows(); ++i) w += s.at(i, a);
    return w;
}

// F accumulated over the time the stock spends beyond age a1 within the classes.
long double terminal_fishing(const AssessmentData& d, const Growth& growth, int a1) {
    const int n = d.num_classes;
    const long double l = growth.length(a1);
    int first = n;
    for (int i = 0; i <= n; ++i) {
        if (d.length_limit.at(i) >= l) {
            first = i;
            break;
        }
    }
    long double F1 = 0;
    if (first > 0) F1 = d.F.at(first - 1) * (growth.age(d.length_limit.at(first)) - a1);
    for (int u = first; u < n; ++u) F1 += static_cast<long double>(d.F.at(u)) * d.duration.at(u);
    return finite(F1, "terminal F");
}

}  // namespace

ConversionCheck check_size_to_age(const AssessmentData& d, const std::string& decimal_point) {
    if (!d.structure_exists) return {kNoDataStructure, kHelpDataSet};
    if (d.class_code != kSizeClasses) return {kSizeToAgeNeedsSizeClasses, kHelpDataSet};
    const Validation v = validate_data_set(d);
    if (v.code > 0) return {v.message, v.help_context, validation_detail(d, v, decimal_point)};
    AssessmentData copy = d;
    try {
        if (check_before_run(copy).linf_too_small)
            return {d.vpa_method == VpaMethod::cohort ? kLinfTooSmallCohort : kLinfTooSmallStandard,
                    0};
    } catch (const ArrayError&) {
        return {kNoDataStructure, kHelpDataSet};
    }
    return {};
}

AgeConversion convert_size_to_age(const AssessmentData& data) {
    const ConversionCheck check = check_size_to_age(data);
    if (!check.message.empty()) throw std::invalid_argument(check.message);
    AssessmentData d = data;
    run_vpa(d);

    const int n = d.num_classes;
    const bool plus = d.has_plus_class();
    const Growth growth{d.Linf, d.k, d.t0};
    AgeConversion c;
    c.title = d.title;
    c.num_gears = d.num_gears;
    c.plus_class = d.plus_class;
    c.Linf = d.Linf, c.k = d.k, c.t0 = d.t0, c.a = d.a, c.b = d.b;
    c.gear_factor = d.gear_factor;

    // Ages, and the shares of the classes in them. A plus class is not shared out: it
    // belongs to the last age, the one at its lower limit.
    const int shared = plus ? n - 1 : n;
    c.first_age = whole_age(growth.age(d.length_limit.at(0)));
    c.last_age = whole_age(growth.age(d.length_limit.at(plus ? n - 1 : n)));
    if (c.num_ages() < 1 || c.num_ages() > kMaxClasses) throw ComputeError("no ages");
    c.shares = share_matrix(d, growth, c.first_age, c.num_ages(), shared);
    // A limit on a whole age, up to rounding, can leave nothing to the age beyond the
    // last limit or before the first one; such an age is not written.
    bool trimmed = false;
    if (!plus && c.num_ages() > 1 && age_share_sum(c.shares, c.num_ages() - 1) < kEmptyAgeShare) {
        --c.last_age;
        trimmed = true;
    }
    if (c.num_ages() > 1 && age_share_sum(c.shares, 0) < kEmptyAgeShare) {
        ++c.first_age;
        trimmed = true;
    }
    if (trimmed) c.shares = share_matrix(d, growth, c.first_age, c.num_ages(), shared);
    const int m = c.num_ages();
    if (plus) c.shares.at(n - 1, m - 1) = 1;

    c.age_catch = Matrix(m, d.num_gears);
    c.age_M = Vector(m);
    c.age_maturity = Vector(m);
    std::vector<std::pair<int, double>> classes;  // of an age: the classes with a share
    for (int a = 0; a < m; ++a) {
        // An age without any share would have no catch and no values (0/0).
        const long double w = age_share_sum(c.shares, a);
        if (!(w > 0)) throw ComputeError("an age receives no class");
        long double M = 0, maturity = 0;
        classes.clear();
        for (int i = 0; i < n; ++i) {
            M += c.shares.at(i, a) * d.M.at(i);
            maturity += c.shares.at(i, a) * d.maturity.at(i);
            if (c.shares.at(i, a) != 0) classes.emplace_back(i, c.shares.at(i, a));
        }
        store(c.age_M.at(a), M / w);
        store(c.age_maturity.at(a), maturity / w);
        // A class without a share adds nothing (its catches are finite): an age sums the
        // few classes it shares, not all of them for every gear.
        for (int j = 0; j < d.num_gears; ++j) {
            long double C = 0;
            for (const auto& [i, share] : classes)
                C += static_cast<long double>(share) * d.frequency.at(i, j);
            store(c.age_catch.at(a, j), C);
        }
    }
    c.terminal_F = plus ? d.Fterm : terminal_fishing(d, growth, c.last_age);
    return c;
}

bool CatchInAges::whole() const {
    return !(sizes > 0) || ages >= sizes * (1 - kWholeCatch);
}

CatchInAges catch_in_ages(const AssessmentData& d, const AgeConversion& c) {
    CatchInAges sums;
    for (int i = 0; i < d.num_classes; ++i)
        for (int j = 0; j < d.num_gears; ++j) sums.sizes += d.frequency.at(i, j);
    for (int a = 0; a < c.age_catch.rows(); ++a)
        for (int j = 0; j < c.num_gears; ++j) sums.ages += c.age_catch.at(a, j);
    return sums;
}

std::string catch_in_ages_note(const AgeConversion& c, const CatchInAges& in_ages,
                               const std::string& decimal_point) {
    if (in_ages.whole()) return "";
    // A part left out never shows as 100.0 %.
    const long double percent =
        std::min(std::round(1000 * in_ages.ages / in_ages.sizes) / 10, 99.9L);
    const Growth growth{c.Linf, c.k, c.t0};
    const long double first_length = growth.length(c.first_age);
    return "The age classes hold " + localise(fixed_text(percent, 15, 1), decimal_point, "") +
           " % of the catch: the rest lies at lengths below " +
           localise(fixed_text(first_length, 15, 2), decimal_point, "") + ", where age " +
           std::to_string(c.first_age) + " begins";
}

std::string format_age_data_file(const AgeConversion& c) {
    const int m = c.num_ages();
    // lo_limit and class_int are written as the whole numbers they are.
    return c.title + kFileLineEnd + std::to_string(m) + " " + std::to_string(c.num_gears) + " " +
           std::to_string(kAgeClasses) + " " + std::to_string(c.first_age) + " 1 " +
           std::to_string(c.plus_class) + kFileLineEnd + catch_lines(c.age_catch, m, c.num_gears);
}

std::string format_age_parameter_file(const AgeConversion& c) {
    // No total catch: the gear values are the raising factors.
    // The growth and length-weight parameters are those typed for the size data, kept as
    // typed; so is the terminal F of a plus class. The terminal F computed from the
    // mortalities of the size classes takes the field's five decimals.
    const std::string Fterm_text = c.plus_class == kWithPlusClass
                                       ? file_field_text(c.terminal_F, 8, 5)
                                       : file_fixed_text(c.terminal_F, 8, 5);
    return format_parameter_text({c.Linf, c.k, c.t0, c.a, c.b, Fterm_text, "0", c.num_gears,
                                  c.num_ages(), c.gear_factor, c.age_maturity, c.age_M});
}

}  // namespace qel
