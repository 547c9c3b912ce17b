// Puts back parts of the data set that an analysis changes while it runs.
//
// An analysis that works on the data set in place (projections per recruit overwrite the
// survivors, total mortality and mean weights; the sensitivity analysis changes the
// parameters and runs VPA passes) takes a guard over the fields it changes. The guard
// copies them when it is made and puts them back, bit for bit, when it goes out of
// scope, whether the analysis ended normally or through an exception; release() keeps
// the current values instead.
#pragma once

#include <utility>
#include <vector>

#include "assessment_data.h"

namespace qel {

struct GuardedFields {
    std::vector<Vector AssessmentData::*> vectors;
    std::vector<Matrix AssessmentData::*> matrices;
    std::vector<long double AssessmentData::*> scalars;
};

// What the projections per recruit overwrite: N, Z and the mean weights.
GuardedFields per_recruit_fields();
// Everything a VPA pass writes.
GuardedFields vpa_result_fields();

class DataSetGuard {
  public:
    DataSetGuard(AssessmentData& d, const GuardedFields& fields);
    ~DataSetGuard() { restore(); }
    DataSetGuard(const DataSetGuard&) = delete;
    DataSetGuard& operator=(const DataSetGuard&) = delete;

    // Puts the saved values back now; the guard then has nothing left to do.
    void restore() noexcept;
    // Keeps the values the data set holds now.
    void release() noexcept { data_ = nullptr; }

  private:
    AssessmentData* data_;
    std::vector<std::pair<Vector AssessmentData::*, Vector>> vectors_;
    std::vector<std::pair<Matrix AssessmentData::*, Matrix>> matrices_;
    std::vector<std::pair<long double AssessmentData::*, long double>> scalars_;
};

}  // namespace qel
