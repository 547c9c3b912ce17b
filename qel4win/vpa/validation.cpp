#include "vpa/validation.h"

#include "dataset/messages.h"

namespace qel {

namespace {

struct Failure {
    ValidationCode code;
    const char* message;
    int help_context;
};

constexpr Failure kFailures[] = {
    {kBadFrequencies, kIncorrectFrequencyData, kHelpFrequencyData},
    {kGrowthUndefined, kGrowthNotDefined, kHelpParameters},
    {kFtermUndefined, kFtermNotDefined, kHelpParameters},
    {kBadMaturity, kIncorrectFecundity, kHelpParameters},
    {kBadNaturalMortality, kIncorrectNaturalMortality, kHelpParameters},
    {kNoDataSet, kDataSetNotDefined, kHelpDataSet},
};

Validation with_message(ValidationCode code, bool beep) {
    for (const Failure& f : kFailures)
        if (f.code == code) return {code, beep, f.message, f.help_context};
    return {code, beep, nullptr, 0};
}

}  // namespace

Validation validate_data_set(const AssessmentData& d) {
    const int n = d.num_classes;
    if (n <= 0 || d.num_gears <= 0) return with_message(kNoDataSet, false);
    ValidationCode code = kValid;
    if (!d.frequency.created()) return with_message(code, true);
    if (d.frequency.rows() != n) code = kBadFrequencies;
    if (!d.maturity.created()) return with_message(code, true);
    if (d.maturity.size() != n) code = kBadMaturity;
    if (!d.M.created()) return with_message(code, true);
    if (d.M.size() != n) code = kBadNaturalMortality;
    if (d.Linf < 0 || d.k < 0 || d.a < 0 || d.b < 0) code = kGrowthUndefined;
    if (d.Fterm < 0) code = kFtermUndefined;
    return with_message(code, false);
}

}  // namespace qel
