#include "vpa/qmath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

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

// The text of a computing error reaches the user's message box: it says what failed.
TEST(CheckedOperations, ErrorsSayWhatFailed) {
    double slot = 0;
    const struct {
        std::function<void()> operation;
        std::string message;
    } cases[] = {
        {[] { qexp(20000); }, "invalid result in exp"},
        {[] { qexp(NAN); }, "invalid argument of exp"},
        {[] { qln(0); }, "logarithm of a non-positive number"},
        {[] { qdiv(1, 0); }, "division by zero"},
        {[] { qdiv(1e4000L, 1e-4000L); }, "invalid result in division"},
        {[] { qpow(-8, 1.0L / 3); }, "real power of a negative number"},
        {[] { qpow(NAN, 2); }, "invalid power"},
        {[] { qpow(10, 1e6L + 0.5L); }, "invalid result in exp"},
        {[] { qpow(1e3000L, 2); }, "invalid result in power"},
        {[] { qpow(0, -3); }, "division by zero"},
        {[&] { store(slot, 1e400L, "N"); }, "N out of range"},
        {[] { finite(INFINITY, "sums per recruit"); }, "invalid result in sums per recruit"},
    };
    for (const auto& c : cases) {
        try {
            c.operation();
            ADD_FAILURE() << c.message << ": no error";
        } catch (const ComputeError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    EXPECT_EQ(slot, 0);
}

// One power applied to many numbers follows the rule of qpow for each of them.
TEST(Power, OneExponentForManyNumbers) {
    const Power cube(3), root(0.5L), inverse_square(-2);
    EXPECT_EQ(cube(-2), -8);
    EXPECT_EQ(cube(0), 0);
    EXPECT_EQ(root(4), 2);
    EXPECT_EQ(root(0), 0);
    EXPECT_THROW(root(-4), ComputeError);
    EXPECT_EQ(inverse_square(-2), 0.25L);
    EXPECT_THROW(inverse_square(0), ComputeError);
    EXPECT_EQ(Power(0)(0), 1);
    // A real power of a positive number is e^(y ln x) to the last bit, down to the
    // smallest numbers and up to the largest.
    const Power real(0.3L);
    for (long double number : {1e-4940L, 1e-300L, 0.37L, 1.0L, 2.5L, 1e4000L}) {
        const volatile long double x = number;  // computed at run time on both sides
        EXPECT_EQ(real(x), qexp(0.3L * qln(x))) << static_cast<double>(number);
    }
    EXPECT_THROW(Power(2.5L)(1e4000L), ComputeError);
}

}  // namespace
}  // namespace qel
