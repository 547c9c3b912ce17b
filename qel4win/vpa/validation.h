// The check made before every analysis of the data set.
#pragma once

#include "dataset/assessment_data.h"

namespace qel {

// The outcome of the check: kValid, or the failing check. The numbers are those the check
// has always returned.
enum ValidationCode : int {
    kValid = 0,
    kBadFrequencies = 1,       // the catch table does not have a row per class
    kGrowthUndefined = 2,      // Linf, k, a or b below 0
    kFtermUndefined = 3,       // terminal F below 0
    kBadMaturity = 4,          // not one maturity ratio per class
    kBadNaturalMortality = 5,  // not one natural mortality per class
    kNoDataSet = 9,            // no classes or no gears
};

struct Validation {
    // Of the checks from kBadFrequencies to kBadNaturalMortality, made in the order
    // frequencies, maturity, natural mortality, growth, terminal F, the last one that fails
    // decides.
    ValidationCode code = kValid;
    // An array of checks 1-3 did not exist: the checks stopped there and the computer
    // should beep.
    bool beep = false;
    const char* message = nullptr;  // error box text, null for code 0
    int help_context = 0;
};

Validation validate_data_set(const AssessmentData& d);

inline bool passed(const Validation& v) {
    return v.code == kValid;
}

}  // namespace qel
