#include "normal_equations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "testing/sparsity_pattern.h"

namespace kovra::numerics::detail {
namespace {

// A Jacobian shaped like the survey model's: `groups` columns that each own a few rows
// (the cohorts), then `shared` columns that every row may touch (the effects). Some
// elements are left out at random; the group columns come last, as the cohorts do.
struct GroupedJacobian {
    std::size_t groups, shared, rows;
    std::vector<double> dense;  // rows x cols, row-major
    SparseMatrix jac;

    std::size_t cols() const { return groups + shared; }
    double operator()(std::size_t i, std::size_t j) const { return dense[i * cols() + j]; }
};

GroupedJacobian grouped_jacobian(std::size_t groups, std::size_t shared, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<std::pair<std::size_t, std::size_t>> positions;
    std::vector<double> values;
    std::size_t row = 0;
    for (std::size_t g = 0; g < groups; ++g)
        for (std::size_t k = 0; k < 1 + g % 4; ++k, ++row) {
            positions.emplace_back(row, shared + g);
            values.push_back(1.0 + u(rng));
            for (std::size_t e = 0; e < shared; ++e)
                if ((e + row) % 3 != 0) positions.emplace_back(row, e), values.push_back(u(rng));
        }
    for (std::size_t e = 0; e + 1 < shared; ++e, ++row) {  // rows of the shared columns only
        positions.emplace_back(row, e), values.push_back(0.5);
        positions.emplace_back(row, e + 1), values.push_back(-0.5);
    }
    GroupedJacobian j{groups, shared, row, std::vector<double>(row * (groups + shared), 0.0), {}};
    for (std::size_t t = 0; t < positions.size(); ++t)
        j.dense[positions[t].first * j.cols() + positions[t].second] = values[t];
    j.jac = SparseMatrix(testing::pattern_of(row, j.cols(), positions));
    for (std::size_t t = 0; t < positions.size(); ++t)
        j.jac(positions[t].first, positions[t].second) = values[t];
    return j;
}

std::vector<std::size_t> group_columns(const GroupedJacobian& j) {
    std::vector<std::size_t> c;
    for (std::size_t g = 0; g < j.groups; ++g) c.push_back(j.shared + g);
    return c;
}

// (J^T J + mu diag(d)^2) x, densely.
std::vector<double> normal_product(const GroupedJacobian& j, double mu,
                                   const std::vector<double>& d, const std::vector<double>& x) {
    const std::size_t n = j.cols();
    std::vector<double> jx(j.rows, 0.0), y(n, 0.0);
    for (std::size_t i = 0; i < j.rows; ++i)
        for (std::size_t c = 0; c < n; ++c) jx[i] += j(i, c) * x[c];
    for (std::size_t c = 0; c < n; ++c) {
        for (std::size_t i = 0; i < j.rows; ++i) y[c] += j(i, c) * jx[i];
        y[c] += mu * d[c] * d[c] * x[c];
    }
    return y;
}

TEST(NormalEquations, SchurComplementSolvesTheWholeSystem) {
    for (const bool separable : {true, false}) {
        const GroupedJacobian j = grouped_jacobian(12, 7, 3);
        const std::vector<std::size_t> groups = group_columns(j);
        NormalEquations ne(j.jac, separable ? groups : std::vector<std::size_t>{});
        // The diagonal block, the twelve group columns, first; without one, in order.
        std::vector<std::size_t> order(j.cols());
        for (std::size_t c = 0; c < order.size(); ++c)
            order[c] = separable ? (c + j.shared) % j.cols() : c;
        EXPECT_TRUE(std::ranges::equal(ne.columns(), order));
        ne.form(j.jac);
        const std::size_t n = j.cols();
        std::vector<double> d(n), rhs(n), x(n);
        for (std::size_t c = 0; c < n; ++c)
            d[c] = 0.5 + 0.1 * double(c), rhs[c] = std::sin(1.0 + c);
        for (const double mu : {1e-3, 0.7, 40.0}) {
            ASSERT_TRUE(ne.factorise(mu, d));
            ASSERT_TRUE(ne.solve(rhs, x));
            const auto back = normal_product(j, mu, d, x);
            for (std::size_t c = 0; c < n; ++c) EXPECT_NEAR(back[c], rhs[c], 1e-10) << c;
        }
    }
}

TEST(NormalEquations, ColumnsSharingARowAreNotSeparated) {
    // The first group column also appears in a row of the second: only the first of the
    // two joins the diagonal block, as listed.
    const GroupedJacobian j = grouped_jacobian(3, 2, 5);
    std::vector<std::pair<std::size_t, std::size_t>> positions;
    for (std::size_t i = 0; i < j.rows; ++i)
        for (std::size_t c = 0; c < j.cols(); ++c)
            if (j(i, c) != 0.0) positions.emplace_back(i, c);
    positions.emplace_back(1, j.shared + 0);  // row 1 belongs to group 1
    SparseMatrix jac(testing::pattern_of(j.rows, j.cols(), positions));
    NormalEquations ne(jac, group_columns(j));
    // Groups 0 and 2 make the diagonal block; group 1 goes with the rest, in order.
    const std::size_t s = j.shared;
    EXPECT_TRUE(std::ranges::equal(ne.columns(), std::vector<std::size_t>{s, s + 2, 0, 1, s + 1}));
}

TEST(NormalEquations, ASingularMatrixGoesToTheModifiedDecomposition) {
    // Two identical columns and mu = 0: the plain decomposition fails, the modified one
    // still gives a step.
    SparseMatrix jac(SparsityPattern::dense(3, 2));
    for (std::size_t i = 0; i < 3; ++i) jac(i, 0) = jac(i, 1) = 1.0 + double(i);
    NormalEquations ne(jac, {});
    ne.form(jac);
    const std::vector<double> d{1.0, 1.0}, rhs{2.0, 2.0};
    std::vector<double> x(2);
    ASSERT_TRUE(ne.factorise(0.0, d));
    ASSERT_TRUE(ne.solve(rhs, x));
    EXPECT_TRUE(std::isfinite(x[0]) && std::isfinite(x[1]));
    // A zero column with mu = 0 in the diagonal block: likewise.
    SparseMatrix zero(SparsityPattern::dense(2, 1));
    NormalEquations one(zero, std::vector<std::size_t>{0});
    one.form(zero);
    EXPECT_TRUE(one.factorise(0.0, std::vector<double>{1.0}));
}

TEST(NormalEquations, TriangularFactorAndInverse) {
    const GroupedJacobian j = grouped_jacobian(9, 6, 11);
    NormalEquations ne(j.jac, group_columns(j));
    ne.form(j.jac);
    const std::size_t n = j.cols();
    // R^T R = (J P)^T (J P), P the order of columns().
    std::vector<double> r;
    ne.triangular_factor(j.jac, r);
    const auto col = ne.columns();
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = 0; b < n; ++b) {
            double rtr = 0.0, jtj = 0.0;
            for (std::size_t k = 0; k <= std::min(a, b); ++k) rtr += r[k * n + a] * r[k * n + b];
            for (std::size_t i = 0; i < j.rows; ++i) jtj += j(i, col[a]) * j(i, col[b]);
            EXPECT_NEAR(rtr, jtj, 1e-12 * (1.0 + std::fabs(jtj))) << a << "," << b;
            if (a > b) {
                EXPECT_EQ(r[a * n + b], 0.0);
            }
        }
    // (J^T J)^-1 J^T J = I, leaving out a column marked as zero.
    std::vector<double> c;
    const double bound = ne.inverse(std::vector<char>(n, 0), c);
    EXPECT_TRUE(std::isfinite(bound));
    EXPECT_GE(bound, 1.0);
    for (std::size_t a = 0; a < n; ++a) {
        std::vector<double> column(n);
        for (std::size_t b = 0; b < n; ++b) column[b] = c[b * n + a];
        const auto unit = normal_product(j, 0.0, std::vector<double>(n, 0.0), column);
        for (std::size_t b = 0; b < n; ++b) EXPECT_NEAR(unit[b], a == b ? 1.0 : 0.0, 1e-9);
    }
}

}  // namespace
}  // namespace kovra::numerics::detail
