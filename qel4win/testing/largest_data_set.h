// The largest data set the program takes, for the tests that walk it through the
// analyses and windows.
#pragma once

#include <cmath>

#include "dataset/assessment_data.h"

namespace qel::test {

// 10,000 size classes by 1,000 gears, with made-up catches and parameters under which a
// VPA runs: ten million catches, 80 MB.
inline AssessmentData largest_data_set() {
    AssessmentData d;
    d.title = "largest";
    d.num_classes = kMaxClasses;
    d.num_gears = kMaxGears;
    d.class_code = kSizeClasses;
    d.plus_class = kWithPlusClass;
    d.lo_limit = 1;
    d.class_int = 0.012L;
    create_data_structure(d);
    for (int i = 0; i < kMaxClasses; ++i)
        for (int j = 0; j < kMaxGears; ++j)
            d.frequency.at(i, j) = (1000 * std::exp(-3.0 * i / kMaxClasses) + 1) *
                                   (1 + (i * 7 + j * 13) % 100 / 100.0) / kMaxGears;
    d.Linf = 130;
    d.k = 0.1L;
    d.t0 = 0;
    d.a = 1e-5L;
    d.b = 3;
    d.Fterm = 0.5L;
    for (int i = 0; i < kMaxClasses; ++i) {
        d.M.at(i) = 0.28;
        d.maturity.at(i) = i < kMaxClasses / 3 ? 0 : 1;
    }
    d.gear_factor.fill(1);
    return d;
}

}  // namespace qel::test
