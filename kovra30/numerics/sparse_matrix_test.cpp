/*
 * Checks SparseMatrix against hand-written dense values: element access and its refusals, both
 * products, the row lists of a column, and that euclidean_norm equals the library's dnrm2 exactly.
 */
#include "sparse_matrix.h"

#include <gsl/gsl_blas.h>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "testing/sparsity_pattern.h"

namespace kovra::numerics {
namespace {

// A 4 x 3 matrix with five elements in its pattern, listed out of order and twice.
SparseMatrix small_matrix() {
    // The list names (0, 0) twice, yet the test below expects five elements.
    SparseMatrix a(testing::pattern_of(4, 3, {{2, 1}, {0, 0}, {0, 2}, {3, 1}, {2, 0}, {0, 0}}));
    a(0, 0) = 1.5;
    a(0, 2) = -2.0;
    a(2, 0) = 4.0;
    a(3, 1) = 0.25;
    // The constructor set every value to 0.0, so += on this element gives 3.0.
    a(2, 1) += 3.0;
    return a;
}

TEST(SparseMatrix, ElementsOutsideThePatternAreRefused) {
    SparseMatrix a = small_matrix();
    EXPECT_EQ(a.pattern().size(), 5u);
    EXPECT_TRUE(a.pattern().valid());
    // Row 1 has no elements in the pattern, so any column of it throws.
    EXPECT_THROW(a(1, 0), std::out_of_range);  // a row without elements
    EXPECT_THROW(a(0, 1), std::out_of_range);
    EXPECT_THROW(a(4, 0), std::out_of_range);  // outside the matrix
    EXPECT_THROW(a(0, 3), std::out_of_range);
    // The row selected last does not stand in for another.
    EXPECT_EQ(a(2, 1), 3.0);
    // Row 3 holds only column 1. This check shows that selecting row 3 after row 2 drops row 2's
    // column 0.
    EXPECT_THROW(a(3, 0), std::out_of_range);
    EXPECT_EQ(a(0, 2), -2.0);
}

TEST(SparseMatrix, ProductsEqualTheDenseOnes) {
    const SparseMatrix a = small_matrix();
    const double dense[4][3] = {{1.5, 0, -2.0}, {0, 0, 0}, {4.0, 3.0, 0}, {0, 0.25, 0}};
    const std::vector<double> x{0.5, -1.0, 2.0}, f{1.0, 7.0, -0.5, 2.0};
    std::vector<double> ax(4), atf(3);
    a.multiply(x, ax);
    a.multiply_transposed(f, atf);
    // Exact equality holds because multiply sums in the dense order, and the zero terms of the
    // dense sum add nothing.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ax[i], dense[i][0] * x[0] + dense[i][1] * x[1] + dense[i][2] * x[2]);
    for (int j = 0; j < 3; ++j) {
        double sum = 0.0;
        for (int i = 0; i < 4; ++i) sum += f[i] * dense[i][j];
        EXPECT_EQ(atf[j], sum);
    }
    std::vector<std::size_t> rows(a.column_rows(1).begin(), a.column_rows(1).end());
    EXPECT_EQ(rows, (std::vector<std::size_t>{2, 3}));
}

TEST(SparseMatrix, NormIsTheReferenceBlasNorm) {
    // Squaring 1e-300 directly would underflow and squaring 1e200 would overflow. Only the scaled
    // sum matches dnrm2 bit for bit on these.
    const std::vector<std::vector<double>> vectors{{3.0, 4.0},
                                                   {0.0, 0.0},
                                                   {-7.0},
                                                   {1e-300, 0.0, 3e-301, -2e-300},
                                                   {1e200, 1e200, -3e199},
                                                   {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7}};
    for (const auto& v : vectors) {
        const gsl_vector_const_view view = gsl_vector_const_view_array(v.data(), v.size());
        EXPECT_EQ(euclidean_norm(v), gsl_blas_dnrm2(&view.vector));
    }
}

}  // namespace
}  // namespace kovra::numerics
