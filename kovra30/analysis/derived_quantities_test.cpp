#include "analysis/derived_quantities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/missing.h"

namespace kovra {
namespace {

Array<double, 2> table(int na, int ny, double value) {
    return Array<double, 2>({Bounds{1, na}, Bounds{1, ny}}, value);
}

// Two ages and four years, the reference at the first age: N = 2·4 + 2·2 − 4 = 8
// parameters, no age effect of its own (the second age shares the first's, fixed at 1),
// the year effects f(1..3) at positions 1..3 and the cohorts r(1..5) at 4..8. Cohort
// k = 2 − a + y holds the cell (a, y): r(1) is age 2 in the first year, r(2) age 1 in
// the first year, r(k) age 1 in year k − 1.
struct HandCase {
    FitEstimates e;
    Array<double, 2> stockwt = table(2, 4, 0.0), maturity = table(2, 4, 0.0);

    HandCase() {
        e.shape = {.num_ages = 2, .num_years = 4, .num_surveys = 1, .ref_position = 1};
        e.first_age = 1;
        e.mean_f_first_age = 1, e.mean_f_last_age = 2;
        e.params = {0.5,
                    0.4,
                    0.3,
                    std::log(100.0),
                    std::log(200.0),
                    std::log(150.0),
                    std::log(300.0),
                    std::log(250.0)};
        e.start_values = {0.1, 0.2, 0.6, 1.0, 2.0, 3.0, 4.0, 5.0};
        e.coverage = {1, 1, 1, 1, 1};
        // Year effects: variances 0.04, 0.09, 0.16 with Cov(f1, f2) = 0.01,
        // Cov(f1, f3) = −0.02, Cov(f2, f3) = 0.03; cohort k: variance 0.01 k.
        e.covariance.assign(64, 0.0);
        auto C = [&](int i, int j, double v) {
            e.covariance[std::size_t((i - 1) * 8 + (j - 1))] = v;
            e.covariance[std::size_t((j - 1) * 8 + (i - 1))] = v;
        };
        C(1, 1, 0.04), C(2, 2, 0.09), C(3, 3, 0.16);
        C(1, 2, 0.01), C(1, 3, -0.02), C(2, 3, 0.03);
        for (int k = 1; k <= 5; ++k) C(3 + k, 3 + k, 0.01 * k);
        // Weights 0.2 at age 1 and 0.5 at age 2; only age 2 mature, but half of age 1
        // in the third year.
        for (int y = 1; y <= 4; ++y) {
            stockwt(1, y) = 0.2, stockwt(2, y) = 0.5;
            maturity(2, y) = 1.0;
        }
        maturity(1, 3) = 0.5;
    }
    DerivedQuantities derive() const {
        return derive_quantities(e, stockwt.view(), maturity.view());
    }
};

TEST(DerivedQuantities, ASmallCaseWorkedByHand) {
    const HandCase c;
    const DerivedQuantities d = c.derive();

    // Effects. s = 1 at both ages, without an error. f(4) = (0.5 + 0.4 + 0.3) / 3 = 0.4,
    // its start value (0.1 + 0.2 + 0.6) / 3 = 0.3, and the variance of that mean
    // [0.04 + 0.09 + 0.16 + 2 (−0.02) + 2 (0.01) + 2 (0.03)] / 9 = 0.33 / 9.
    for (int a = 1; a <= 2; ++a) {
        EXPECT_EQ(d.age.est(a), 1.0);
        EXPECT_EQ(d.age.se(a), kMissing);
        EXPECT_EQ(d.age.var(a), kMissing);
    }
    const double f[] = {0.5, 0.4, 0.3, 0.4};
    const double var_f[] = {0.04, 0.09, 0.16, 0.33 / 9};
    for (int y = 1; y <= 4; ++y) {
        EXPECT_NEAR(d.year.est(y), f[y - 1], 1e-15) << y;
        EXPECT_NEAR(d.year.var(y), var_f[y - 1], 1e-15) << y;
        EXPECT_NEAR(d.year.se(y), std::sqrt(var_f[y - 1]), 1e-15) << y;
    }
    EXPECT_NEAR(d.year.initial(4), 0.3, 1e-15);
    EXPECT_NEAR(d.cohort.se(5), std::sqrt(0.05), 1e-15);

    // Z(a, y) = s(a) f(y) = f(y) at both ages. Its delta-method variance needs Var s(a),
    // which the reference age and the age that shares its effect have not: missing.
    for (int a = 1; a <= 2; ++a)
        for (int y = 1; y <= 4; ++y) {
            EXPECT_NEAR(d.totalmort(a, y), f[y - 1], 1e-15);
            EXPECT_EQ(d.var_totalmort(a, y), kMissing);
        }

    // Abundance: the first year and the first age start their cohorts, N(2, 1) = 100,
    // N(1, y) = 200, 150, 300, 250; then N(2, y) = N(1, y − 1) e^−f(y − 1):
    // 200 e^−0.5 = 121.306132, 150 e^−0.4 = 100.548007, 300 e^−0.3 = 222.245466.
    const double n1[] = {200, 150, 300, 250};
    const double n2[] = {100, 121.306132, 100.548007, 222.245466};
    for (int y = 1; y <= 4; ++y) {
        EXPECT_NEAR(d.abundance(1, y), n1[y - 1], 1e-9) << y;
        EXPECT_NEAR(d.abundance(2, y), n2[y - 1], 1e-6) << y;
        EXPECT_NEAR(d.rec(y), n1[y - 1], 1e-9) << y;
    }

    // TSB = 0.2 N(1, y) + 0.5 N(2, y); SSB = 0.5 N(2, y), plus 0.2 · 0.5 N(1, 3) = 30 in
    // the third year:
    //   year 1: TSB 40 + 50 = 90,                    SSB 50
    //   year 2: TSB 30 + 60.653066 = 90.653066,      SSB 60.653066
    //   year 3: TSB 60 + 50.2740035 = 110.2740035,   SSB 30 + 50.2740035 = 80.2740035
    //   year 4: TSB 50 + 111.122733 = 161.122733,    SSB 111.122733
    const double tsb[] = {90, 90.653066, 110.2740035, 161.122733};
    const double ssb[] = {50, 60.653066, 80.2740035, 111.122733};
    for (int y = 1; y <= 4; ++y) {
        EXPECT_NEAR(d.tsb(y), tsb[y - 1], 1e-6) << y;
        EXPECT_NEAR(d.ssb(y), ssb[y - 1], 1e-6) << y;
    }

    // Mean Z over ages 1..2: (f + f) / 2 = f(y). Its variance is the mean of the four
    // covariances of Z(1, y) and Z(2, y): the two diagonal ones are missing and count 0,
    // each cross one keeps only s(1) s(2) Var f(y) (the age covariances are missing), so
    // Var mean Z = 2 Var f(y) / 4: 0.02, 0.045, 0.08 and 0.33 / 18.
    // Var log recruitment in year y is that of cohort y + 1: 0.02, 0.03, 0.04, 0.05.
    for (int y = 1; y <= 4; ++y) {
        EXPECT_NEAR(d.meanz(y), f[y - 1], 1e-15) << y;
        EXPECT_NEAR(d.var_meanz(y), var_f[y - 1] / 2, 1e-15) << y;
        EXPECT_NEAR(d.var_rec(y), 0.01 * (y + 1), 1e-15) << y;
    }
}

TEST(DerivedQuantities, WhatAMissingValueTakesWithIt) {
    // Cohort 5 (age 1 in the last year) unobserved: its abundance, the recruitment and
    // both biomasses of that year, and its variance are missing. A missing stock weight
    // in the first year takes both biomasses of that year; a missing maturity both too.
    HandCase c;
    c.e.coverage[4] = 0;
    c.e.params[7] = kMissing;
    c.stockwt(2, 1) = kMissing;
    c.maturity(1, 2) = kMissing;
    const DerivedQuantities d = c.derive();
    EXPECT_EQ(d.abundance(1, 4), kMissing);
    EXPECT_NEAR(d.abundance(2, 4), 222.245466, 1e-6);
    EXPECT_EQ(d.rec(4), kMissing);
    EXPECT_EQ(d.var_rec(4), kMissing);
    for (int y : {1, 2, 4}) {
        EXPECT_EQ(d.ssb(y), kMissing) << y;
        EXPECT_EQ(d.tsb(y), kMissing) << y;
    }
    EXPECT_NEAR(d.ssb(3), 80.2740035, 1e-6);
    EXPECT_NEAR(d.tsb(3), 110.2740035, 1e-6);
}

// Three ages and five years, the reference at the first age, mean Z over ages 2..3:
// 12 parameters, s(2) at position 1 (age 3 shares it), f(1..4) at 2..5, the cohorts
// r(1..7) at 6..12. There the rules are the delta method: Var g = J C Jᵀ for
// g = Z(a, y), mean Z(y), f(5) and log recruitment, with J = dg/dθ.
struct DeltaCase {
    FitEstimates e;
    Array<double, 2> stockwt = table(3, 5, 1.0), maturity = table(3, 5, 1.0);

