// The program's random numbers: a 32-bit linear congruential generator whose draws
// are x := x · 134775813 + 1 (mod 2^32), returning x / 2^32 in [0, 1).
//
// A transition run seeds it from the number of recruits of the last VPA and the time of
// day, so two runs differ; the same seed gives the same sequence of draws, so a run is
// repeated exactly by seeding it with the state it started from.
#pragma once

#include <cstdint>

namespace qel {

class RandomGenerator {
  public:
    explicit RandomGenerator(std::uint32_t state = 0) : state_(state) {}

    // One draw: advances the state and returns it over 2^32.
    double uniform();

  private:
    std::uint32_t state_;
};

// Local time of day, as the seed takes it.
struct TimeOfDay {
    int hour = 0;         // 0..23
    int minute = 0;       // 0..59
    int second = 0;       // 0..59
    int millisecond = 0;  // 0..999
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual TimeOfDay now() const = 0;
};

// The computer's local time.
class SystemClock : public Clock {
  public:
    TimeOfDay now() const override;
};

// Seed of a transition run: trunc(recruits) + hour · minute · second · millisecond in
// 32-bit arithmetic that wraps around. Throws ComputeError when `recruits` is not a
// finite number.
std::uint32_t transition_seed(double recruits, const TimeOfDay& time);

}  // namespace qel
