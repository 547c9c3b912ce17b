// Texts of the program's message boxes and the help context that each error box carries.
#pragma once

#include <string>

#include "dataset/assessment_data.h"

namespace qel {

// Help contexts of the error boxes.
enum HelpContext {
    kHelpDataFile = 1,
    kHelpParameterFile = 2,
    kHelpDataSet = 3,
    kHelpFrequencyData = 4,
    kHelpParameters = 5,
    kHelpTransitionFile = 6,
    kHelpGraphSource = 7,
};

inline constexpr const char* kErroneousDataFile = "Erroneous data file";
inline constexpr const char* kErroneousParameterFile = "Erroneous parameter file";
inline constexpr const char* kComputingErrors =
    "The data set or parameters entered lead to computing errors, please check";
inline constexpr const char* kDataSetNotDefined = "Data set not defined";
inline constexpr const char* kIncorrectFrequencyData =
    "Incorrect frequency data: create or open new data file";
inline constexpr const char* kGrowthNotDefined = "One or more growth parameters are not defined";
inline constexpr const char* kFtermNotDefined = "Terminal fishing mortality not defined";
inline constexpr const char* kIncorrectFecundity = "Incorrect fecundity vector";
inline constexpr const char* kIncorrectNaturalMortality = "Incorrect natural mortality vector";
inline constexpr const char* kErroneousTransitionFile = "Erroneous transition file";
inline constexpr const char* kNoGraphSource =
    "A form containing the data to be graphed must be active!";
inline constexpr const char* kNoDataStructure =
    "A data structure does not exist: create or open a data file";
// Save while the numbers of classes and gears of the header differ from those that the
// arrays were made for (typed in the data editor, before Create data).
inline std::string header_unlike_arrays(int array_classes, int array_gears, int classes,
                                        int gears) {
    const auto counted = [](int n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    return "The arrays of the data set hold " + counted(array_classes, "class", "classes") +
           " and " + counted(array_gears, "gear", "gears") + ", its header " +
           counted(classes, "class", "classes") + " and " + counted(gears, "gear", "gears") +
           ": Create data makes the arrays for the new numbers.";
}
// A file that ends before all its values: how many were read as 0.
inline std::string values_past_the_end(int count, const std::string& file_name) {
    return count == 1 ? "1 value lay past the end of " + file_name + " and was taken as 0"
                      : std::to_string(count) + " values lay past the end of " + file_name +
                            " and were taken as 0";
}

// A file holding values that were not read, the first of them `value` on line `line`:
// `why` says why ("the data set has no room for them").
inline std::string values_not_read(const std::string& file_name, const std::string& why, int line,
                                   const std::string& value) {
    return "Not every value of " + file_name + " was read: " + why +
           ". The first value not read is \"" + value + "\", on line " + std::to_string(line) + ".";
}
inline constexpr const char* kNoRoomInTheDataSet = "the data set has no room for them";
inline constexpr const char* kTheRunNeedsFewer = "the run needs fewer";

// The editors.
inline constexpr const char* kEnterANumber = "Please, enter a numerical value";
inline constexpr const char* kVectorIllDefined = "Vector ill-defined";
inline constexpr const char* kAskGears = "Please, fill in number of gears";
inline constexpr const char* kAskClasses = "Please fill in number of classes";
// A number of classes or gears refused: typed in the data editor's header, or in the prompt
// for it when the parameters are edited without a data set.
inline std::string classes_count_rule() {
    return "The number of classes must be a whole number from 1 to " + std::to_string(kMaxClasses) +
           ".";
}
inline std::string gears_count_rule() {
    return "The number of fishing gears must be a whole number from 1 to " +
           std::to_string(kMaxGears) + ".";
}
inline constexpr const char* kModified = "Modified";

inline constexpr const char* kPlusClassHint =
    "You can set the method for dealing with plus class in VPA Options - Default is the "
    "traditional method";
inline constexpr const char* kT0LargerThanFirstAge =
    "t0 is larger than age of first class. This may yield negative weights!";
inline constexpr const char* kLinfTooSmallStandard =
    "Linf is smaller than the size of the last class: QEL can't continue";
inline constexpr const char* kLinfTooSmallCohort =
    "Linf is smaller than the size of the last class! QEL can't continue";
inline constexpr const char* kReenterLinf = "Re-enter Linf in parameters box.";
inline constexpr const char* kRelativeErrorOf = "Relative error of ";
// Status panel 2 when the F solver had to widen the precision of the VPA options (and when
// the Run VPA menu opens with a precision other than 1e-12), before the precision in
// scientific notation with one digit.
inline constexpr const char* kVpaPrecisionSetTo = "VPA precision set to ";
// Print: the printer, or the file printed to, could not be opened; followed by its name.
inline constexpr const char* kCannotPrintTo = "The document cannot be printed to ";
inline constexpr const char* kConfirmExit = "Do you want to exit the program?";
// A probability below 0 given to the inverse of the normal distribution.
inline constexpr const char* kNegativeUniform = "Valor Uniforme Negatiu!";

}  // namespace qel
