// The one data set of the program: catch of one period by class and gear, the
// biological parameters, the settings of the current run and the results of the last
// virtual population analysis.
//
// Scalars are long double (80-bit extended reals on x86-64); vectors and matrices are
// 0-based, bounds-checked arrays of doubles owned by the data set and re-created whole
// by create_data_structure(). n stands for num_classes and g for num_gears.
#pragma once

#include <optional>
#include <string>

#include "dataset/checked_array.h"

namespace qel {

// The codes of the data set and its files. Each is a type of its own, so that no code is
// given where another is meant; a file may hold any other value of a code, which is kept
// and written back as it was read.

// class_code: what the classes are.
enum ClassCode : int { kNoClassKind = 0, kAgeClasses = 1, kSizeClasses = 2 };
// plus_class: whether the last class holds every older fish.
enum PlusClass : int { kPlusClassUnset = 0, kNoPlusClass = 1, kWithPlusClass = 2 };
// plus_method: how the VPA treats a plus class.
enum PlusMethod : int { kPlusTraditional = 0, kPlusIgnore = 1, kPlusAverage = 2 };
// convert_mode: whether the catch is raised in number (by the raising factors) or to the
// total catch in weight (by the gear percentages).
enum ConvertMode : int { kConvertNumber = 0, kConvertWeight = 1 };

// Largest data set accepted: beyond these a header is taken as damaged rather than
// allocating arrays of that size.
inline constexpr int kMaxClasses = 10000;
inline constexpr int kMaxGears = 1000;
// The most values that the table of an analysis holds, its rows times its columns: as
// many as the catches of the largest data set. An analysis whose options would make more
// (a column per gear times many points or years) is refused, before it takes gigabytes.
inline constexpr long long kMaxResultValues = static_cast<long long>(kMaxClasses) * kMaxGears;

inline constexpr long double kDefaultVpaPrecision = 1.0e-12L;
// Age given to the upper limit of a plus class: the class lasts for ever.
inline constexpr long double kPlusClassUpperAge = 1.0e12L;

enum class VpaMethod { standard, cohort };

struct AssessmentData {
    // Header (data file or data editor).
    std::string title;
    int num_classes = 0;
    int num_gears = 0;
    ClassCode class_code = kNoClassKind;
    PlusClass plus_class = kPlusClassUnset;
    long double lo_limit = 0;   // lower limit of the first class: an age or a length
    long double class_int = 0;  // width of every class

    Matrix frequency;  // [n][g] catch in numbers of class i by gear j

    // Parameters (parameter file or parameter editor).
    long double Linf = 0, k = 0, t0 = 0;  // von Bertalanffy growth
    long double a = 0, b = 0;             // weight = a * length^b
    long double Fterm = 0;                // fishing mortality of the last class
    long double total_catch = 0;          // total catch in weight, 0 when not known
    Vector M;                             // [n] natural mortality
    Vector maturity;                      // [n] maturity ratio
    Vector gear_percent;  // [g] share of the catch in weight, in use while total_catch != 0
    Vector gear_factor;   // [g] raising factors, in use while total_catch == 0

    // Settings of the current run.
    ConvertMode convert_mode = kConvertNumber;
    long double vpa_precision = kDefaultVpaPrecision;
    PlusMethod plus_method = kPlusTraditional;
    int younger_ages = 0;
    VpaMethod vpa_method = VpaMethod::standard;  // the checked item of the Run VPA menu
    // The choices of a yield-per-recruit analysis are its YprOptions, which its window
    // keeps (yield_per_recruit.h).

    // Results of the last VPA run.
    Vector age_limit, length_limit, weight_limit;  // [n+1] at each class limit
    Vector mean_age, mean_length, mean_weight;     // [n] survivor-weighted class means
    Vector N;                                      // [n] survivors entering each class
    Vector Z, F;                                   // [n] total and fishing mortality
    Matrix F_gear;                                 // [n][g]
    Matrix raised_catch;  // [n][g] frequency times the gear's raising factor
    Vector class_catch;   // [n] raised catch summed over the gears
    Vector duration;      // [n] time spent in each class

    // Work cells of the per-recruit engine.
    Vector YR_gear;  // [g]
    long double pr_factor = 0, pr_YR = 0, pr_BR = 0, pr_SSBR = 0;

    bool structure_exists = false;  // the arrays exist for the current n and g
    bool data_loaded = false;       // the frequencies came from a data file

    bool has_plus_class() const { return plus_class == kWithPlusClass; }
};

// (Re-)creates every vector and matrix from num_classes and num_gears, zero-filled,
// fills the limits of the class kind and sets structure_exists. The catch, M,
// maturity, gear values and all results are lost; scalars are kept. Throws ArrayError
// for counts below 0 or above kMaxClasses / kMaxGears.
void create_data_structure(AssessmentData& d);

// Re-creates the arrays for new numbers of classes and gears as create_data_structure
// does, but keeps the catch, M, maturity and gear values of the classes and gears that
// remain; the results are lost.
void resize_data_structure(AssessmentData& d);

// Whether the catch table has num_classes rows of num_gears values (trivially so for a data
// set without classes).
bool catch_fits_counts(const AssessmentData& d);
// Whether M and maturity exist with num_classes values and the raising factors and gear
// percentages with num_gears.
bool parameters_fit_counts(const AssessmentData& d);

// The numbers of classes and gears that arrays of the data set were made for: those of the
// catch table (its rows, and the values of each), or those of the class and gear vectors
// of the parameters (M and maturity, raising factors and percentages). Nothing when the
// arrays do not exist, hold no class, or differ among themselves.
struct ArrayCounts {
    int classes = 0;
    int gears = 0;
};
std::optional<ArrayCounts> catch_counts(const AssessmentData& d);
std::optional<ArrayCounts> parameter_counts(const AssessmentData& d);

// The classes and the gears that the arrays of the data set hold: the numbers of the
// header as far as the arrays reach, which is less when the header has changed since the
// arrays were made for it, and 0 without arrays. What a window lays out rows for.
int classes_in_arrays(const AssessmentData& d);
int gears_in_arrays(const AssessmentData& d);

// The label of class i (from 0) in the tables and grids: its number from 1, or "+" for
// the last class when it is a plus class.
std::string class_label(const AssessmentData& d, int i);

// Fills age_limit (age classes) or length_limit (size classes) from lo_limit and
// class_int, adding the width one class after another in double; other class codes
// fill nothing.
void fill_class_limits(AssessmentData& d);

}  // namespace qel
