/*
 * Tests validate_data_set and validation_detail. A table of changes is applied, each to a fresh
 * three-class data set. Each case checks the code, message, help context, beep and detail text, so
 * it pins down the rule that the last failing check wins and takes its own fault with it. A
 * separate test shows that an array never created stops the checks early.
 */
#include "vpa/validation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dataset/messages.h"

namespace qel {
namespace {

// Every array here is made for three classes and one gear, so the unchanged set passes and no
// check stops early for a missing array.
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
        // Empty when the check names no class: validation_detail then returns nothing.
        std::string detail = {};  // the class and the value at fault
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
             // The frequency check fails first; the terminal-F check fails later and replaces it.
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
        // maturity ratios from 0 to 1 and natural mortalities from 0 pass
        {"ranges' ends",
         [](AssessmentData& d) {
             // Both ends of each range are accepted: 1 for maturity, and any value from 0 up for
             // M.
             d.maturity[0] = 1, d.maturity[2] = 1;
             d.M[1] = 2.5;
         },
         kValid, nullptr, 0},
        {"maturity above 1", [](AssessmentData& d) { d.maturity[2] = 5, d.maturity[1] = 1.5; },
         kBadMaturity, kIncorrectFecundity, 5,
         "Class 2: the maturity ratio is 1.5; it must be from 0 to 1"},
        {"maturity below 0", [](AssessmentData& d) { d.maturity[0] = -0.25; }, kBadMaturity,
         kIncorrectFecundity, 5, "Class 1: the maturity ratio is -0.25; it must be from 0 to 1"},
        {"negative M", [](AssessmentData& d) { d.M[0] = -0.5; }, kBadNaturalMortality,
         kIncorrectNaturalMortality, 5,
         "Class 1: the natural mortality is -0.5; it must not be negative"},
        {"maturity and M",
         [](AssessmentData& d) {
             // Both fail, so M decides; its first bad value is at index 1, shown as "Class 2".
             d.maturity[2] = 5;
             d.M[1] = -0.001;
         },
         kBadNaturalMortality, kIncorrectNaturalMortality, 5,
         "Class 2: the natural mortality is -0.001; it must not be negative"},
        {"rows and maturity",
         [](AssessmentData& d) {
             // The maturity fault at index 2 replaces the bare frequency failure, and the detail
             // reports it as "Class 3".
             d.frequency = Matrix(2, 1);
             d.maturity[2] = 2;
         },
         kBadMaturity, kIncorrectFecundity, 5,
         "Class 3: the maturity ratio is 2; it must be from 0 to 1"},
        {"M and Fterm",
         [](AssessmentData& d) {
             // The later terminal-F failure also resets the fault, so the detail is empty.
             d.M[2] = -0.2;
             d.Fterm = -1;
         },
         kFtermUndefined, kFtermNotDefined, 5},
        {"maturity and growth",
         [](AssessmentData& d) {
             d.maturity[0] = 2;
             d.k = -1;
         },
         kGrowthUndefined, kGrowthNotDefined, 5},
    };
    for (const auto& c : cases) {
        AssessmentData d = three_classes();
        c.change(d);
        const Validation v = validate_data_set(d);
        EXPECT_EQ(v.code, c.code) << c.name;
        EXPECT_EQ(v.help_context, c.help_context) << c.name;
        // No case removes an array, so none of them beeps.
        EXPECT_FALSE(v.beep) << c.name;
        if (c.message)
            EXPECT_STREQ(v.message, c.message) << c.name;
        else
            EXPECT_EQ(v.message, nullptr) << c.name;
        EXPECT_EQ(validation_detail(d, v, "."), c.detail) << c.name;
    }
    // The value in the user's decimal mark; the plus class by its label.
    AssessmentData d = three_classes();
    // The last class of a set with a plus class is labelled "+", and the value is written with the
    // comma passed in.
    d.plus_class = kWithPlusClass;
    d.maturity[2] = 1.25;
    EXPECT_EQ(validation_detail(d, validate_data_set(d), ","),
              "Class +: the maturity ratio is 1,25; it must be from 0 to 1");
}

TEST(ValidateDataSet, MissingArraysStopTheChecksWithABeep) {
    AssessmentData d;
    // The set is never built, so the frequency table does not exist. The check stops there with
    // kValid and a beep, and the bad Fterm is never reached.
    d.num_classes = 2, d.num_gears = 1, d.Fterm = -1;
    const Validation v = validate_data_set(d);
    EXPECT_TRUE(v.beep);
    EXPECT_EQ(v.code, kValid);
}

}  // namespace
}  // namespace qel