    DeltaCase() {
        e.shape = {.num_ages = 3, .num_years = 5, .num_surveys = 1, .ref_position = 1};
        e.first_age = 1;
        e.mean_f_first_age = 2, e.mean_f_last_age = 3;
        e.params = {1.3, 0.4, 0.55, 0.35, 0.5, 5.1, 4.8, 5.5, 6.0, 5.2, 4.9, 5.7};
        e.start_values.assign(12, 0.0);
        e.coverage.assign(7, 1.0);
        // C = B Bᵀ + 0.01 I, B lower triangular with entries of both signs. The rules
        // take the last year effect as covarying with the age effect like the year before
        // it, not like the mean of three that it is; in this C the two agree,
        // 2 Cov(s, f4) = Cov(s, f2) + Cov(s, f3), so every year can be checked: row 1 of
        // B (the age effect) has one element, so Cov(s, f) = 0.3 B(row of f, 1), and
        // B(5, 1) is the mean of B(3, 1) and B(4, 1).
        const int n = 12;
        std::vector<double> b(std::size_t(n * n), 0.0);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j <= i; ++j)
                b[std::size_t(i * n + j)] = 0.05 * std::sin(1.0 + 3.0 * i + 7.0 * j);
        b[0] = 0.3;
        b[std::size_t(4 * n)] = (b[std::size_t(2 * n)] + b[std::size_t(3 * n)]) / 2;
        e.covariance.assign(std::size_t(n * n), 0.0);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                double v = i == j ? 0.01 : 0.0;
                for (int k = 0; k < n; ++k)
                    v += b[std::size_t(i * n + k)] * b[std::size_t(j * n + k)];
                e.covariance[std::size_t(i * n + j)] = v;
            }
    }
};

