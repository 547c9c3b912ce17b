// Lines and result files of a model fit: the effect tables, the stock summary, the
// result-code line, and the files "kovravar.dat", "kovra_sum.dat" and "kovra_res.dat".
// The missing value prints as "       NA" in the text and as the number -99 in the
// files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/farray.h"
#include "model/fit_records.h"

namespace kovra {

inline constexpr std::string_view kCovarianceFile = "kovravar.dat";
inline constexpr std::string_view kSummaryFile = "kovra_sum.dat";
inline constexpr std::string_view kResidualFile = "kovra_res.dat";
inline constexpr std::string_view kAdvisoryFile = "nag_advisory.txt";
inline constexpr std::string_view kErrorFile = "nag_error.txt";

inline constexpr std::string_view kStockSummaryUnits =
    "           est    se log       est        se       est        se       est        se";
inline constexpr std::string_view kSummaryFileHeading =
    "year       rec rec.ln.se      ssb     ssb.se       tsb    tsb.se     meanz  meanz.se";

// "IFAIL", the result code in 2 characters and the verdict in parentheses.
std::string result_line(const FitError& error);

// Label in 4 characters, then estimate, standard error and start value in 9 each.
std::string effect_row(int label, double est, double se, double initial);

// Year in 4 characters, then recruitment, SSB, TSB and mean Z, each followed by its
// standard error (the square root of the absolute variance), in 10 characters each.
struct StockSummaryYear {
    int year = 0;
    double rec, var_rec, ssb, var_ssb, tsb, var_tsb, meanz, var_meanz;
};
std::string stock_summary_row(const StockSummaryYear& row);
// First heading of the stock summary, ending in the ages of mean Z.
std::string stock_summary_heading(int mean_f_first_age, int mean_f_last_age);

// "kovravar.dat": one record per row of the n x n row-major matrix, each value in 8
// characters with 4 decimals and no separator, at most 100 values a line.
void write_covariance_file(const std::vector<double>& covariance, int n);
// "kovra_sum.dat": the heading and one stock summary row per year.
void write_summary_file(const std::vector<StockSummaryYear>& rows);
// "kovra_res.dat": per series and year the series number and the year in 6 characters
// and the residuals of all ages in 15; then per biomass series (numbered on after the
// age-structured ones) and year its residual.
void write_residual_file(ArrayView<const double, 3> residuals,
                         ArrayView<const double, 2> bresiduals, int first_year);
// A message file of the numerical layer: the given lines, possibly none.
void write_message_file(std::string_view name, const std::vector<std::string>& lines);

}  // namespace kovra
