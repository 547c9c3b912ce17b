// Limits of what one data set may hold. The files name their own extents; these bounds
// keep every count inside the records and the dialog, and every array to a size that a
// real stock could need, before anything is allocated.
#pragma once

namespace kovra::lowestoft {

// Series boxes of the series-selection dialog, and slots of the fleet records.
inline constexpr int kMaxTuningSeries = 30;
// Biomass boxes of the series-selection dialog.
inline constexpr int kMaxBiomassSeries = 10;
// Data rows of a biomass file.
inline constexpr int kMaxBiomassRows = 100;
// Ages run from 0 to this.
inline constexpr int kMaxAge = 100;
// Years lie in this range, and all files of a data set together span at most
// kMaxYearSpan years.
inline constexpr int kMinYear = 1;
inline constexpr int kMaxYear = 9998;
inline constexpr int kMaxYearSpan = 250;

}  // namespace kovra::lowestoft
