// The missing value of the data model: every double array marks an absent datum
// with this exact value, and readers compare with it exactly.
#pragma once

namespace kovra {

inline constexpr double kMissing = -99.0;

inline bool is_missing(double v) {
    return v == kMissing;
}

}  // namespace kovra