TEST(DerivedQuantities, VariancesAreTheDeltaMethodByFiniteDifferences) {
    DeltaCase c;
    const int n = 12, na = 3, ny = 5;
    // The quantities as functions of the parameters.
    auto quantities = [&](const std::vector<double>& params) {
        FitEstimates e = c.e;
        e.params = params;
        const DerivedQuantities d = derive_quantities(e, c.stockwt.view(), c.maturity.view());
        std::vector<double> g;
        for (int a = 2; a <= na; ++a)
            for (int y = 1; y <= ny; ++y) g.push_back(d.totalmort(a, y));
        for (int y = 1; y <= ny; ++y) g.push_back(d.meanz(y));
        for (int y = 1; y <= ny; ++y) g.push_back(std::log(d.rec(y)));
        g.push_back(d.year.est(ny));
        return g;
    };
    // Central differences: each quantity is linear in every single parameter, so they
    // are exact but for rounding.
    const std::vector<double> g0 = quantities(c.e.params);
    const std::size_t m = g0.size();
    std::vector<std::vector<double>> J(m, std::vector<double>(std::size_t(n)));
    for (int p = 0; p < n; ++p) {
        const double h = 1e-4;
        std::vector<double> up = c.e.params, down = c.e.params;
        up[std::size_t(p)] += h, down[std::size_t(p)] -= h;
        const std::vector<double> gu = quantities(up), gd = quantities(down);
        for (std::size_t q = 0; q < m; ++q) J[q][std::size_t(p)] = (gu[q] - gd[q]) / (2 * h);
    }
    auto delta = [&](std::size_t q) {
        double v = 0.0;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                v += J[q][std::size_t(i)] * c.e.covariance[std::size_t(i * n + j)] *
                     J[q][std::size_t(j)];
        return v;
    };

    const DerivedQuantities d = derive_quantities(c.e, c.stockwt.view(), c.maturity.view());
    std::size_t q = 0;
    for (int a = 2; a <= na; ++a)
        for (int y = 1; y <= ny; ++y, ++q)
            EXPECT_NEAR(d.var_totalmort(a, y), delta(q), 1e-9)
                << "Z at age " << a << ", year " << y;
    for (int y = 1; y <= ny; ++y, ++q)
        EXPECT_NEAR(d.var_meanz(y), delta(q), 1e-9) << "mean Z, year " << y;
    for (int y = 1; y <= ny; ++y, ++q)
        EXPECT_NEAR(d.var_rec(y), delta(q), 1e-9) << "log recruitment, year " << y;
    EXPECT_NEAR(d.year.var(ny), delta(q), 1e-9) << "the last year effect";
    // The reference age has no variance of its own; nor has its Z.
    for (int y = 1; y <= ny; ++y) EXPECT_EQ(d.var_totalmort(1, y), kMissing);
}

}  // namespace
}  // namespace kovra
