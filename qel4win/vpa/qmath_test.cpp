#include "vpa/qmath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qel {
namespace {

TEST(Power, FollowsThePowerRule) {
    struct Case {
        long double x, y, expected;
    };
    const Case cases[] = {
        {5, 0, 1},      {0, 0, 1},    {0, 2.5L, 0}, {-2, 3, -8},
        {2, -2, 0.25L}, {4, 0.5L, 2}, {-3, 2, 9},   {1.5L, 2, 2.25L},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(qpow(c.x, c.y), c.expected, 1e-15L) << c.x << "^" << c.y;
}

TEST(Power, InvalidCasesAreComputingErrors) {
    EXPECT_THROW(qpow(-8, 1.0L / 3), ComputeError);
    EXPECT_THROW(qpow(0, -1), ComputeError);
    EXPECT_THROW(qpow(0, -0.5L), ComputeError);
    EXPECT_THROW(qpow(10, 1e6L), ComputeError);  // overflow
    EXPECT_THROW(qpow(NAN, 2), ComputeError);
}

TEST(CheckedOperations, OverflowDivisionAndLogarithm) {
    EXPECT_THROW(qexp(20000), ComputeError);
    EXPECT_EQ(qexp(-20000), 0);  // underflow is 0
    EXPECT_THROW(qln(0), ComputeError);
    EXPECT_THROW(qln(-1), ComputeError);
    EXPECT_THROW(qdiv(1, 0), ComputeError);
    EXPECT_THROW(qdiv(0, 0), ComputeError);
    EXPECT_EQ(qdiv(1, 4), 0.25L);
}

}  // namespace
}  // namespace qel
