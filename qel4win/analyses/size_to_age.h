// Conversion of a data set of size classes into one of whole age classes.
//
// The catch of each size class and gear is shared among the ages in proportion to the
// part of the class's length range that lies between the lengths reached at two
// consecutive ages on the von Bertalanffy curve; the natural mortality and maturity of
// an age are the means of the classes' values weighted by those shares; a plus class
// goes wholly to the last age. The terminal F of the age data is the fishing mortality
// that the size VPA gives the stock beyond the last whole age (Fterm with a plus class).
//
// The conversion runs its own VPA on a copy of the data set, with the conversion and
// method in force, so that the mortalities it uses are those of the data as they stand;
// the data set itself is not changed.
#pragma once

#include <string>

#include "dataset/assessment_data.h"

namespace qel {

inline constexpr const char* kSizeToAgeNeedsSizeClasses =
    "Only a data set of size classes can be converted to ages";

struct AgeConversion {
    std::string title;
    int num_gears = 0;
    int plus_class = kNoPlusClass;
    int first_age = 0;           // a0, the whole age below the first class's lower limit
    int last_age = 0;            // a1
    Matrix shares;               // [n][m]: the share of size class i in age first_age + a
    Matrix age_catch;            // [m][g]: the catch as entered (not raised) by age and gear
    Vector age_M;                // [m]
    Vector age_maturity;         // [m]
    long double terminal_F = 0;  // F1
    long double Linf = 0, k = 0, t0 = 0, a = 0, b = 0;
    Vector gear_factor;  // [g]: the raising factors of the VPA run

    int num_ages() const { return last_age - first_age + 1; }
};

// Why the data set cannot be converted, with the help context of its error box and what
// it says below its text (the class and the value that the check of the data set refuses,
// written with `decimal_point`); an empty message when it can.
struct ConversionCheck {
    std::string message;
    int help_context = 0;
    std::string detail = {};
};
ConversionCheck check_size_to_age(const AssessmentData& d, const std::string& decimal_point = ".");

// Throws std::invalid_argument with the message of check_size_to_age, and ComputeError
// when the VPA or the conversion's own arithmetic fails (no age receives any class, more
// ages than a data set can hold, a value beyond the range of a double).
AgeConversion convert_size_to_age(const AssessmentData& d);

// The catch as entered, of all gears: of the size classes, and the part of it that the
// ages of `c` hold. Each size class gives its catch to the ages in proportion to its
// lengths between the lengths at two whole ages, so the lengths below the length at the
// first age give theirs to none: the first age is the age at the first limit with its
// fraction dropped, which for a negative age (a negative t0) lies above that limit.
struct CatchInAges {
    long double sizes = 0;
    long double ages = 0;
    // Whether the ages hold all of it, up to the rounding of the shares.
    bool whole() const;
};
CatchInAges catch_in_ages(const AssessmentData& d, const AgeConversion& c);
// What the user is told when the ages do not hold all the catch ("" when they do): the
// percentage that they hold, one decimal (99.9 at most), and the length below which the
// rest lies, with `decimal_point` as the decimal mark.
std::string catch_in_ages_note(const AgeConversion& c, const CatchInAges& in_ages,
                               const std::string& decimal_point);

// Texts of the age-class data file and parameter file. The data file's header holds
// plain integers: ages, gears, 1 (age classes), first age, 1 (width), plus_class. The
// parameter file's third line asks for one M per age, its fifth gives no total catch,
// so its sixth holds the raising factors. Computed values take the form of their field: a
// terminal F worked out from the size classes has the five decimals of line 4.
std::string format_age_data_file(const AgeConversion& c);
std::string format_age_parameter_file(const AgeConversion& c);

}  // namespace qel
