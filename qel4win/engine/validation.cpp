#include "validation.h"

#include "messages.h"

namespace qel {

namespace {

Validation with_message(int code, bool beep) {
    Validation v{code, beep, nullptr, 0};
    switch (code) {
        case 1:
            v.message = kIncorrectFrequencyData, v.help_context = kHelpFrequencyData;
            break;
        case 2:
            v.message = kGrowthNotDefined, v.help_context = kHelpParameters;
            break;
        case 3:
            v.message = kFtermNotDefined, v.help_context = kHelpParameters;
            break;
        case 4:
            v.message = kIncorrectFecundity, v.help_context = kHelpParameters;
            break;
        case 5:
            v.message = kIncorrectNaturalMortality, v.help_context = kHelpParameters;
            break;
        case 9:
            v.message = kDataSetNotDefined, v.help_context = kHelpDataSet;
            break;
        default:
            break;
    }
    return v;
}

}  // namespace

Validation validate_data_set(const AssessmentData& d) {
    const int n = d.num_classes;
    if (n <= 0 || d.num_gears <= 0) return with_message(9, false);
    int code = 0;
    if (!d.frequency.created()) return with_message(code, true);
    if (d.frequency.rows() != n) code = 1;
    if (!d.maturity.created()) return with_message(code, true);
    if (d.maturity.size() != n) code = 4;
    if (!d.M.created()) return with_message(code, true);
    if (d.M.size() != n) code = 5;
    if (d.Linf < 0 || d.k < 0 || d.a < 0 || d.b < 0) code = 2;
    if (d.Fterm < 0) code = 3;
    return with_message(code, false);
}

}  // namespace qel
