#include "vpa/validation.h"

#include "dataset/messages.h"
#include "dataset/number_format.h"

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

// A class whose value is out of its range, and the value.
struct Fault {
    int class_index = -1;
    double value = 0;
};

// The first value of `v` (of n) that `in_range` refuses; none when all pass.
template <class InRange>
Fault first_out_of_range(const Vector& v, InRange in_range) {
    for (int i = 0; i < v.size(); ++i)
        if (!in_range(v.at(i))) return {i, v.at(i)};
    return {};
}

Validation with_message(ValidationCode code, bool beep, Fault fault = {}) {
    for (const Failure& f : kFailures)
        if (f.code == code)
            return {code, beep, f.message, f.help_context, fault.class_index, fault.value};
    return {code, beep, nullptr, 0, -1, 0};
}

}  // namespace

Validation validate_data_set(const AssessmentData& d) {
    const int n = d.num_classes;
    if (n <= 0 || d.num_gears <= 0) return with_message(kNoDataSet, false);
    ValidationCode code = kValid;
    Fault fault;
    // Each check that fails takes the place of those before it, with its fault.
    const auto fails = [&](ValidationCode failing, Fault at = {}) {
        code = failing;
        fault = at;
    };
    if (!d.frequency.created()) return with_message(code, true);
    if (d.frequency.rows() != n) fails(kBadFrequencies);
    if (!d.maturity.created()) return with_message(code, true, fault);
    // A maturity ratio is a share of the class; a natural mortality below 0 would make
    // fish of nothing.
    if (d.maturity.size() != n) {
        fails(kBadMaturity);
    } else if (const Fault f =
                   first_out_of_range(d.maturity, [](double v) { return v >= 0 && v <= 1; });
               f.class_index >= 0) {
        fails(kBadMaturity, f);
    }
    if (!d.M.created()) return with_message(code, true, fault);
    if (d.M.size() != n) {
        fails(kBadNaturalMortality);
    } else if (const Fault f = first_out_of_range(d.M, [](double v) { return v >= 0; });
               f.class_index >= 0) {
        fails(kBadNaturalMortality, f);
    }
    if (d.Linf < 0 || d.k < 0 || d.a < 0 || d.b < 0) fails(kGrowthUndefined);
    if (d.Fterm < 0) fails(kFtermUndefined);
    return with_message(code, false, fault);
}

std::string validation_detail(const AssessmentData& d, const Validation& v,
                              const std::string& decimal_point) {
    if (v.fault_class < 0) return {};
    const std::string value = localise(general_text(v.fault_value, 15, 0), decimal_point, "");
    const std::string cls = "Class " + class_label(d, v.fault_class) + ": ";
    if (v.code == kBadMaturity)
        return cls + "the maturity ratio is " + value + "; it must be from 0 to 1";
    if (v.code == kBadNaturalMortality)
        return cls + "the natural mortality is " + value + "; it must not be negative";
    return {};
}

}  // namespace qel
