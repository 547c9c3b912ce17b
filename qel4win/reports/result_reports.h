// The tables of the Summary and Full Results windows, made from the data set after a VPA
// run and its global statistics. Both throw ComputeError when a value cannot be computed
// (a division by zero, such as a summary without recruits).
#pragma once

#include "dataset/assessment_data.h"
#include "tables/result_table.h"
#include "vpa/global_statistics.h"

namespace qel {

// Names of the tables of the Summary window, in the order of its text copy. The
// "Population" page shows the first, the "Catch" page the other two.
inline constexpr const char* kSummaryCatchTable = "Catch";
inline constexpr const char* kSummaryPerRecruitTable = "Catch per recruit";
inline constexpr const char* kSummaryPopulationTable = "Population";

ResultTables summary_tables(const AssessmentData& d, const GlobalStatistics& s);

// Names of the tables of the Full Results window, in the order of its pages and of its
// text copy. The first six are the pages of the same caption; the last four share the
// page "Global Results". Class i is row i + 1 of the class tables.
inline constexpr const char* kGlobalDataTable = "Global data";
inline constexpr const char* kCatchNumberTable = "Catch -- Number";
inline constexpr const char* kCatchWeightTable = "Catch -- Weight";
inline constexpr const char* kVpaNumberTable = "VPA -- Number";
inline constexpr const char* kVpaWeightTable = "VPA -- Weight";
inline constexpr const char* kMortalityTable = "VPA -- Mortality rates";
inline constexpr const char* kCriticalTable = "Critical ages and lengths";
inline constexpr const char* kBalanceTable = "Total Biomass balance";
inline constexpr const char* kBiomassEquationTable = "General Biomass Equation";
inline constexpr const char* kBiomassRatiosTable = "Biomass ratios";

// The last table, "Class values", is neither shown nor copied: it holds what only the
// charts take, the lower limit of each class in the units of the data (age or length)
// and its natural mortality, keys "lower_limit" and "M".
inline constexpr const char* kClassValuesTable = "Class values";

// Column keys of the class tables, for the charts: "age_limit", "mean_age",
// "length_limit", "mean_length", "weight_limit", "mean_weight", "maturity" (Global data);
// "total" and "gear_1" ... (the two catch tables); "initial_number", "mean_number" (VPA --
// Number); "initial_biomass", "mean_biomass" (VPA -- Weight); "Z", "F", "F_gear_1" ...
// (VPA -- Mortality rates). Column 0 of each is "class".
ResultTables full_results_tables(const AssessmentData& d, const GlobalStatistics& s);

}  // namespace qel
