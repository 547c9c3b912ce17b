/*
 * Produces the program's uniform random draws, reads the local time of day and combines the
 * recruits with that time into a transition seed; the generator's sequence depends only on its
 * state, so the seed fixes it.
 */
#include "analyses/random_generator.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "vpa/qmath.h"

namespace qel {

namespace {

constexpr std::uint32_t kMultiplier = 134775813u;
constexpr long double kTwoTo32 = 4294967296.0L;

}  // namespace

double RandomGenerator::uniform() {
    // Unsigned arithmetic wraps modulo 2^32.
    state_ = state_ * kMultiplier + 1u;
    // The state is at most 2^32 − 1, so the quotient stays below 1.
    return static_cast<double>(state_) / static_cast<double>(kTwoTo32);
}

TimeOfDay SystemClock::now() const {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Milliseconds within the current second, 0..999.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms)};
}

std::uint32_t transition_seed(double recruits, const TimeOfDay& time) {
    if (!std::isfinite(recruits)) throw ComputeError("number of recruits out of range");
    // The whole part of the recruits, reduced modulo 2^32 as a 32-bit integer would hold it.
    long double whole = std::fmod(std::trunc(static_cast<long double>(recruits)), kTwoTo32);
    // fmod keeps the sign, so recruits of −1.5 give −1, wrapped here to 4294967295.
    if (whole < 0) whole += kTwoTo32;
    const auto r = static_cast<std::uint32_t>(whole);
    // Any zero field, such as hour 0, makes the product 0 and the seed the recruits alone.
    const auto product =
        static_cast<std::uint32_t>(time.hour) * static_cast<std::uint32_t>(time.minute) *
        static_cast<std::uint32_t>(time.second) * static_cast<std::uint32_t>(time.millisecond);
    return r + product;
}

}  // namespace qel
