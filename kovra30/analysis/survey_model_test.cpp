#include "survey_model.h"

#include <gtest/gtest.h>

#include <cmath>

#include "testing/fit_test_data.h"

namespace kovra {
namespace {

using testing::FitTestData;

TEST(SurveyModel, ReferenceAgeBecomesAPosition) {
    struct Case {
        int ref_age, first_age, num_ages, position;
    };
    const Case cases[] = {
        {1, 1, 6, 1}, {3, 2, 6, 2}, {6, 2, 6, 5}, {7, 2, 6, 5},  // oldest age: the one below
        {1, 2, 6, 0}, {8, 2, 6, 0}, {0, 0, 2, 1}, {1, 0, 2, 1},
        {5, 5, 1, 0},  // one age: nothing to hold
    };
    for (const auto& c : cases)
        EXPECT_EQ(reference_position(c.ref_age, c.first_age, c.num_ages), c.position)
            << c.ref_age << " " << c.first_age << " " << c.num_ages;
}

// Two ages, four years, one series: N = 8 (three year effects, five cohorts), M = 10.
TEST(SurveyModel, SmallestCaseByHand) {
    FitTestData d(2, 4, 1, 0);
    d.lambda = 2.0;
    d.survey_rho(1) = 0.5;
    const double index[2][4] = {{1.0, 2.0, 0.0, 1.0}, {1.0, 1.0, 1.0, kMissing}};
    for (int a = 1; a <= 2; ++a)
        for (int y = 1; y <= 4; ++y) d.survey(1, a, y) = index[a - 1][y - 1];
    d.survey_wts(1, 1, 2) = 4.0;
    d.survey_wts(1, 2, 2) = 0.0;
    d.survey_q(1, 2, 1) = 2.0;
    const FitArgs args = d.args(FitMode::scan);

    SurveyData data = pack_survey_data(args, 1);
    // Cohort 4 is (1, 3) and (2, 4): an index of 0 and a missing one give no residual.
    EXPECT_EQ(data.coverage, (std::vector<double>{1, 2, 2, 0, 1}));
    SurveyModel model(std::move(data));
    ASSERT_EQ(model.shape().num_params(), 8);
    ASSERT_EQ(model.shape().num_residuals(), 10);

    // f = 0.5, 0.4, 0.3 (f(4) = 0.4); r = 1..5; s = 1 at both ages.
    const std::vector<double> xc{0.5, 0.4, 0.3, 1.0, 2.0, 3.0, 4.0, 5.0};
    std::vector<double> fvec(10), stored(8);
    model.residuals(xc, fvec, stored);
    const double ln2 = std::log(2.0);
    const std::vector<double> expected_f{
        2.0 - 0.25,               // (1,1): ln N = r2, observed 0.5 * 0.5
        2.0 * (3.0 - 0.2 - ln2),  // (1,2): weight 4
        0.0,                      // (1,3): index 0, left out
        5.0 - 0.2,                // (1,4): ln N = r5, Z(1,4) = f(4) = 0.4
        ln2 + 1.0 - 0.25,         // (2,1): q = 2
        0.0,                      // (2,2): weight 0
        (3.0 - 0.4) - 0.15,       // (2,3): ln N = r3 - Z(1,2)
        0.0,                      // (2,4): missing
        2.0 * (0.5 - 0.4),        // smoothing f1 - f2
        2.0 * (0.4 - 0.3),        // smoothing f2 - f3
    };
    const std::vector<double> expected_stored{
        -1.75, -(3.0 - 0.2 - ln2), kMissing, -4.8, -(ln2 + 0.75), 0.2 - 1.5, -2.45, kMissing};
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(fvec[i], expected_f[i], 1e-14) << "fvec " << i + 1;
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(stored[i], expected_stored[i], 1e-14) << "stored " << i + 1;

    // The same parameters give the same residuals.
    std::vector<double> again(10);
    model.residuals(xc, again);
    EXPECT_EQ(again, fvec);
}

TEST(SurveyModel, UnobservedCohortLeavesOutItsBiomassYears) {
    FitTestData d(3, 5, 1, 1);
    generate(d, testing::smooth_effects(3, 5, 1));
    d.survey(1, 3, 1) = kMissing;  // cohort 1 is only the oldest age in the first year
    d.bsurvey_wts(1, 4) = 0.0;
    SurveyModel model(pack_survey_data(d.args(FitMode::scan), 1));
    const auto& sh = model.shape();
    std::vector<double> x(std::size_t(sh.num_params()), 0.3), f(std::size_t(sh.num_residuals()));
    std::vector<double> stored(std::size_t(3 * 5 + 5));
    model.residuals(x, f, stored);
    EXPECT_EQ(f[std::size_t(sh.biomass_row(1, 1) - 1)], 0.0);
    EXPECT_EQ(stored[15], kMissing);  // year 1 holds cohort 1
    EXPECT_NE(stored[16], kMissing);
    EXPECT_EQ(f[std::size_t(sh.biomass_row(1, 4) - 1)], 0.0);  // weight 0 ...
    EXPECT_NE(stored[18], kMissing);                           // ... keeps its residual
}

// The analytic Jacobian against central differences of the residuals.
TEST(SurveyModel, JacobianMatchesDifferences) {
    struct Shape {
        int na, ny, ns, nb, ref;
        bool gaps;
        double lambda;
    };
    const Shape shapes[] = {
        {2, 4, 1, 0, 1, false, 0.0}, {5, 6, 2, 1, 1, true, 1.0},   {5, 6, 1, 1, 4, true, 0.5},
        {6, 10, 2, 2, 3, true, 2.0}, {10, 30, 3, 1, 9, true, 1.0},
    };
    for (const auto& sh : shapes) {
        FitTestData d(sh.na, sh.ny, sh.ns, sh.nb);
        d.lambda = sh.lambda;
        for (int s = 1; s <= sh.ns; ++s) d.survey_rho(s) = 0.3 * s;
        for (int a = 1; a <= sh.na; ++a)
            for (int y = 1; y <= sh.ny; ++y) {
                d.stockwt(a, y) = 0.1 * a;
                d.maturity(a, y) = a > 1 ? 1.0 : 0.0;
                d.zprop(a, y) = 0.25;
            }
        generate(d, testing::smooth_effects(sh.na, sh.ny, sh.ref));
        if (sh.gaps) {
            d.survey(1, 2, 2) = kMissing;
            d.survey(1, sh.na, 1) = kMissing;  // cohort 1 has no observation at all
            d.survey_wts(sh.ns, 1, sh.ny) = 2.5;
            d.bsurvey(sh.nb, sh.ny - 1) = 0.0;
        }
        SurveyModel model(pack_survey_data(d.args(FitMode::scan), sh.ref));
        const int n = model.shape().num_params(), m = model.shape().num_residuals();
        std::vector<double> x(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) x[std::size_t(i)] = 0.7 + 0.05 * std::sin(1.0 + i);
        // The Jacobian by the model's layout, which must hold every term (a term that
        // goes elsewhere throws), spread out into a dense m x n matrix.
        const auto layout = model.jacobian_layout(std::size_t(m), std::size_t(n));
        const auto& pattern = layout.pattern;
        numerics::SparseMatrix sparse(pattern);
        ASSERT_NO_THROW(model.jacobian(x, layout.targets, sparse));
        const auto values = sparse.values();
        std::vector<double> jac(std::size_t(m * n), 0.0);
        for (std::size_t i = 0; i < pattern.rows; ++i)
            for (std::size_t u = pattern.begin(i); u < pattern.end(i); ++u)
                jac[i * std::size_t(n) + pattern.column[u]] = values[u];
        EXPECT_LT(pattern.size(), jac.size() / 2) << "the pattern should be sparse";

        std::vector<double> up(static_cast<std::size_t>(m)), down(up);
        double worst = 0.0;
        for (int j = 0; j < n; ++j) {
            const double h = 1e-6;
            std::vector<double> xh = x;
            xh[std::size_t(j)] = x[std::size_t(j)] + h;
            model.residuals(xh, up);
            xh[std::size_t(j)] = x[std::size_t(j)] - h;
            model.residuals(xh, down);
            for (int i = 0; i < m; ++i)
                worst = std::max(worst,
                                 std::fabs(jac[std::size_t(i * n + j)] -
                                           (up[std::size_t(i)] - down[std::size_t(i)]) / (2 * h)));
        }
        EXPECT_LT(worst, 1e-7) << "na " << sh.na << " ny " << sh.ny << " nb " << sh.nb;
    }
}

}  // namespace
}  // namespace kovra
