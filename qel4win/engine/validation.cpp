/*
 * Checks that a data set has what an analysis needs and maps the outcome to a code with its
 * message and help context from kFailures. No classes or gears gives code 9 at once. A missing
 * frequency, maturity or M array stops the check with a beep. The size and sign checks that follow
 * each overwrite the code, and 0 means all passed.
 */
#include "validation.h"

#include "messages.h"

namespace qel {

namespace {

struct Failure {
    int code;
    const char* message;
    int help_context;
};

// Code 0 has no entry, so with_message gives a null message for it.
constexpr Failure kFailures[] = {
    {1, kIncorrectFrequencyData, kHelpFrequencyData}, {2, kGrowthNotDefined, kHelpParameters},
    {3, kFtermNotDefined, kHelpParameters},           {4, kIncorrectFecundity, kHelpParameters},
    {5, kIncorrectNaturalMortality, kHelpParameters}, {9, kDataSetNotDefined, kHelpDataSet},
};

// A code not in the table gets a null message and help context 0.
Validation with_message(int code, bool beep) {
    for (const Failure& f : kFailures)
        if (f.code == code) return {code, beep, f.message, f.help_context};
    return {code, beep, nullptr, 0};
}

}  // namespace

Validation validate_data_set(const AssessmentData& d) {
    const int n = d.num_classes;
    if (n <= 0 || d.num_gears <= 0) return with_message(9, false);
    int code = 0;
    // A missing array ends the check with a beep and the code found so far. For example, wrong
    // frequency rows with maturity missing give code 1 and a beep; a missing frequency array gives
    // code 0.
    if (!d.frequency.created()) return with_message(code, true);
    if (d.frequency.rows() != n) code = 1;
    if (!d.maturity.created()) return with_message(code, true);
    if (d.maturity.size() != n) code = 4;
    if (!d.M.created()) return with_message(code, true);
    if (d.M.size() != n) code = 5;
    // Later checks overwrite earlier codes, so the last failing check wins: a wrong M size
    // together with a negative Fterm gives code 3.
    if (d.Linf < 0 || d.k < 0 || d.a < 0 || d.b < 0) code = 2;
    if (d.Fterm < 0) code = 3;
    return with_message(code, false);
}

}  // namespace qel
