// The check made before every analysis of the data set.
#pragma once

#include <string>

#include "dataset/assessment_data.h"

namespace qel {

// The outcome of the check: kValid, or the failing check. The numbers are those the check
// has always returned.
enum ValidationCode : int {
    kValid = 0,
    kBadFrequencies = 1,       // the catch table does not have a row per class
    kGrowthUndefined = 2,      // Linf, k, a or b below 0
    kFtermUndefined = 3,       // terminal F below 0
    kBadMaturity = 4,          // not one maturity ratio per class, or one outside 0..1
    kBadNaturalMortality = 5,  // not one natural mortality per class, or a negative one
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
    // For a maturity ratio or natural mortality out of its range: the first class (from 0)
    // whose value is, and the value; -1 when the check failed for another reason.
    int fault_class = -1;
    double fault_value = 0;
};

Validation validate_data_set(const AssessmentData& d);

// What the error box of `v` says below its text: the class and the value at fault
// ("Class 5: the maturity ratio is 1.5; it must be from 0 to 1"), the value written with
// `decimal_point`. Empty when the check names no class.
std::string validation_detail(const AssessmentData& d, const Validation& v,
                              const std::string& decimal_point);

inline bool passed(const Validation& v) {
    return v.code == kValid;
}

}  // namespace qel
