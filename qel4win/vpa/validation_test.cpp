#include "vpa/validation.h"

#include <gtest/gtest.h>

#include <functional>

#include "dataset/messages.h"

namespace qel {
namespace {

AssessmentData three_classes() {
    AssessmentData d;
    d.num_classes = 3, d.num_gears = 1, d.class_code = kAgeClasses;
    create_data_structure(d);
    return d;
}

TEST(ValidateDataSet, TheLastFailingCheckDecides) {
    struct Case {
        const char* name;
        std::function<void(AssessmentData&)> change;
        ValidationCode code;
        const char* message;
        int help_context;
    };
    const Case cases[] = {
        {"all zero passes", [](AssessmentData&) {}, kValid, nullptr, 0},
        {"no classes", [](AssessmentData& d) { d.num_classes = 0; }, kNoDataSet, kDataSetNotDefined,
         3},
        {"no gears", [](AssessmentData& d) { d.num_gears = -1; }, kNoDataSet, kDataSetNotDefined,
         3},
        {"frequency rows", [](AssessmentData& d) { d.frequency = Matrix(2, 1); }, kBadFrequencies,
         kIncorrectFrequencyData, 4},
        {"maturity", [](AssessmentData& d) { d.maturity = Vector(4); }, kBadMaturity,
         kIncorrectFecundity, 5},
        {"M", [](AssessmentData& d) { d.M = Vector(2); }, kBadNaturalMortality,
         kIncorrectNaturalMortality, 5},
        {"growth", [](AssessmentData& d) { d.b = -1; }, kGrowthUndefined, kGrowthNotDefined, 5},
        {"Fterm", [](AssessmentData& d) { d.Fterm = -0.1L; }, kFtermUndefined, kFtermNotDefined, 5},
        {"rows and Fterm",
         [](AssessmentData& d) {
             d.frequency = Matrix(2, 1);
             d.Fterm = -1;
         },
         kFtermUndefined, kFtermNotDefined, 5},
        {"M and growth",
         [](AssessmentData& d) {
             d.M = Vector(1);
             d.Linf = -5;
         },
         kGrowthUndefined, kGrowthNotDefined, 5},
    };
    for (const auto& c : cases) {
        AssessmentData d = three_classes();
        c.change(d);
        const Validation v = validate_data_set(d);
        EXPECT_EQ(v.code, c.code) << c.name;
        EXPECT_EQ(v.help_context, c.help_context) << c.name;
        EXPECT_FALSE(v.beep) << c.name;
        if (c.message)
            EXPECT_STREQ(v.message, c.message) << c.name;
        else
            EXPECT_EQ(v.message, nullptr) << c.name;
    }
}

TEST(ValidateDataSet, MissingArraysStopTheChecksWithABeep) {
    AssessmentData d;
    d.num_classes = 2, d.num_gears = 1, d.Fterm = -1;
    const Validation v = validate_data_set(d);
    EXPECT_TRUE(v.beep);
    EXPECT_EQ(v.code, kValid);
}

}  // namespace
}  // namespace qel
