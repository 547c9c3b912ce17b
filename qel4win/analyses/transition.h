// Transition analysis: the stock projected year by year from the state of the last VPA
// run after a change in fishing mortality, showing how yield, biomass and spawning
// biomass per recruit move from the present equilibrium towards a new one.
//
// The fishing mortality of each gear is multiplied by factors or replaced by given
// values, in the first simulated year only or with changes for each year; recruitment is
// constant or follows a Beverton and Holt or Ricker model of the year's spawning biomass
// per recruit; a stochastic run repeats the projection with lognormal recruitment and
// summarises the iterations by yearly means, variances, 95% limits and modes.
//
// Every iteration starts from one recruit followed through the classes at the present
// fishing mortality, whose sums are the year-0 row. One simulated year moves the
// survivors of each class into the next class, so a year lasts one class width. A plus
// class keeps its own survivors from one year to the next: the projection starts it with
// the stock that a steady inflow of entrants builds up in it, and each year counts its
// numbers over one class width, so unchanged fishing with constant recruitment stays at
// the starting equilibrium.
//
// A run projects a copy of the data set. What it leaves behind in the data set, when it
// succeeds, is the results of one VPA pass on the current inputs and, in the per-recruit
// cells, the values of the last simulated year; when it fails, the data set stays as it
// was.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analyses/random_generator.h"
#include "analyses/recruitment.h"
#include "analyses/run_progress.h"
#include "analyses/stochastic_summary.h"
#include "dataset/assessment_data.h"
#include "dataset/transition_file.h"
#include "tables/result_table.h"

namespace qel {

inline constexpr const char* kIncorrectFactors = "one or more factors are incorrect";
inline constexpr const char* kYearsLargerThanOne =
    "The number of years to simulate must be larger than 1";
inline constexpr const char* kIterationsLargerThanOne =
    "The number of iterations must be larger than 1";
inline constexpr const char* kTransitionNeedsAgeClasses =
    "The transition analysis needs a data set of age classes";
inline constexpr const char* kTooManyTransitionYears =
    "The number of years to simulate must not exceed 10000";
inline constexpr const char* kNegativeVariance = "The variance must not be negative";

inline constexpr int kMaxTransitionYears = 10000;

// The choices of the transition window.
struct TransitionSettings {
    FChange f_change = FChange::multiply;
    ChangeYears apply = ChangeYears::first_year;
    RecruitModel model = RecruitModel::constant;
    long double A = 1, B = 0;  // parameters of the model
    long double V = 0;         // variance of the recruitment multiplier, stochastic runs
    int years = 20;            // Y
    bool stochastic = false;
    int iterations = 30;  // I of a stochastic run; a deterministic run has one
    // Multiply with all changes in the first year: the factor of each gear, in gear
    // order; NaN stands for a cell that does not hold a number. None may be negative.
    std::vector<long double> factors;
    // The other combinations: the transition file chosen in the open dialog.
    std::string transition_file;
};

// Why a run does not start.
struct TransitionRefusal {
    std::string message;
    int help_context = 0;  // 0 for a plain information box
    // For the transition file: the file, the line and the value; for a negative factor:
    // the gear and the factor.
    std::string detail;
};

// The settings checked and the transition file read whole, before anything runs.
struct PreparedTransition {
    std::optional<TransitionRefusal> refusal;
    TransitionSettings settings;
    TransitionChanges changes;    // from the transition file
    int missing_file_values = 0;  // needed values past the end of the file, taken as 0
    // The first of the file's values that the run has no room for.
    std::optional<SkippedValue> first_file_value_not_read;
};

// The layout of the transition file that the settings call for, on the data set's classes
// and gears.
TransitionFileLayout transition_file_layout(const AssessmentData& d, const TransitionSettings& s);

// Checks the settings against the data set and reads the transition file they need; a
// refusal names the first problem found, a number in it with `decimal_point`. A factor
// that is not a number or is negative is refused with kIncorrectFactors, a negative one
// with the gear and the factor as its detail.
PreparedTransition prepare_transition(const AssessmentData& d, const TransitionSettings& s,
                                      const std::string& decimal_point = ".");

struct TransitionResult {
    int num_gears = 0;
    int years = 0;  // Y
    bool stochastic = false;
    int iterations = 1;
    std::uint32_t seed = 0;       // the random generator's state at the start of the run
    long double step_length = 1;  // one simulated year: one class width, in the time unit of k
    int missing_file_values = 0;
    TransitionYearValues base;                      // year 0: at the present fishing mortality
    std::vector<TransitionYearValues> year_values;  // deterministic: year y at y − 1
    StochasticSummary summary;                      // stochastic
};

// Called with the values of each simulated year of each iteration (both from 1).
using TransitionYearObserver =
    std::function<void(int iteration, int year, const TransitionYearValues& values)>;

// Runs a prepared transition with the random generator seeded from the VPA's recruits and
// the clock's time of day. Throws std::invalid_argument for a refused preparation,
// ComputeError or ArrayError when a computation fails, RunCancelled when `progress` stops
// the run (the data set then stays as it was). The steps of the progress are the simulated
// years of all iterations.
TransitionResult run_transition(AssessmentData& d, const PreparedTransition& p, const Clock& clock,
                                RunProgress* progress = nullptr);
// The same from a given seed, so that a run can be repeated exactly.
TransitionResult run_transition_from_seed(AssessmentData& d, const PreparedTransition& p,
                                          std::uint32_t seed,
                                          const TransitionYearObserver& observer = {},
                                          RunProgress* progress = nullptr);

// What the user must know beside the table: a year that is not one time unit long,
// values of the transition file taken as 0. `decimal_point` is the user's.
std::vector<std::string> transition_notes(const TransitionResult& r,
                                          const std::string& decimal_point);

// Name of the table of a transition window.
inline constexpr const char* kTransitionTable = "Transition";

// The results as the transition window shows them: the heading row "Year", "Y/R", "B/R",
// "SSB/R", "Y/R G. " and each gear's number; row 1 holds year 0, then come the years
// (deterministic: rows 2..Y + 1, and an empty row Y + 2) or five blocks, each a title row
// ("Means", "Variances", "Lower 95%", "Upper 95%", "Modes") and a row per year (5Y + 7
// rows). Years are numbers; the values are in fixed(8, 3). The text copy has the heading
// "Year\tY/R\tB/R\tSSB/R\tY/R Gear 1...", the year-0 line, then the years or the blocks
// under the titles "Means", "Variances", "Lower 95%", "Upper 95%" and "Mode".
//
// Column keys: "year", "yield", "biomass", "ssb" and "yield_gear_1" ... for the charts.
ResultTable transition_table(const TransitionResult& r);

}  // namespace qel
