// Sensitivity of the per-recruit results to the input parameters.
//
// The parameters, in the order of the window's check list: Linf, k, t0, a, b, M (every
// class), the terminal F and the raising factor of each gear. Each is lowered to
// base·(1 − factor) and raised to base·(1 + factor). The automatic analysis changes each
// parameter alone; the combination analysis runs every combination of the lowered and
// raised values of the chosen parameters, the last one in the list changing fastest.
// Every case runs one VPA pass and gives a line of Y/R, B/R, SSB/R and the Y/R of each
// gear, labelled by a pattern with one character per parameter: "o" at its base value,
// "-" lowered, "+" raised.
//
// A run starts with a VPA pass on the data set's parameters as they stand (they may have
// changed since the last pass), from which its base line comes and its cases start. The
// cases run on copies, so the data set's parameters stay exactly as they are. What a run
// leaves behind is the VPA results of that first pass; when that pass fails the run fails
// and the data set keeps the results it had.
#pragma once

#include <string>
#include <vector>

#include "analyses/run_progress.h"
#include "dataset/assessment_data.h"
#include "tables/result_table.h"

namespace qel {

inline constexpr const char* kEnterProportion = "Please enter a proportion as factor of 1";
inline constexpr const char* kCheckTwoParameters = "Check at least 2 parameters !";
inline constexpr const char* kCheckAtMostParameters = "Check at most 20 parameters !";
inline constexpr const char* kLinfBelowLastClass =
    "L inf is lower than length of last class. Proceed with L inf as lower value?";

// 2^20 VPA passes is already a long wait; more would never end.
inline constexpr int kMaxCombinedParameters = 20;

enum class SensitivityMode { automatic = 1, combination = 2 };

struct SensitivityOptions {
    SensitivityMode mode = SensitivityMode::automatic;
    long double factor = 0.1L;
    // Combination mode: the chosen parameters, one flag per check-list item (7 + g).
    std::vector<bool> checked;
};

// Check-list items: "L inf", "k", "t0", "a", "b", "M", "F term", "Gear 1", ….
std::vector<std::string> sensitivity_parameter_names(int num_gears);

// Why the options make no run ("" when they do): a factor that is not a number, fewer
// than 2 or more than kMaxCombinedParameters chosen parameters.
std::string check_sensitivity_options(const SensitivityOptions& options, int num_gears);

// Whether the run lowers Linf to or below the last size limit that the VPA needs below it
// (the upper limit of the last class, or the lower limit of a plus class), so that the
// user is asked kLinfBelowLastClass first. Cases with such a Linf fail (see below).
bool sensitivity_asks_about_linf(const AssessmentData& d, const SensitivityOptions& options);

// One VPA pass so that the results match the current parameters before the first run;
// on failure the data set keeps the results it had and the error propagates.
void sensitivity_opening_pass(AssessmentData& d);

struct SensitivityLine {
    std::string pattern;
    // The VPA pass or the sums of this case raised a computing error: no values.
    bool failed = false;
    long double yield = 0, biomass = 0, ssb = 0;
    std::vector<long double> yield_gear;  // [g]
};

struct SensitivityResult {
    int num_gears = 0;
    std::vector<SensitivityLine> lines;  // the base line first, then one per case

    bool any_failed() const;
};

// Runs the analysis. A case whose computation fails gives a failed line and the run goes
// on. Throws std::invalid_argument for options that check_sensitivity_options refuses,
// ComputeError or ArrayError when the pass on the data set's own parameters fails, and
// RunCancelled when `progress` stops the run (the data set then stays as it was). The
// steps of the progress are the cases.
SensitivityResult run_sensitivity(AssessmentData& d, const SensitivityOptions& options,
                                  RunProgress* progress = nullptr);

// What the error box of a run with failed cases says below its text: the cases that have
// no values, the first kNamedFailedCases of them named and the rest counted, so that the
// box of a run of a thousand failed cases still fits on the screen; "" when none failed.
inline constexpr int kNamedFailedCases = 20;
std::string failed_cases_text(const SensitivityResult& result);

// The result text of the Sensitivity window, as a table: the heading row "Parameters",
// "Y/R", "Biomass", "SSB", "Y/R G. " and each gear's number, then a row per line labelled
// "'pattern'" with Y/R, B/R and SSB/R in number(8, 2) and each gear's Y/R in number(6, 2);
// a failed line has empty cells.
inline constexpr const char* kSensitivityTable = "Sensitivity";
ResultTable sensitivity_table(const SensitivityResult& result);
// The text before the first run: the heading alone, its texts padded with blanks.
ResultTable sensitivity_opening_table(int num_gears);

}  // namespace qel
