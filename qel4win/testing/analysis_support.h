// Helpers of the analysis tests: a data set after a VPA run, and a bit-for-bit
// comparison of two data sets.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "dataset/assessment_data.h"
#include "testing/fixtures.h"
#include "testing/largest_data_set.h"
#include "testing/same_bits.h"
#include "vpa/vpa.h"

namespace qel::test {

inline AssessmentData after_vpa(const std::string& fixture,
                                VpaMethod method = VpaMethod::standard) {
    AssessmentData d = load_fixture(fixture);
    d.vpa_method = method;
    run_vpa(d);
    return d;
}

// Two age classes of width 1 from age 1, one gear, without natural mortality, every
// weight 1 (b = 0) and only the second class mature, after a cohort analysis: F is ln 2
// in both classes, so one recruit leaves half its numbers in each class. Without a plus
// class the catches 100 and 50 give N = 200, 100; with one (the second class), the
// catches 100 and 100 do.
inline AssessmentData two_age_classes(bool plus_class) {
    AssessmentData d;
    d.title = plus_class ? "two age classes, the second a plus class" : "two age classes";
    d.num_classes = 2;
    d.num_gears = 1;
    d.class_code = kAgeClasses;
    d.plus_class = plus_class ? kWithPlusClass : kNoPlusClass;
    d.lo_limit = 1;
    d.class_int = 1;
    create_data_structure(d);
    d.frequency.at(0, 0) = 100;
    d.frequency.at(1, 0) = plus_class ? 100 : 50;
    d.Linf = 100;
    d.k = 0.5L;
    d.a = 1;
    d.b = 0;
    d.Fterm = std::log(2.0L);
    d.maturity.at(1) = 1;
    d.gear_factor.at(0) = 1;
    d.vpa_method = VpaMethod::cohort;
    run_vpa(d);
    return d;
}

// The largest data set the program takes after a standard VPA.
inline AssessmentData largest_after_vpa() {
    AssessmentData d = largest_data_set();
    d.vpa_method = VpaMethod::standard;
    run_vpa(d);
    return d;
}

// Every field of the data set, except the work cells of the per-recruit engine
// (pr_factor, the per-recruit results and YR_gear), which hold the last evaluation.
inline void expect_same_data_set(const AssessmentData& a, const AssessmentData& b,
                                 const std::string& context) {
#define QEL_SAME(field) EXPECT_TRUE(a.field == b.field) << context << ": " #field
#define QEL_SAME_BITS(field) EXPECT_TRUE(same_bits(a.field, b.field)) << context << ": " #field
    QEL_SAME(title);
    QEL_SAME(num_classes);
    QEL_SAME(num_gears);
    QEL_SAME(class_code);
    QEL_SAME(plus_class);
    QEL_SAME(lo_limit);
    QEL_SAME(class_int);
    QEL_SAME_BITS(frequency);
    QEL_SAME(Linf);
    QEL_SAME(k);
    QEL_SAME(t0);
    QEL_SAME(a);
    QEL_SAME(b);
    QEL_SAME(Fterm);
    QEL_SAME(total_catch);
    QEL_SAME_BITS(M);
    QEL_SAME_BITS(maturity);
    QEL_SAME_BITS(gear_percent);
    QEL_SAME_BITS(gear_factor);
    QEL_SAME(convert_mode);
    QEL_SAME(vpa_precision);
    QEL_SAME(plus_method);
    QEL_SAME(younger_ages);
    QEL_SAME(vpa_method);
    QEL_SAME_BITS(age_limit);
    QEL_SAME_BITS(length_limit);
    QEL_SAME_BITS(weight_limit);
    QEL_SAME_BITS(mean_age);
    QEL_SAME_BITS(mean_length);
    QEL_SAME_BITS(mean_weight);
    QEL_SAME_BITS(N);
    QEL_SAME_BITS(Z);
    QEL_SAME_BITS(F);
    QEL_SAME_BITS(F_gear);
    QEL_SAME_BITS(raised_catch);
    QEL_SAME_BITS(class_catch);
    QEL_SAME_BITS(duration);
    QEL_SAME(structure_exists);
    QEL_SAME(data_loaded);
#undef QEL_SAME
#undef QEL_SAME_BITS
}

}  // namespace qel::test
