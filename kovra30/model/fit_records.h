// Records that the model fit and the regressions between ages leave in the data model, and
// the mode of the fit that the data model remembers.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "missing.h"

namespace kovra {

// What a model fit prints, asks and writes: the kind of run that calls it.
enum class FitMode : int {
    scan = 0,      // prints nothing, never asks; writes kovravar.dat
    peel = 1,      // prints its result-code line; may ask the re-run question
    standard = 2,  // full report; writes kovravar.dat, kovra_sum.dat, kovra_res.dat
};

// The smallest model window the survey model can be fitted to: two ages (the oldest age
// shares the effect of the age below it, which leaves one effect to fix at 1) and four
// years (the last year's effect is the mean of the three years' before it).
inline constexpr int kMinModelAges = 2;
inline constexpr int kMinModelYears = 4;

// Outcome of one model fit: the minimiser's result code and its verdict.
struct FitError {
    int ifail = 0;
    std::string fit_verdict;  // "Good solution", "KOVRA error", "Poor convergence", ...
};

inline constexpr int kRegressionPoints = 200;

// One value for each of the kRegressionPoints points of a regression record, the missing
// value where none was set. Only the points up to the last one set take memory: a data
// set has hundreds of records, most of them with a few dozen points or none.
class PointValues {
  public:
    static constexpr std::size_t size() { return kRegressionPoints; }

    double operator[](std::size_t k) const { return k < values_.size() ? values_[k] : kMissing; }
    // Point k for writing; std::out_of_range beyond the last point.
    double& operator[](std::size_t k) {
        if (k >= size()) throw std::out_of_range("a regression record has 200 points");
        if (k >= values_.size()) values_.resize(k + 1, kMissing);
        return values_[k];
    }
    // Every point.
    void fill(double value) {
        if (value == kMissing)
            values_.clear();
        else
            values_.assign(size(), value);
    }
    bool operator==(const PointValues& other) const {
        for (std::size_t k = 0; k < size(); ++k)
            if (!((*this)[k] == other[k])) return false;
        return true;
    }

    // The values of every point, in order.
    class const_iterator {
      public:
        using value_type = double;
        using difference_type = std::ptrdiff_t;
        const_iterator() = default;
        const_iterator(const PointValues* points, std::size_t k) : points_(points), k_(k) {}
        double operator*() const { return (*points_)[k_]; }
        const_iterator& operator++() {
            ++k_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++k_;
            return before;
        }
        bool operator==(const const_iterator& other) const { return k_ == other.k_; }

      private:
        const PointValues* points_ = nullptr;
        std::size_t k_ = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

  private:
    std::vector<double> values_;
};

// Regression of the log index at an older age on that at a younger age of the same
// cohorts. Entry k is drawn only where x_values[k] is not the missing value.
struct AgeRegression {
    // The record with all its points: the data model refuses an array of records whose
    // size, counted so, does not fit 32 bits.
    static constexpr std::size_t kRecordBytes = (2 + 6 * kRegressionPoints) * sizeof(double);

    double intercept = 0.0;
    double slope = 0.0;
    PointValues x_values, fitted_values, se_fitted, half_width, upper_bound, lower_bound;
};

}  // namespace kovra
