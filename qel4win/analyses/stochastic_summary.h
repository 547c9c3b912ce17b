// Summary of a stochastic transition run: for each simulated year and each per-recruit
// quantity (Y/R, B/R, SSB/R and the Y/R of each gear), the mean over the iterations,
// the variance, the 95% limits and the mode of a lognormal distribution with that mean
// and variance.
//
// The iterations are accumulated as deviations from the base values (the per-recruit
// values at the fishing mortality of the start of the run) and their squares.
#pragma once

#include <cstddef>
#include <vector>

namespace qel {

// The per-recruit values of one year of a transition run.
struct TransitionYearValues {
    long double yield = 0;                // Y/R
    long double biomass = 0;              // B/R
    long double ssb = 0;                  // SSB/R
    std::vector<long double> gear_yield;  // Y/R of each gear
};

// Sums over the iterations, for each year 1..years, of d and d² with d = value − base.
class StochasticAccumulators {
  public:
    // All sums start at 0; the number of gears is that of `base`.
    StochasticAccumulators(int years, TransitionYearValues base);

    // Adds the deviations of year `year` (1..years) of one iteration and their squares.
    // Throws ArrayError for a year outside the run or a different number of gears.
    void accumulate_year(int year, const TransitionYearValues& values);

    int years() const { return years_; }
    int gears() const { return static_cast<int>(base_.gear_yield.size()); }
    const TransitionYearValues& base() const { return base_; }
    TransitionYearValues sum(int year) const;             // Σd of year 1..years
    TransitionYearValues sum_of_squares(int year) const;  // Σd²

  private:
    // Y/R, B/R, SSB/R, then the Y/R of each gear.
    int quantities() const { return 3 + gears(); }
    std::size_t first(int year) const;  // of the year's quantities; checks the year
    TransitionYearValues values_at(const std::vector<long double>& sums, int year) const;

    TransitionYearValues base_;
    int years_;
    // Year by year, the quantities of each year one after another.
    std::vector<long double> sum_, sum_sq_;
};

// The five blocks of the summary, each with one entry per year (index year − 1).
struct StochasticSummary {
    std::vector<TransitionYearValues> means, variances, lower, upper, modes;
};

// With I = `iterations` (at least 1), for every quantity of every year:
//   d̄ = Σd / I, mean m = base + d̄;
//   variance v = Σd²/I − d̄², taken as 0 when within a relative 1e−6 of d̄²
//     (which also makes identical iterations give exactly 0);
//   σ² = ln(v/m² + 1), μ = ln m − σ²/2; limits e^(μ ∓ 1.96·σ); mode m / (v/m² + 1)^(3/2).
// A mean within the rounding of forming it, |m| <= I·ε·|base| (ε the precision of a long
// double), is 0: the iterations all end near 0 (a stock that collapsed), and the sum of
// their deviations from the base cancels it up to rounding errors of either sign.
// A quantity whose mean is 0 without spread (v = 0) has limits and mode 0. Any other mean
// that is not positive has no lognormal distribution: ComputeError.
StochasticSummary summarise_stochastic(const StochasticAccumulators& accumulators, int iterations);

}  // namespace qel
