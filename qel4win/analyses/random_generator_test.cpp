#include "analyses/random_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "vpa/qmath.h"

namespace qel {
namespace {

TEST(RandomGenerator, SequenceFromASeed) {
    RandomGenerator r(0);
    // Each draw is the state it reaches over 2^32, exactly.
    const std::uint32_t states[] = {1u, 134775814u, 3698175007u, 870078620u};
    for (const std::uint32_t s : states) EXPECT_EQ(r.uniform(), s / 4294967296.0);
    r = RandomGenerator(123456789u);
    EXPECT_DOUBLE_EQ(r.uniform(), 0.5437291511334479);
    EXPECT_DOUBLE_EQ(r.uniform(), 0.39581031049601734);
    EXPECT_DOUBLE_EQ(r.uniform(), 0.390883170068264);
}

TEST(RandomGenerator, TheEndsOfTheRange) {
    // States whose next state is 2^32 − 1 and 0: the draws are just below 1 and exactly 0.
    RandomGenerator r(1298181734u);
    EXPECT_EQ(r.uniform(), 4294967295.0 / 4294967296.0);
    r = RandomGenerator(649090867u);
    EXPECT_EQ(r.uniform(), 0.0);
}

TEST(TransitionSeed, RecruitsPlusTheProductOfTheTimeFields) {
    struct Case {
        double recruits;
        TimeOfDay time;
        std::uint32_t seed;
    };
    const Case cases[] = {
        {1000.7, {10, 20, 30, 400}, 1000u + 10u * 20u * 30u * 400u},
        {1000.7, {0, 20, 30, 400}, 1000u},             // midnight hour: the product is 0
        {5.0e9, {0, 0, 0, 0}, 705032704u},             // 5e9 − 2^32
        {4294967295.0, {23, 59, 59, 999}, 79982936u},  // the sum wraps around
        {-1.5, {0, 0, 0, 0}, 4294967295u},             // −1 as a 32-bit pattern
    };
    for (const auto& c : cases)
        EXPECT_EQ(transition_seed(c.recruits, c.time), c.seed) << c.recruits;
    EXPECT_THROW(transition_seed(std::nan(""), {}), ComputeError);
    EXPECT_THROW(transition_seed(INFINITY, {}), ComputeError);
}

TEST(TransitionSeed, TheSystemClockGivesATimeOfDay) {
    const TimeOfDay now = SystemClock().now();
    EXPECT_TRUE(now.hour >= 0 && now.hour <= 23 && now.minute >= 0 && now.minute <= 59 &&
                now.second >= 0 && now.second <= 60 && now.millisecond >= 0 &&
                now.millisecond <= 999);
}

}  // namespace
}  // namespace qel
