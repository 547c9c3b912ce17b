#include "vpa/vpa.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "testing/fixtures.h"
#include "vpa/global_statistics.h"
#include "vpa/qmath.h"

namespace qel {
namespace {

using test::load_fixture;

constexpr VpaMethod kBothMethods[] = {VpaMethod::standard, VpaMethod::cohort};

const char* name_of(VpaMethod m) {
    return m == VpaMethod::standard ? "standard" : "cohort";
}

AssessmentData run(const std::string& fixture, VpaMethod method,
                   PlusMethod plus_method = kPlusTraditional, int younger_ages = 0) {
    AssessmentData d = load_fixture(fixture);
    d.vpa_method = method;
    d.plus_method = plus_method;
    d.younger_ages = younger_ages;
    run_vpa(d);
    return d;
}

void expect_vector(const Vector& v, std::initializer_list<long double> expected, double tolerance,
                   const std::string& what) {
    int i = 0;
    for (long double e : expected) {
        EXPECT_NEAR(v.at(i), e, tolerance) << what << "[" << i << "]";
        ++i;
    }
}

// With M = 0 the catch equation and Pope's approximation agree exactly: every class's
// survivors are those of the next class plus its catch, and a plus class keeps its catch.
TEST(Vpa, FixtureAAgeClassesWithPlusClass) {
    for (VpaMethod method : kBothMethods) {
        const AssessmentData d = run("fixture_a", method);
        const std::string m = name_of(method);
        expect_vector(d.N, {700, 400, 200, 100}, 1e-9, m + " N");
        expect_vector(d.F, {std::log(1.75L), std::log(2.0L), std::log(2.0L), 0.5L}, 1e-12,
                      m + " F");
        EXPECT_NEAR(d.F_gear.at(0, 0), 0.373077, 1e-6) << m;
        EXPECT_NEAR(d.F_gear.at(1, 0), 0.519860, 1e-6) << m;
        EXPECT_NEAR(d.F_gear.at(2, 0), 0.415888, 1e-6) << m;
        EXPECT_NEAR(d.F_gear.at(3, 0), 0.35, 1e-12) << m;
        EXPECT_EQ(d.age_limit.at(4), 1e12);
        EXPECT_EQ(d.length_limit.at(4), 100);
        EXPECT_NEAR(d.weight_limit.at(4), 10000, 1e-9);
    }
}

TEST(Vpa, FixtureBSizeClassesLimitsMeansAndNumbers) {
    for (VpaMethod method : kBothMethods) {
        const AssessmentData d = run("fixture_b", method);
        const std::string m = name_of(method);
        expect_vector(d.age_limit, {0.446287, 1.021651, 1.832581, 3.218876}, 1e-6, m + " t");
        expect_vector(d.weight_limit, {80, 640, 2160, 5120}, 1e-9, m + " W");
        expect_vector(d.duration, {2 * std::log(4.0L / 3), 2 * std::log(1.5L), 2 * std::log(2.0L)},
                      1e-12, m + " dt");
        expect_vector(d.N, {700, 400, 200}, 1e-9, m + " N");
        expect_vector(d.F, {0.972629, 0.854756, 0.5}, 1e-6, m + " F");
        expect_vector(d.mean_length, {29.549745, 49.525620, 70}, 1e-6, m + " mean length");
        expect_vector(d.mean_age, {0.707276, 1.380646, 2.446287}, 1e-6, m + " mean age");
        expect_vector(d.mean_weight, {287.568775, 1264.081390, 3500}, 1e-6, m + " mean weight");
    }
}

TEST(Vpa, FixtureCRegression) {
    const AssessmentData s = run("fixture_c", VpaMethod::standard);
    expect_vector(s.N, {3995.835779, 2372.984903, 1225.662506, 556.201482}, 1e-6, "standard N");
    expect_vector(s.F, {0.321104, 0.460667, 0.590106, 0.5}, 1e-6, "standard F");
    const AssessmentData p = run("fixture_c", VpaMethod::cohort);
    expect_vector(p.N, {4022.883776, 2388.821246, 1231.931483, 556.201482}, 1e-6, "Pope N");
    expect_vector(p.F, {0.321199, 0.462217, 0.595208, 0.5}, 1e-6, "Pope F");

    AssessmentData plus = load_fixture("fixture_c");
    plus.plus_class = kWithPlusClass;
    run_vpa(plus);
    expect_vector(plus.N, {3484.530043, 1955.203748, 885.155389, 280}, 1e-6, "plus class N");
}

TEST(Vpa, PlusClassMethods) {
    // Fixture A, M = 0. "ignore": N of the plus class from its catch under the F of the
    // class before (M = 0: N = C = 100), F = ln(200/100). "average" with no younger
    // ages: F = ln((N1 + N0)/(N2 + N1)) = ln(1100/600) for the two last classes.
    for (VpaMethod method : kBothMethods) {
        const std::string m = name_of(method);
        const AssessmentData ignore = run("fixture_a", method, kPlusIgnore);
        expect_vector(ignore.N, {700, 400, 200, 100}, 1e-9, m + " ignore N");
        EXPECT_NEAR(ignore.F.at(3), std::log(2.0L), 1e-12) << m;
        EXPECT_NEAR(ignore.F_gear.at(3, 1), std::log(2.0L) * 0.3, 1e-12) << m;

        const AssessmentData average = run("fixture_a", method, kPlusAverage, 0);
        const long double f = std::log(11.0L / 6);
        EXPECT_NEAR(average.F.at(2), f, 1e-12) << m;
        EXPECT_NEAR(average.F.at(3), f, 1e-12) << m;
        EXPECT_NEAR(average.Z.at(3), f, 1e-12) << m;
        EXPECT_NEAR(average.F.at(1), std::log(2.0L), 1e-12) << m;  // younger classes kept
        // Standard: N2 from the catch equation, 100 / (1 - 6/11); Pope: N3 + C2.
        EXPECT_NEAR(average.N.at(2), method == VpaMethod::standard ? 220 : 200, 1e-9) << m;
        EXPECT_NEAR(average.N.at(3), 100, 1e-9) << m;

        AssessmentData too_few = load_fixture("fixture_a");
        too_few.vpa_method = method;
        too_few.plus_method = kPlusAverage;
        too_few.younger_ages = 3;  // needs 7 classes
        EXPECT_THROW(run_vpa(too_few), ComputeError) << m;
    }
}

// "average" sums h + 2 classes below the class before the plus class, h the younger ages:
// one for h = -1, none from h = -2 on, which leaves no ratio to take the F from. Every int
// is a number of younger ages that the run either takes or refuses as a computing error.
TEST(Vpa, AverageMethodTakesAnyNumberOfYoungerAges) {
    constexpr int kLowest = std::numeric_limits<int>::min();
    constexpr int kHighest = std::numeric_limits<int>::max();
    for (VpaMethod method : kBothMethods) {
        const std::string m = name_of(method);
        // Fixture A, M = 0: F = ln(N1 / N2) = ln(400 / 200).
        const AssessmentData one = run("fixture_a", method, kPlusAverage, -1);
        EXPECT_NEAR(one.F.at(3), std::log(2.0L), 1e-12) << m;
        for (int h : {-2, -1000, kLowest + 1, kLowest, 4, kHighest - 3, kHighest}) {
            AssessmentData d = load_fixture("fixture_a");
            d.vpa_method = method;
            d.plus_method = kPlusAverage;
            d.younger_ages = h;
            try {
                run_vpa(d);
                ADD_FAILURE() << m << " " << h << ": no error";
            } catch (const ComputeError& e) {
                EXPECT_NE(std::string(e.what()).find(std::to_string(h) + " younger ages"),
                          std::string::npos)
                    << m << " " << h << ": " << e.what();
            }
        }
    }
}

// What the data can get wrong is a computing error, not an index outside an array.
TEST(Vpa, DataThatDoesNotFitItsCountsIsAComputingError) {
    struct Case {
        const char* what;
        std::function<void(AssessmentData&)> change;
    };
    const Case cases[] = {
        {"a class more than the arrays", [](AssessmentData& d) { d.num_classes = 5; }},
        {"a gear more than the arrays", [](AssessmentData& d) { d.num_gears = 3; }},
        {"one class with ignore",
         [](AssessmentData& d) {
             d.num_classes = 1;
             create_data_structure(d);
             d.plus_method = kPlusIgnore;
         }},
        {"average with a class too few",
         [](AssessmentData& d) {
             d.plus_method = kPlusAverage;
             d.younger_ages = 1;
         }},
    };
    for (const auto& c : cases) {
        AssessmentData d = load_fixture("fixture_a");  // plus class
        c.change(d);
        EXPECT_THROW(check_before_run(d), ComputeError) << c.what;
        EXPECT_THROW(run_vpa(d), ComputeError) << c.what;
    }
}

TEST(Vpa, CatchEquationHoldsAtEverySolvedF) {
    for (const char* fixture : {"fixture_c", "hake"}) {
        const AssessmentData d = run(fixture, VpaMethod::standard);
        for (int i = 0; i + 1 < d.num_classes; ++i) {
            const long double Z = static_cast<long double>(d.M[i]) + d.F[i];
            const long double predicted =
                d.N[i + 1] * (d.F[i] / Z) * (std::exp(Z * d.duration[i]) - 1);
            EXPECT_NEAR(predicted / d.class_catch[i], 1.0, 1e-11) << fixture << " class " << i;
            EXPECT_NEAR(catch_residual(d.duration[i], d.class_catch[i], d.N[i + 1], d.M[i], d.F[i]),
                        0, 1e-9 * d.class_catch[i]);
        }
    }
}

// The solver reaches the root from any start, in particular from F = 0, where a
// secant started at x0 and 1.1·x0 cannot move, and from far above it.
TEST(SolveClassF, ReachesTheRootFromAnyStartAndAtAnyCatch) {
    AssessmentData d = run("fixture_c", VpaMethod::standard);
    for (long double start : {0.0L, 1e-9L, 0.5L, 40.0L, -3.0L, static_cast<long double>(NAN)}) {
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(solve_class_f(d, i, 1e-12L, start).F, d.F[i], 1e-12) << start << " " << i;
    }
    for (double scale : {1e-6, 1e6, 1e12}) {
        d.class_catch[0] = 1000 * scale;
        const long double F = solve_class_f(d, 0, 1e-12L, 0.3L).F;
        EXPECT_NEAR(
            catch_residual(d.duration[0], d.class_catch[0], d.N[1], d.M[0], F) / d.class_catch[0],
            0, 1e-11)
            << scale;
    }
    // No survivors after the class but a catch in it: no F can explain it.
    d.class_catch[0] = 1000;
    d.N[1] = 0;
    EXPECT_THROW(solve_class_f(d, 0, 1e-12L, 0.3L), ComputeError);
    // A coarse precision still gives an F that is close.
    d.N[1] = 2372.984903;
    EXPECT_NEAR(solve_class_f(d, 0, 1e-3L, 0.3L).F, 0.321104, 1e-3);
}

// The standard VPA written out again, class by class from the last, each class's F from
// the catch equation N·(F/Z)·(e^(Z·dt) − 1) = C by the secant iteration: start at the
// next class's F and 1.1 times it, stop as soon as two successive residuals differ by at
// most the precision, and start again with a tenfold precision after 50 steps. The
// residual takes its arguments as doubles. The plus class, if any, is traditional.
struct SecantVpa {
    std::vector<long double> N, F;
    long double widened = 0;  // the precision last widened to, 0 when never
};

SecantVpa secant_vpa(const AssessmentData& limits, long double precision) {
    const int n = limits.num_classes;
    SecantVpa r;
    r.N.assign(n, 0);
    r.F.assign(n, 0);
    const auto residual = [](double dt, double C, double N, double M, double F) {
        const long double Z = static_cast<long double>(M) + F;
        return N * (F / Z) * (std::exp(Z * dt) - 1) - C;
    };
    const int m = n - 1;
    const long double Zm = static_cast<long double>(limits.M[m]) + limits.Fterm;
    r.F[m] = static_cast<double>(limits.Fterm);
    r.N[m] = static_cast<double>(limits.class_catch[m] * Zm /
                                 (r.F[m] * (1 - std::exp(-Zm * limits.duration[m]))));
    for (int i = m - 1; i >= 0; --i) {
        const double dt = limits.duration[i], C = limits.class_catch[i], M = limits.M[i];
        const double N_next = r.N[i + 1];
        const long double x0 = r.F[i + 1];
        long double eps = precision;
        long double F = 0;
        for (bool found = false; !found; eps *= 10) {
            if (eps != precision) r.widened = eps;
            long double x_prev = x0, x = x0 + x0 / 10;
            long double f_prev = residual(dt, C, N_next, M, static_cast<double>(x_prev));
            for (int step = 0; step < 50 && !found; ++step) {
                const long double f = residual(dt, C, N_next, M, static_cast<double>(x));
                if (eps >= std::fabs(f_prev - f)) {
                    F = x;
                    found = true;
                } else {
                    const long double next = x - (x - x_prev) * f / (f - f_prev);
                    x_prev = x, f_prev = f, x = next;
                }
            }
        }
        r.F[i] = static_cast<double>(F);
        r.N[i] = static_cast<double>(N_next * std::exp((M + r.F[i]) * dt));
    }
    return r;
}

// Every setting of the options dialog, 1 down to 1e-20: the precision is the solver's
// stopping rule, so coarse settings stop early, as the iteration above does.
TEST(Vpa, EveryPrecisionSettingGivesTheSecantIterationsNumbers) {
    struct Case {
        const char* fixture;
        long double Fterm;  // 0: the fixture's
    };
    // With a terminal F of 29 the secant needs more than 50 steps down to the F of the
    // class before: the precision is widened.
    const Case cases[] = {{"hake", 0}, {"hake_age", 0}, {"eight_ages", 0}, {"fixture_c", 29}};
    for (const Case& c : cases) {
        const char* fixture = c.fixture;
        const auto load = [&] {
            AssessmentData d = load_fixture(fixture);
            if (c.Fterm) d.Fterm = c.Fterm;
            return d;
        };
        AssessmentData limits = load();
        compute_class_limits(limits);
        bool any_widened = false;
        long double precision = 1;
        for (int setting = 0; setting <= 20; ++setting, precision /= 10) {
            AssessmentData d = load();
            d.vpa_precision = precision;
            const VpaOutcome outcome = run_vpa(d);
            const SecantVpa expected = secant_vpa(limits, precision);
            const std::string context = std::string(fixture) + " 1e-" + std::to_string(setting);
            for (int i = 0; i < d.num_classes; ++i) {
                EXPECT_NEAR(d.N[i] / expected.N[i], 1, 1e-9) << context << " N " << i;
                EXPECT_NEAR(d.F[i] / expected.F[i], 1, 1e-9) << context << " F " << i;
            }
            EXPECT_EQ(outcome.widened_precision.value_or(0), expected.widened) << context;
            any_widened = any_widened || expected.widened != 0;
        }
        EXPECT_EQ(any_widened, c.Fterm == 29) << fixture;
        // The precision makes a difference: 1 stops visibly short of 1e-12.
        AssessmentData coarse = load(), fine = load();
        coarse.vpa_precision = 1;
        run_vpa(coarse);
        run_vpa(fine);
        EXPECT_GT(std::fabs(coarse.N[0] / fine.N[0] - 1), 1e-8) << fixture;
    }
}

// Far above the root every secant step is short, and a precision widened until the
// iteration stops would accept an F whose catch is thousands of times the one observed:
// there the root is found by bracketing, and no widening is reported.
// A terminal F far above the others: the secant from it fails or stalls (from F = 1000
// its steps are too short to move F at all, with a residual of e^1000 times the catch),
// and the class before the last is solved by bracketing, which bisects where the
// residual is astronomically large. Every class's catch equation then holds.
TEST(Vpa, WhereTheSecantDoesNotGetThereTheRootIsBracketed) {
    for (const char* fixture : {"fixture_c", "hake"}) {
        for (long double Fterm : {40.0L, 200.0L, 1000.0L, 1e6L, 1e200L, 1.7e308L}) {
            for (long double precision : {1.0L, 1e-12L, 1e-20L}) {
                AssessmentData d = load_fixture(fixture);
                d.Fterm = Fterm;
                d.vpa_precision = precision;
                const VpaOutcome outcome = run_vpa(d);
                const std::string where =
                    std::string(fixture) + " Fterm " + std::to_string(static_cast<double>(Fterm)) +
                    " precision " + std::to_string(static_cast<double>(precision));
                EXPECT_FALSE(outcome.widened_precision) << where;
                // The others start from a sound F, and a coarse precision stops them
                // early as it should.
                const int first = precision < 1e-6L ? 0 : d.num_classes - 2;
                for (int i = first; i + 1 < d.num_classes; ++i)
                    EXPECT_NEAR(catch_residual(d.duration[i], d.class_catch[i], d.N[i + 1], d.M[i],
                                               d.F[i]) /
                                    d.class_catch[i],
                                0, 1e-11)
                        << where << " class " << i;
            }
        }
    }
}

TEST(Vpa, ClassWithoutCatchGetsNoFishing) {
    for (VpaMethod method : kBothMethods) {
        AssessmentData d = load_fixture("fixture_c");
        d.vpa_method = method;
        d.frequency.at(1, 0) = 0;
        run_vpa(d);
        EXPECT_NEAR(d.F[1], 0, 1e-15) << name_of(method);
        EXPECT_EQ(d.F_gear.at(1, 0), 0);
        EXPECT_NEAR(d.N[1], d.N[2] * std::exp(0.2L), 1e-9);
        GlobalStatistics s;
        EXPECT_NO_THROW(compute_global_statistics(d, s));
    }
}

TEST(Vpa, ComputingErrorsInsteadOfInvalidNumbers) {
    // Size classes reaching Linf without a plus class: no age at the last limit.
    AssessmentData beyond = load_fixture("fixture_b");
    beyond.Linf = 75;
    EXPECT_TRUE(check_before_run(beyond).linf_too_small);
    EXPECT_THROW(run_vpa(beyond), ComputeError);
    // A new data set with every parameter still 0.
    AssessmentData zeros;
    zeros.num_classes = 3, zeros.num_gears = 1, zeros.class_code = kSizeClasses;
    zeros.lo_limit = 10, zeros.class_int = 5, zeros.plus_class = kNoPlusClass;
    create_data_structure(zeros);
    EXPECT_THROW(run_vpa(zeros), ComputeError);
    // The last class without catch leaves no survivors to explain the others' catch.
    AssessmentData last_empty = load_fixture("fixture_c");
    last_empty.frequency.at(3, 0) = 0;
    EXPECT_THROW(run_vpa(last_empty), ComputeError);
    last_empty.vpa_method = VpaMethod::cohort;
    EXPECT_THROW(run_vpa(last_empty), ComputeError);
}

TEST(Vpa, ClassLimitsFollowTheHeaderAtEveryRun) {
    AssessmentData d = load_fixture("fixture_c");
    d.plus_class = kWithPlusClass;
    run_vpa(d);
    EXPECT_EQ(d.age_limit.at(4), 1e12);
    d.plus_class = kNoPlusClass;
    d.lo_limit = 2;
    d.class_int = 0.5L;
    run_vpa(d);
    expect_vector(d.age_limit, {2, 2.5, 3, 3.5, 4}, 0, "ages");
    expect_vector(d.duration, {0.5, 0.5, 0.5, 0.5}, 0, "durations");
    EXPECT_NEAR(d.length_limit.at(4), 100 * (1 - std::exp(-0.3L * 4)), 1e-9);
}

// However steep the decline over a class, its mean weight lies between the weights at
// its limits, and it does not jump where e^(-Z·dt) leaves the range of a long double
// (about Z·dt = 11,400): it once took the weight at Linf there.
TEST(Vpa, MeanClassWeightAtAnyMortality) {
    AssessmentData d = run("hake_age", VpaMethod::standard);
    for (int i : {0, 5}) {
        const long double dt = d.duration[i];
        long double previous = 0;
        for (long double Zdt : {1.0L, 100.0L, 1e4L, 1.1e4L, 1.2e4L, 1e6L, 1e300L}) {
            d.Z.at(i) = static_cast<double>(Zdt / dt);
            const long double w = mean_class_weight(d, i);
            EXPECT_GE(w, d.weight_limit[i]) << i << " " << static_cast<double>(Zdt);
            EXPECT_LE(w, d.weight_limit[i + 1]) << i << " " << static_cast<double>(Zdt);
            if (Zdt > 1e4L) {
                EXPECT_NEAR(w / previous, 1, 1e-3) << i << " " << static_cast<double>(Zdt);
            }
            previous = w;
        }
    }
}

TEST(Vpa, AgeClassesBelowT0KeepTheSignOfTheWeight) {
    AssessmentData d = load_fixture("fixture_c");
    d.t0 = 1.5L;
    EXPECT_TRUE(check_before_run(d).t0_above_first_age);
    compute_class_limits(d);
    EXPECT_LT(d.length_limit.at(0), 0);
    EXPECT_NEAR(d.weight_limit.at(0), -0.01 * std::pow(-d.length_limit.at(0), 3), 1e-12);
}

TEST(Vpa, WeightConversion) {
    AssessmentData d = load_fixture("fixture_a");
    d.convert_mode = kConvertWeight;
    d.total_catch = 2e6;
    d.gear_percent[0] = 70, d.gear_percent[1] = 30;
    VpaOutcome outcome = run_vpa(d);
    EXPECT_FALSE(outcome.relative_error);
    EXPECT_EQ(d.total_catch, 2e6);
    GlobalStatistics s;
    compute_global_statistics(d, s);
    EXPECT_NEAR(s.catch_weight / 2e6, 1, 2e-6);
    EXPECT_NEAR(s.catch_weight_gear[0] / s.catch_weight, 0.7, 1e-5);

    d.gear_percent[1] = 20;  // shares summing to 90%
    outcome = run_vpa(d);
    ASSERT_TRUE(outcome.relative_error);
    EXPECT_NEAR(*outcome.relative_error, 0.1, 1e-5);

    // With a negative total the convergence test (a change within 1e-6 of the last
    // total) can never pass: the passes stop at their limit instead of running for ever.
    d.total_catch = -1000;
    d.vpa_method = VpaMethod::cohort;
    EXPECT_NO_THROW(run_vpa(d));
    d.vpa_method = VpaMethod::standard;
    EXPECT_THROW(run_vpa(d), ComputeError);  // negative catch: no F explains it
    // Number conversion: one pass on the raising factors, total catch cleared.
    d.convert_mode = kConvertNumber;
    d.total_catch = 5;
    d.gear_factor.fill(1);
    run_vpa(d);
    EXPECT_EQ(d.total_catch, 0);
    EXPECT_NEAR(d.N[0], 700, 1e-9);
}

// Hake of Senegal, 14 length classes of 6 cm from 6 cm, the last a plus class.
TEST(Vpa, TextbookHakeOfSenegal) {
    for (VpaMethod method : kBothMethods) {
        const AssessmentData d = run("hake", method);
        const std::string m = name_of(method);
        int peak = 0;
        for (int i = 0; i < d.num_classes; ++i) {
            EXPECT_TRUE(std::isfinite(d.F[i]) && d.F[i] > 0)
                << m << " class " << i << " " << d.F[i];
            EXPECT_TRUE(std::isfinite(d.N[i]) && d.N[i] > 0) << m;
            if (d.F[i] > d.F[peak]) peak = i;
        }
        // F rises from the smallest class to its peak where the catch peaks (18-24 cm)
        // and falls off towards the largest classes.
        EXPECT_EQ(peak, 2) << m;
        EXPECT_NEAR(d.F[peak], 1.12, 0.01) << m;
        for (int i = 0; i < peak; ++i) EXPECT_LT(d.F[i], d.F[i + 1]) << m;
        EXPECT_LT(d.F[0], d.F[peak] / 10) << m;
        EXPECT_LT(d.F[12], d.F[peak] / 2) << m;
        EXPECT_LT(d.F[d.num_classes - 1], d.F[peak]) << m;
        EXPECT_NEAR(d.N[13], 46 * 0.78 / 0.5, 1e-9) << m;  // C·Z/F of the plus class
    }
}

}  // namespace
}  // namespace qel
