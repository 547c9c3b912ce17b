#include "least_squares.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "testing/sparsity_pattern.h"

namespace kovra::numerics {
namespace {

// y = a exp(b t) observed at t = 0..9, with a small alternating disturbance.
LeastSquaresProblem exponential(double noise, long long* calls = nullptr, bool analytic = true) {
    LeastSquaresProblem p;
    p.num_residuals = 10;
    p.num_params = 2;
    p.residuals = [noise, calls](std::span<const double> x, std::span<double> f) {
        if (calls) ++*calls;
        for (int t = 0; t < 10; ++t)
            f[t] =
                x[0] * std::exp(x[1] * t) - (2.0 * std::exp(-0.3 * t) + noise * (t % 2 ? 1 : -1));
    };
    if (analytic)
        p.jacobian = [calls](std::span<const double> x, SparseMatrix& j) {
            if (calls) *calls += 2;
            for (int t = 0; t < 10; ++t) {
                j(t, 0) = std::exp(x[1] * t);
                j(t, 1) = x[0] * t * std::exp(x[1] * t);
            }
        };
    return p;
}

// Residuals that do not change, with a Jacobian that claims they do: no step can
// lower the sum of squares although the gradient is far from zero.
LeastSquaresProblem stuck(bool repeated_column) {
    LeastSquaresProblem p;
    p.num_residuals = 2;
    p.num_params = 2;
    p.residuals = [](std::span<const double>, std::span<double> f) { f[0] = f[1] = 1.0; };
    p.jacobian = [repeated_column](std::span<const double>, SparseMatrix& j) {
        j(0, 0) = 1.0;
        j(1, 1) = 1.0;
        if (repeated_column) j(0, 1) = j(1, 0) = 1.0;
    };
    return p;
}

// Residuals that see only x0 + x1, and x2 on its own.
LeastSquaresProblem confounded() {
    LeastSquaresProblem p;
    p.num_residuals = 4;
    p.num_params = 3;
    p.residuals = [](std::span<const double> x, std::span<double> f) {
        f[0] = x[0] + x[1] - 1.0;
        f[1] = 2.0 * (x[0] + x[1]) - 2.2;
        f[2] = x[2] - 3.0;
        f[3] = x[2] - 3.5;
    };
    p.jacobian = [](std::span<const double>, SparseMatrix& j) {
        j(0, 0) = j(0, 1) = 1.0;
        j(1, 0) = j(1, 1) = 2.0;
        j(2, 2) = j(3, 2) = 1.0;
    };
    return p;
}

TEST(LeastSquares, RecoversExactModelWithCodeZero) {
    for (bool analytic : {true, false}) {
        const std::vector<double> x0{1.0, 0.0};
        const auto r = minimise(exponential(0.0, nullptr, analytic), x0);
        EXPECT_EQ(r.code, 0) << r.message;
        EXPECT_EQ(r.stop, Stop::converged);
        EXPECT_NEAR(r.x[0], 2.0, 1e-8);
        EXPECT_NEAR(r.x[1], -0.3, 1e-8);
        EXPECT_LT(r.rss, 1e-16);
        EXPECT_EQ(r.rank, 2u);
        // (J^T J)^-1 at the minimum, J = [exp(b t), a t exp(b t)].
        double jtj[2][2] = {};
        for (int t = 0; t < 10; ++t) {
            const double j[2] = {std::exp(-0.3 * t), 2.0 * t * std::exp(-0.3 * t)};
            for (int i = 0; i < 2; ++i)
                for (int k = 0; k < 2; ++k) jtj[i][k] += j[i] * j[k];
        }
        const auto& c = r.unscaled_covariance;
        ASSERT_EQ(c.size(), 4u);
        for (int i = 0; i < 2; ++i)
            for (int k = 0; k < 2; ++k)
                EXPECT_NEAR(c[2 * i] * jtj[0][k] + c[2 * i + 1] * jtj[1][k], i == k ? 1.0 : 0.0,
                            1e-6);
    }
}

TEST(LeastSquares, CallsThatCannotBeMadeGiveCodeOne) {
    const std::vector<double> two{1.0, 0.0};
    struct Case {
        const char* name;
        LeastSquaresProblem problem;
        std::vector<double> x0;
        LeastSquaresSettings settings;
    };
    LeastSquaresProblem too_few = exponential(0.0);
    too_few.num_residuals = 1;
    LeastSquaresProblem no_params = exponential(0.0);
    no_params.num_params = 0;
    LeastSquaresProblem no_function = exponential(0.0);
    no_function.residuals = nullptr;
    LeastSquaresSettings no_budget;
    no_budget.evaluations_per_parameter = 0.0;
    LeastSquaresSettings reversed;
    reversed.good_gradient = 1.0;
    reversed.doubtful_gradient = 0.1;
    const std::vector<Case> cases{
        {"fewer residuals than parameters", too_few, two, {}},
        {"no parameters", no_params, {}, {}},
        {"no residual function", no_function, two, {}},
        {"start point of the wrong size", exponential(0.0), {1.0}, {}},
        {"start point not finite", exponential(0.0), {std::nan(""), 0.0}, {}},
        {"no budget", exponential(0.0), two, no_budget},
        {"thresholds reversed", exponential(0.0), two, reversed},
    };
    for (const auto& c : cases) {
        const auto r = minimise(c.problem, c.x0, c.settings);
        EXPECT_EQ(r.code, 1) << c.name;
        EXPECT_EQ(r.stop, Stop::invalid) << c.name;
        EXPECT_FALSE(r.message.empty()) << c.name;
        ASSERT_EQ(r.x.size(), c.x0.size()) << c.name;
        for (std::size_t j = 0; j < r.x.size(); ++j)
            EXPECT_TRUE(r.x[j] == c.x0[j] || (std::isnan(r.x[j]) && std::isnan(c.x0[j])));
        EXPECT_EQ(r.evaluations, 0) << c.name;
    }
}

TEST(LeastSquares, BudgetIsNeverExceededAndARerunGoesOn) {
    for (bool analytic : {true, false}) {
        long long calls = 0;
        const auto problem = exponential(0.05, &calls, analytic);
        LeastSquaresSettings tight;
        tight.evaluations_per_parameter = 15;  // 30 evaluations
        const std::vector<double> x0{0.1, 0.5};
        const auto first = minimise(problem, x0, tight);
        EXPECT_EQ(first.code, 2) << first.message;
        EXPECT_EQ(first.stop, Stop::budget);
        EXPECT_LE(first.evaluations, 30);
        // Evaluations outside the minimiser's own count: the check of the start point
        // and the evaluation of the residuals and the Jacobian at the point reached.
        EXPECT_EQ(calls, first.evaluations + 1 + 1 + 2);
        EXPECT_NE(first.x, x0);

        // Each run from the point reached has a fresh budget; a few reach the minimum.
        auto r = first;
        for (int run = 0; run < 40 && r.code == 2; ++run) r = minimise(problem, r.x, tight);
        EXPECT_EQ(r.code, 0) << r.message;
        EXPECT_NEAR(r.x[1], -0.3, 0.05);
    }
}

TEST(LeastSquares, EachGradeOfTheMinimumHasItsCode) {
    LeastSquaresSettings all_small, all_moderate, all_large;
    all_small.good_gradient = all_small.doubtful_gradient = 1e300;
    all_moderate.good_gradient = 0.0;
    all_moderate.doubtful_gradient = 1e300;
    all_large.good_gradient = all_large.doubtful_gradient = 0.0;
    const std::vector<double> x0{0.5, 0.5}, y0{0.0, 0.0, 0.0};
    struct Case {
        const char* name;
        LeastSquaresProblem problem;
        std::vector<double> x0;
        LeastSquaresSettings settings;
        int code;
    };
    const std::vector<Case> cases{
        {"moderate gradient, small steps", exponential(0.05), {1.0, 0.0}, all_moderate, 5},
        {"large gradient, small steps", exponential(0.05), {1.0, 0.0}, all_large, 7},
        {"large gradient, no progress", stuck(false), x0, {}, 3},
        {"small gradient, no progress", stuck(false), x0, all_small, 0},
        {"moderate gradient, no progress", stuck(false), x0, all_moderate, 6},
        {"rank deficient, small gradient", confounded(), y0, {}, 7},
        {"rank deficient, large gradient", stuck(true), x0, {}, 8},
    };
    for (const auto& c : cases) {
        const auto r = minimise(c.problem, c.x0, c.settings);
        EXPECT_EQ(r.code, c.code) << c.name << ": " << r.message;
    }
}

TEST(LeastSquares, ModelThatCannotBeEvaluatedGivesCodeFour) {
    LeastSquaresProblem nan_at_start = exponential(0.0);
    nan_at_start.residuals = [](std::span<const double> x, std::span<double> f) {
        for (std::size_t i = 0; i < f.size(); ++i) f[i] = std::sqrt(x[0] - 1.0) + double(i);
    };
    LeastSquaresProblem bad_jacobian = exponential(0.0);
    bad_jacobian.jacobian = [](std::span<const double>, SparseMatrix& j) {
        j(0, 0) = std::numeric_limits<double>::infinity();
    };
    for (const auto& p : {nan_at_start, bad_jacobian}) {
        const auto r = minimise(p, std::vector<double>{0.5, 0.0});
        EXPECT_EQ(r.code, 4) << r.message;
        EXPECT_EQ(r.stop, Stop::failure);
        EXPECT_FALSE(r.message.empty());
    }
}

// Residuals that are finite but so large that their sum of squares, or the gradient
// J^T f, goes beyond the largest double: nothing about such a point can be graded.
TEST(LeastSquares, SumOfSquaresOrGradientBeyondTheLargestNumberGivesCodeFour) {
    LeastSquaresProblem huge;
    huge.num_residuals = 2;
    huge.num_params = 1;
    huge.residuals = [](std::span<const double> x, std::span<double> f) {
        f[0] = f[1] = 1e200 * (x[0] - 1.0);
    };
    huge.jacobian = [](std::span<const double>, SparseMatrix& j) { j(0, 0) = j(1, 0) = 1e200; };

    // The sum of squares is finite (1e300), the gradient 1e160 * 1e150 is not. A budget
    // that allows no iteration grades the start point as it stands.
    LeastSquaresProblem steep;
    steep.num_residuals = 1;
    steep.num_params = 1;
    steep.residuals = [](std::span<const double> x, std::span<double> f) {
        f[0] = 1e150 + 1e160 * (x[0] - 1.0);
    };
    steep.jacobian = [](std::span<const double>, SparseMatrix& j) { j(0, 0) = 1e160; };
    LeastSquaresSettings no_iteration;
    no_iteration.evaluations_per_parameter = 1;

    struct Case {
        const LeastSquaresProblem& problem;
        double x0;
        LeastSquaresSettings settings;
        const char* message;
    };
    const Case cases[] = {
        {huge, 0.0, {}, "the sum of squares is not finite at the start point"},
        {steep, 1.0, no_iteration, "the gradient is not finite at the point reached"},
    };
    for (const Case& c : cases) {
        const auto r = minimise(c.problem, std::vector<double>{c.x0}, c.settings);
        EXPECT_EQ(r.code, 4) << r.message;
        EXPECT_EQ(r.stop, Stop::failure);
        EXPECT_EQ(r.message, c.message);
    }
}

TEST(LeastSquares, PointsWhereTheModelFailsAreAvoided) {
    // The residuals are undefined beyond x = 1; the minimum lies on the defined side.
    LeastSquaresProblem p;
    p.num_residuals = 2;
    p.num_params = 1;
    p.residuals = [](std::span<const double> x, std::span<double> f) {
        f[0] = x[0] > 1.0 ? std::nan("") : x[0] - 0.9;
        f[1] = 0.1 * (x[0] - 0.9);
    };
    p.jacobian = [](std::span<const double>, SparseMatrix& j) {
        j(0, 0) = 1.0;
        j(1, 0) = 0.1;
    };
    const auto r = minimise(p, std::vector<double>{-50.0});
    EXPECT_EQ(r.code, 0) << r.message;
    EXPECT_NEAR(r.x[0], 0.9, 1e-6);
}

TEST(LeastSquares, CovarianceOfALinearModel) {
    // f = A x - b with A = [[1,0],[1,1],[1,2],[1,3]]: C = sigma2 (A^T A)^-1.
    LeastSquaresProblem p;
    p.num_residuals = 4;
    p.num_params = 2;
    const double b[4] = {1.0, 2.5, 2.9, 4.2};
    p.residuals = [&](std::span<const double> x, std::span<double> f) {
        for (int i = 0; i < 4; ++i) f[i] = x[0] + i * x[1] - b[i];
    };
    p.jacobian = [](std::span<const double>, SparseMatrix& j) {
        for (int i = 0; i < 4; ++i) j(i, 0) = 1.0, j(i, 1) = i;
    };
    const auto r = minimise(p, std::vector<double>{0.0, 0.0});
    ASSERT_EQ(r.code, 0) << r.message;
    const auto c = covariance(r, 2.0);
    // A^T A = [[4, 6], [6, 14]], determinant 20.
    ASSERT_EQ(c.size(), 4u);
    EXPECT_NEAR(c[0], 2.0 * 14.0 / 20.0, 1e-12);
    EXPECT_NEAR(c[1], 2.0 * -6.0 / 20.0, 1e-12);
    EXPECT_NEAR(c[2], c[1], 1e-15);
    EXPECT_NEAR(c[3], 2.0 * 4.0 / 20.0, 1e-12);
}

TEST(LeastSquares, CovarianceLeavesUndeterminedParametersUndefined) {
    const auto r = minimise(confounded(), std::vector<double>{0.0, 0.0, 0.0});
    ASSERT_EQ(r.code, 7) << r.message;
    EXPECT_EQ(r.rank, 2u);
    EXPECT_NEAR(r.x[0] + r.x[1], 1.08, 1e-9);
    EXPECT_NEAR(r.x[2], 3.25, 1e-9);
    const auto c = covariance(r, 1.0);
    ASSERT_EQ(c.size(), 9u);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(std::isnan(c[i * 3 + j]), i < 2 || j < 2) << i << "," << j;
    EXPECT_NEAR(c[8], 0.5, 1e-12);  // two unit observations of x2
}

// Groups of observations y(g, t) = a_g exp(b t) + noise, t = 0..4: a level of each group
// and a rate they share. The levels come last and each belongs to its own rows, so they
// can be listed as separable columns.
LeastSquaresProblem grouped(int groups, bool separable) {
    LeastSquaresProblem p;
    p.num_params = std::size_t(1 + groups);
    p.num_residuals = std::size_t(5 * groups);
    auto observed = [](int g, int t) {
        return (1.0 + 0.3 * g) * std::exp(-0.2 * t) + 0.01 * std::sin(7.0 * g + t);
    };
    p.residuals = [groups, observed](std::span<const double> x, std::span<double> f) {
        for (int g = 0; g < groups; ++g)
            for (int t = 0; t < 5; ++t)
                f[std::size_t(5 * g + t)] =
                    x[std::size_t(1 + g)] * std::exp(x[0] * t) - observed(g, t);
    };
    std::vector<std::pair<std::size_t, std::size_t>> positions;
    for (int g = 0; g < groups; ++g)
        for (int t = 0; t < 5; ++t) {
            positions.emplace_back(std::size_t(5 * g + t), 0);
            positions.emplace_back(std::size_t(5 * g + t), std::size_t(1 + g));
        }
    p.pattern = testing::pattern_of(p.num_residuals, p.num_params, positions);
    p.jacobian = [groups](std::span<const double> x, SparseMatrix& j) {
        for (int g = 0; g < groups; ++g)
            for (int t = 0; t < 5; ++t) {
                const std::size_t i = std::size_t(5 * g + t);
                j(i, 0) = x[std::size_t(1 + g)] * t * std::exp(x[0] * t);
                j(i, std::size_t(1 + g)) = std::exp(x[0] * t);
            }
    };
    if (separable)
        for (int g = 0; g < groups; ++g) p.separable_columns.push_back(std::size_t(1 + g));
    return p;
}

// The levels eliminated first give the same minimum, code and covariance.
TEST(LeastSquares, SeparableColumnsGiveTheSameFit) {
    const std::vector<double> x0(9, 0.5);
    const auto plain = minimise(grouped(8, false), x0);
    const auto separated = minimise(grouped(8, true), x0);
    ASSERT_EQ(plain.code, 0) << plain.message;
    EXPECT_EQ(separated.code, 0) << separated.message;
    EXPECT_EQ(separated.rank, 9u);
    for (std::size_t j = 0; j < 9; ++j) EXPECT_NEAR(separated.x[j], plain.x[j], 1e-10) << j;
    EXPECT_NEAR(separated.x[0], -0.2, 0.01);
    ASSERT_EQ(separated.unscaled_covariance.size(), 81u);
    for (std::size_t k = 0; k < 81; ++k)
        EXPECT_NEAR(separated.unscaled_covariance[k], plain.unscaled_covariance[k],
                    1e-9 * (1.0 + std::fabs(plain.unscaled_covariance[k])));
}

// The minimiser keeps its workspace for the next problem with the same Jacobian; a
// problem in between, with another, changes nothing of the results.
TEST(LeastSquares, KeptWorkspaceGivesTheSameResults) {
    const std::vector<double> x0(7, 0.5);
    const auto first = minimise(grouped(6, true), x0);
    const auto other = minimise(exponential(0.05), std::vector<double>{1.0, 0.0});
    EXPECT_EQ(other.code, 0) << other.message;
    const auto again = minimise(grouped(6, true), x0);
    const auto kept = minimise(grouped(6, true), x0);
    for (const auto* r : {&again, &kept}) {
        EXPECT_EQ(r->x, first.x);
        EXPECT_EQ(r->rss, first.rss);
        EXPECT_EQ(r->iterations, first.iterations);
        EXPECT_EQ(r->unscaled_covariance, first.unscaled_covariance);
    }
}

// A Jacobian that sets an element outside the pattern the problem states is an error.
TEST(LeastSquares, JacobianOutsideItsPatternIsRefused) {
    LeastSquaresProblem p = grouped(3, true);
    p.jacobian = [](std::span<const double>, SparseMatrix& j) { j(0, 2) = 1.0; };
    EXPECT_THROW(minimise(p, std::vector<double>(4, 0.5)), std::out_of_range);
    LeastSquaresProblem wrong = grouped(3, true);
    wrong.pattern.cols = 5;
    const auto r = minimise(wrong, std::vector<double>(4, 0.5));
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.message, "pattern of the Jacobian does not fit the problem");
}

}  // namespace
}  // namespace kovra::numerics
