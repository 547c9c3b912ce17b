#include "vpa/vpa.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "vpa/qmath.h"

namespace qel {

namespace {

constexpr int kSimpsonPanels = 20;
// A margin below the largest exponent a long double can take (e^11356): beyond it the
// residual is certainly positive and is not evaluated.
constexpr long double kLargestExponent = 11000.0L;
constexpr int kMaxBracketDoublings = 20000;
constexpr int kMaxSolverSteps = 1000;
constexpr long double kDefaultStartF = 0.5L;
// The residual of an F so far above the root that it cannot be computed.
constexpr long double kOverflowingResidual = LDBL_MAX;
// Residuals at the two ends of a bracket that differ by less than this factor are of one
// order, and false position between them is of use.
constexpr long double kComparableResiduals = 1e6L;
// Largest tolerance, relative to the class's catch, that the secant may widen to.
constexpr long double kMaxWidenedTolerance = 1e-9L;

int last_class(const AssessmentData& d) {
    return d.num_classes - 1;
}

// Survivors entering a class that lasts dt, from its catch C under F and Z.
long double numbers_from_catch(long double C, long double Z, long double F, long double dt) {
    return qdiv(C * Z, F * (1.0L - qexp(-Z * dt)));
}

void set_gear_mortality(AssessmentData& d, int i) {
    const long double C = d.class_catch.at(i);
    for (int j = 0; j < d.num_gears; ++j) {
        // A class without catch has no fishing mortality by gear either.
        const long double share = C == 0 ? 0.0L : qdiv(d.raised_catch.at(i, j), C);
        store(d.F_gear.at(i, j), d.F.at(i) * share);
    }
}

void set_last_class(AssessmentData& d) {
    const int m = last_class(d);
    store(d.F.at(m), d.Fterm);
    store(d.Z.at(m), static_cast<long double>(d.M.at(m)) + d.F.at(m));
    set_gear_mortality(d, m);
    store(d.N.at(m),
          numbers_from_catch(d.class_catch.at(m), d.Z.at(m), d.F.at(m), d.duration.at(m)));
}

// Sums of the numbers of the classes m-2 down to m-h-3 (S1) and of the classes after
// each of them (S2): the "average" plus-class method takes the plus class's F from
// their ratio.
long double average_method_f(const AssessmentData& d) {
    const int m = last_class(d);
    long double s1 = 0, s2 = 0;
    // The lowest class summed; m - h - 3 leaves the range of an int for h near its ends.
    const long long lowest = static_cast<long long>(m) - d.younger_ages - 3;
    for (int i = m - 2; i >= lowest; --i) {
        s1 += d.N.at(i);
        s2 += d.N.at(i + 1);
    }
    return qln(qdiv(s1, s2)) - d.M.at(m - 1);
}

// "ignore": the plus class's numbers come from its catch with the mortality of the
// class before it, and its F from the ratio of the two numbers.
void ignore_method(AssessmentData& d) {
    const int m = last_class(d);
    store(d.N.at(m),
          numbers_from_catch(d.class_catch.at(m), d.Z.at(m - 1), d.F.at(m - 1), d.duration.at(m)));
    store(d.F.at(m), qln(qdiv(d.N.at(m - 1), d.N.at(m))) - d.M.at(m));
    store(d.Z.at(m), static_cast<long double>(d.F.at(m)) + d.M.at(m));
    set_gear_mortality(d, m);
}

// "average", shared part: the two last classes take the F of the younger classes.
void average_method_mortality(AssessmentData& d) {
    const int m = last_class(d);
    const long double f = average_method_f(d);
    store(d.F.at(m - 1), f);
    store(d.F.at(m), f);
    store(d.Z.at(m - 1), f + d.M.at(m - 1));
    store(d.Z.at(m), f + d.M.at(m));
}

long double pope_numbers(const AssessmentData& d, int i) {
    const long double m_dt = static_cast<long double>(d.M.at(i)) * d.duration.at(i);
    return d.N.at(i + 1) * qexp(m_dt) + d.class_catch.at(i) * qexp(m_dt / 2);
}

std::string counts_text(int n, int g) {
    return std::to_string(n) + " classes and " + std::to_string(g) + " gears";
}

}  // namespace

void check_inputs(const AssessmentData& d) {
    const int n = d.num_classes;
    if (!catch_fits_counts(d) || !parameters_fit_counts(d))
        throw ComputeError("the catch table or the class and gear values were not made for " +
                           counts_text(n, d.num_gears));
    if (d.plus_class != kWithPlusClass) return;
    if (d.plus_method == kPlusIgnore && n < 2)
        throw ComputeError("the \"ignore\" method for the plus class needs at least 2 classes");
    if (d.plus_method != kPlusAverage) return;
    // "average" sums the h + 2 classes from m - 2 down to m - h - 3 (m the last class, h
    // the younger ages) and reads the class before the plus class. Without a class to sum
    // there is no ratio to take the plus class's F from.
    const std::string younger = std::to_string(d.younger_ages) + " younger ages";
    if (d.younger_ages + 2LL <= 0)
        throw ComputeError("the \"average\" method for the plus class with " + younger +
                           " sums no classes");
    const long long needed = std::max(2LL, d.younger_ages + 4LL);
    if (n < needed)
        throw ComputeError("the \"average\" method for the plus class with " + younger +
                           " needs at least " + std::to_string(needed) + " classes");
}

PreRunCheck check_before_run(AssessmentData& d) {
    check_inputs(d);
    PreRunCheck check;
    fill_class_limits(d);
    const int n = d.num_classes;
    if (d.class_code == kAgeClasses) check.t0_above_first_age = d.t0 > d.age_limit.at(0);
    if (d.class_code == kSizeClasses) {
        long double x = 0;
        if (d.plus_class == kNoPlusClass) x = d.length_limit.at(n);
        if (d.plus_class == kWithPlusClass) {
            x = d.length_limit.at(n - 1);
            store(d.length_limit.at(n), d.Linf);
        }
        check.linf_too_small = d.Linf <= x;
    }
    return check;
}

long double catch_residual(long double dt, long double C, long double N_next, long double M,
                           long double F) {
    // F/Z·(e^(Z·dt) − 1) written as F·dt·(e^x − 1)/x with x = Z·dt: the same value,
    // without 0/0 when Z = 0.
    const long double x = (M + F) * dt;
    if (x > kLargestExponent) throw ComputeError("catch equation overflows");
    const long double growth = x == 0 ? 1.0L : std::expm1(x) / x;
    return finite(N_next * F * dt * growth - C, "catch equation");
}

namespace {

// The catch equation of one class, with the arguments that the solver holds fixed.
struct CatchEquation {
    double dt, C, N_next, M;

