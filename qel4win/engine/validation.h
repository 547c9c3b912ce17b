// The check made before every analysis of the data set.
#pragma once

#include "assessment_data.h"

namespace qel {

struct Validation {
    // 0 when the data set may be analysed; otherwise the code of the failing check:
    // 9 no classes or gears, 1 frequencies, 4 maturity, 5 natural mortality, 2 growth
    // parameters, 3 terminal F. Of checks 1-5 the last one that fails decides.
    int code = 0;
    // An array of checks 1-3 did not exist: the checks stopped there and the computer
    // should beep.
    bool beep = false;
    const char* message = nullptr;  // error box text, null for code 0
    int help_context = 0;
};

Validation validate_data_set(const AssessmentData& d);

}  // namespace qel