    // The residual at F, with F passed as a double like the other four arguments.
    long double at(long double F) const {
        return catch_residual(dt, C, N_next, M, static_cast<double>(F));
    }
};

// The secant iteration; nothing when it gives no usable F (see solve_class_f).
std::optional<ClassF> secant_class_f(const CatchEquation& eq, long double tolerance,
                                     long double start) {
    if (!std::isfinite(start) || start == 0) return std::nullopt;  // no second point
    long double eps = std::fabs(tolerance);
    std::optional<long double> widened;
    try {
        for (;;) {
            long double x_prev = start;
            long double x = start + start / 10;
            long double f_prev = eq.at(x_prev);
            for (int step = 0; step < kSecantSteps; ++step) {
                const long double f = eq.at(x);
                if (eps >= std::fabs(f_prev - f)) {
                    // A root of a positive catch lies at a positive F. Far above the root
                    // the steps become too short to change F at all, and the residual
                    // stays what it was: an F whose catch is off by more than the catch
                    // itself is a stalled iteration, not a root.
                    if (!(x > 0) || !std::isfinite(x) || std::fabs(f) > eq.C) return std::nullopt;
                    return ClassF{x, widened};
                }
                const long double x_new = x - (x - x_prev) * f / (f - f_prev);
                x_prev = x;
                f_prev = f;
                x = x_new;
            }
            eps *= 10;
            // The wider tolerance is for the rounding of residuals near the root; one
            // that reaches a noticeable part of the catch means that the iteration is not
            // getting there (a start far above the root, where every step is short).
            if (!(eps > 0 && eps <= kMaxWidenedTolerance * eq.C)) return std::nullopt;
            widened = eps;
        }
    } catch (const ComputeError&) {
        // A step to an F at which the residual overflows or is not a number.
    }
    return std::nullopt;
}

// The root bracketed between 0 (residual −C) and a point where the residual is not
// negative, then narrowed until the residual is within `tolerance`·C of zero. The residual
// grows with F, from −C at 0 to beyond any number, so every point where it overflows or is
// positive lies above the root.
long double bracketed_class_f(const CatchEquation& eq, long double tolerance, long double start) {
    const long double C = eq.C;
    const auto residual = [&](long double F) {
        if ((eq.M + F) * eq.dt > kLargestExponent) return kOverflowingResidual;
        try {
            return catch_residual(eq.dt, C, eq.N_next, eq.M, F);
        } catch (const ComputeError&) {
            return kOverflowingResidual;  // far above the root
        }
    };
    // A fallback finds the root itself, whatever the precision asks of the secant.
    const long double tol = std::min(std::fabs(tolerance), kDefaultVpaPrecision);

    // Bracket the root: residual(lo) < 0 <= residual(hi).
    long double lo = 0, f_lo = -C;
    long double hi = std::isfinite(start) && start > 0 ? start : kDefaultStartF;
    // No higher than the largest F whose exponent can be taken: above it lies nothing to
    // narrow down (from a start of 1e308, halving alone would take a thousand steps).
    const long double highest = kLargestExponent / eq.dt - eq.M;
    if (highest > 0 && hi > highest) hi = highest;
    long double f_hi = residual(hi);
    for (int doublings = 0; f_hi < 0; ++doublings) {
        if (doublings == kMaxBracketDoublings) throw ComputeError("the catch equation has no root");
        lo = hi, f_lo = f_hi;
        hi *= 2;
        f_hi = residual(hi);
    }
    if (f_hi == 0) return hi;

    // Narrow it by false position, halving the value kept at a retained end (Illinois).
    // False position only moves well where the two residuals are of one order: far above
    // the root the residual is astronomically large (e^1000·C from a start of F = 1000),
    // and there the bracket is bisected until they are.
    int retained = 0;  // -1 low end kept twice in a row, +1 high end
    for (int step = 0; step < kMaxSolverSteps; ++step) {
        const bool comparable =
            f_hi <= kComparableResiduals * -f_lo && -f_lo <= kComparableResiduals * f_hi;
        long double x = lo + (hi - lo) / 2;
        if (comparable) {
            const long double interpolated = (lo * f_hi - hi * f_lo) / (f_hi - f_lo);
            if (interpolated > lo && interpolated < hi) x = interpolated;
        }
        if (!(x > lo && x < hi)) break;  // lo and hi are neighbours
        const long double f = residual(x);
        if (std::fabs(f) <= tol * C) return x;
        if (f < 0) {
            lo = x, f_lo = f;
            if (comparable && retained == 1) f_hi /= 2;
            retained = comparable ? 1 : 0;
        } else {
            hi = x, f_hi = f;
            if (comparable && retained == -1) f_lo /= 2;
            retained = comparable ? -1 : 0;
        }
        if (hi - lo <= tol * hi) break;
        if (step + 1 == kMaxSolverSteps) throw ComputeError("the catch equation's root not found");
    }
    return std::fabs(f_lo) < std::fabs(f_hi) ? lo : hi;
}

}  // namespace

ClassF solve_class_f(const AssessmentData& d, int i, long double tolerance, long double start) {
    const CatchEquation eq{d.duration.at(i), d.class_catch.at(i), d.N.at(i + 1), d.M.at(i)};
    if (eq.C == 0) return {};
    if (!(eq.C > 0) || !(eq.N_next > 0) || !(eq.dt > 0))
        throw ComputeError("the catch equation has no root");
    if (const auto secant = secant_class_f(eq, tolerance, start)) return *secant;
    return {bracketed_class_f(eq, tolerance, start), std::nullopt};
}

void compute_class_limits(AssessmentData& d) {
    const int n = d.num_classes;
    fill_class_limits(d);
    int last_converted = -1;
    if (d.plus_class == kNoPlusClass) last_converted = n;
    if (d.plus_class == kWithPlusClass) last_converted = n - 1;
    for (int i = 0; i <= last_converted; ++i) {
        if (d.class_code == kAgeClasses) {
            const long double L = d.Linf * (1.0L - qexp(-d.k * (d.age_limit.at(i) - d.t0)));
            store(d.length_limit.at(i), L);
            store(d.weight_limit.at(i), L >= 0 ? d.a * qpow(L, d.b) : -d.a * qpow(-L, d.b));
        } else if (d.class_code == kSizeClasses) {
            const long double L = d.length_limit.at(i);
            store(d.age_limit.at(i), d.t0 - qdiv(qln(1.0L - qdiv(L, d.Linf)), d.k));
            store(d.weight_limit.at(i), d.a * qpow(L, d.b));
        }
    }
    if (d.plus_class == kWithPlusClass) {
        store(d.length_limit.at(n), d.Linf);
        store(d.age_limit.at(n), kPlusClassUpperAge);
        store(d.weight_limit.at(n), d.a * qpow(d.Linf, d.b));
    }
    for (int i = 0; i < n; ++i) {
        store(d.duration.at(i),
              static_cast<long double>(d.age_limit.at(i + 1)) - d.age_limit.at(i));
        long double C = 0;
        for (int j = 0; j < d.num_gears; ++j) {
            store(d.raised_catch.at(i, j),
                  static_cast<long double>(d.frequency.at(i, j)) * d.gear_factor.at(j));
            C += d.raised_catch.at(i, j);
        }
        store(d.class_catch.at(i), C);
    }
}

PassReport standard_vpa(AssessmentData& d) {
    const int m = last_class(d);
    PassReport report;
    set_last_class(d);
    for (int i = m - 1; i >= 0; --i) {
        const ClassF solved = solve_class_f(d, i, d.vpa_precision, d.F.at(i + 1));
        if (solved.widened_tolerance) report.widened_precision = solved.widened_tolerance;
        store(d.F.at(i), solved.F);
        store(d.Z.at(i), static_cast<long double>(d.M.at(i)) + d.F.at(i));
        store(d.N.at(i),
              d.N.at(i + 1) * qexp(static_cast<long double>(d.Z.at(i)) * d.duration.at(i)));
        set_gear_mortality(d, i);
    }
    if (d.plus_class != kWithPlusClass) return report;
    if (d.plus_method == kPlusIgnore) ignore_method(d);
    if (d.plus_method == kPlusAverage) {
        average_method_mortality(d);
        for (int i : {m - 1, m}) {
            store(d.N.at(i),
                  numbers_from_catch(d.class_catch.at(i), d.Z.at(i), d.F.at(i), d.duration.at(i)));
            set_gear_mortality(d, i);
        }
    }
    return report;
}

void pope_cohort_analysis(AssessmentData& d) {
    const int m = last_class(d);
    set_last_class(d);
    for (int i = m - 1; i >= 0; --i) {
        store(d.N.at(i), pope_numbers(d, i));
        store(d.F.at(i), qdiv(qln(qdiv(d.N.at(i), d.N.at(i + 1))), d.duration.at(i)) - d.M.at(i));
        store(d.Z.at(i), static_cast<long double>(d.F.at(i)) + d.M.at(i));
        set_gear_mortality(d, i);
    }
    if (d.plus_class != kWithPlusClass) return;
    if (d.plus_method == kPlusIgnore) ignore_method(d);
    if (d.plus_method == kPlusAverage) {
        average_method_mortality(d);
        store(d.N.at(m - 1), pope_numbers(d, m - 1));
        set_gear_mortality(d, m - 1);
        set_gear_mortality(d, m);
    }
}

long double class_survival(const AssessmentData& d, int i) {
    return qexp(-static_cast<long double>(d.Z.at(i)) * d.duration.at(i));
}

long double mean_class_weight(const AssessmentData& d, int i) {
    return mean_class_weight(d, i, class_survival(d, i));
}

long double mean_class_weight(const AssessmentData& d, int i, long double survival) {
    const long double Z = d.Z.at(i);
    // Survival fraction since the lower limit: from 1 down to e^(−Z·dt).
    const long double x0 = 1.0L;
    const long double x1 = survival;
    const long double h = (x1 - x0) / kSimpsonPanels;
    // The weight at the fraction x is a·Linf^b·(1 − e^(−k·(t_lo − t0))·x^(k/Z))^b, signed,
    // x^(k/Z) being e^(−k·t) for the time t since the lower limit t_lo. Whatever does not
    // depend on x is computed once, in the order of the first node that needs it, so that
    // a computing error is the one the node would raise.
    long double k_over_z = 0;
    long double upper_power = 0;  // x1^(k/Z)
    if (x1 >= LDBL_MIN) {
        k_over_z = qdiv(d.k, Z);
        upper_power = qpow(x1, k_over_z);
    } else {
        // From a Z·dt of about 11,350 on, e^(−Z·dt) falls below the normal range of a long
        // double and soon reads 0, whose power would give the length at Linf; the upper
        // limit's length is that of e^(−k·dt).
        upper_power = qexp(-d.k * d.duration.at(i));
    }
    const long double growth = qexp(-d.k * (d.age_limit.at(i) - d.t0));
    const Power weight_power(d.b);
    const auto relative_weight = [&](long double x_power) {
        const long double c = 1.0L - growth * x_power;
        return c >= 0 ? weight_power(c) : -weight_power(-c);
    };
    const long double at_upper_limit = relative_weight(upper_power);
    if (x1 < LDBL_MIN) k_over_z = qdiv(d.k, Z);
    const Power survival_power(k_over_z);
    // At x0 = 1 the power is 1 whatever k/Z: ln 1 is 0 and e^0 is 1, exactly.
    long double s = relative_weight(1.0L) + at_upper_limit;
    for (int j = 1; j < kSimpsonPanels; ++j)
        s += (j % 2 ? 4 : 2) * relative_weight(survival_power(x0 + j * h));
    return qdiv(qpow(d.Linf, d.b) * s * d.a * h, 3 * (x1 - x0));
}

void compute_class_means(AssessmentData& d) {
    for (int i = 0; i < d.num_classes; ++i) {
        const long double Z = d.Z.at(i);
        const long double t_lo = d.age_limit.at(i);
        const long double t_hi = d.age_limit.at(i + 1);
        // Survivors relative to those entering the class: 1 at t_lo, e1 at t_hi.
        const long double e1 = qexp(-Z * (t_hi - t_lo));
        const long double D = e1 - 1.0L;
        const long double zk = qdiv(Z, Z + d.k);
        const long double A = 1.0L - zk * qexp(-d.k * (t_lo - d.t0));
        const long double B = e1 * (1.0L - zk * qexp(-d.k * (t_hi - d.t0)));
        store(d.mean_length.at(i), d.Linf * qdiv(B - A, D));
        const long double inv_z = qdiv(1.0L, Z);
        store(d.mean_age.at(i), qdiv(e1 * (t_hi + inv_z) - (t_lo + inv_z), D));
        store(d.mean_weight.at(i), t_hi > t_lo ? mean_class_weight(d, i) : d.weight_limit.at(i));
    }
}

PassReport vpa_pass(AssessmentData& d) {
    check_inputs(d);
    compute_class_limits(d);
    PassReport report;
    if (d.vpa_method == VpaMethod::cohort)
        pope_cohort_analysis(d);
    else
        report = standard_vpa(d);
    compute_class_means(d);
    return report;
}

VpaOutcome run_vpa(AssessmentData& d) {
    VpaOutcome outcome;
    // The status panel keeps the last tolerance written to it.
    const auto note = [&](const PassReport& pass) {
        if (pass.widened_precision) outcome.widened_precision = pass.widened_precision;
    };
    if (d.convert_mode == kConvertNumber) {
        d.total_catch = 0;
        note(vpa_pass(d));
    } else if (d.convert_mode == kConvertWeight) {
        // Raised catch in weight with the mean weights of the last pass.
        const auto catch_weight = [&] {
            long double w = 0;
            for (int i = 0; i < d.num_classes; ++i)
                for (int j = 0; j < d.num_gears; ++j)
                    w += static_cast<long double>(d.frequency.at(i, j)) * d.gear_factor.at(j) *
                         d.mean_weight.at(i);
            return w;
        };
        d.gear_factor.fill(1.0);
        note(vpa_pass(d));
        const long double T = d.total_catch;
        long double prev = T;
        long double W = 0;
        for (int pass = 0; pass < kMaxWeightPasses; ++pass) {
            for (int j = 0; j < d.num_gears; ++j) {
                long double w_j = 0;
                for (int i = 0; i < d.num_classes; ++i)
                    w_j += static_cast<long double>(d.frequency.at(i, j)) * d.mean_weight.at(i);
                store(d.gear_factor.at(j), qdiv(T * d.gear_percent.at(j), 100 * w_j));
            }
            note(vpa_pass(d));
            W = finite(catch_weight(), "catch in weight");
            if (std::fabs(prev - W) <= kWeightTolerance * prev) break;
            prev = W;
        }
        const long double e = qdiv(std::fabs(W - T), T);
        if (!(e <= kWeightTolerance)) outcome.relative_error = e;
    }
    return outcome;
}

}  // namespace qel
