// The text and the result files of a model fit: the tables before the fit, the lines of
// the minimisation, the effect tables, residuals, mortality, abundance and stock summary,
// the result-code line, and the files "kovravar.dat", "kovra_sum.dat", "kovra_res.dat"
// and the two message files. The missing value prints as "       NA" in the text and as
// the number -99 in the files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/fit_args.h"
#include "analysis/fit_result.h"
#include "analysis/survey_model.h"
#include "model/farray.h"
#include "model/fit_records.h"
#include "report/formats.h"
#include "report/text_output.h"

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

// The text of one fit, as much of it as the fit's mode shows: all of it in a standard
// analysis, a blank line and the result line in a retrospective peel, nothing in a scan
// run. Each table's number format is chosen from its values; where they give no choice,
// the previous table's format carries over.
class FitReport {
  public:
    // Labels and mode from the fit's arguments.
    FitReport(TextOutput& out, const FitArgs& args);

    // Before the minimisation: the indices the model is fitted to, how many series have a
    // cell that enters the fit at each age and year, and the biomass index values that
    // the fit leaves out, with the reason.
    void mean_standardised_indices(ArrayView<const double, 3> survey);
    void data_coverage(const SurveyData& data);
    // The minimisation, and the lines around the re-run question; every line written
    // before the minimisation shows while it runs.
    void fitting_model();
    void poor_convergence();
    void refitting_model();
    // The outcome: the results, or why the model could not be fitted.
    void outcome(const FitResult& result);

  private:
    bool shows_tables() const { return mode_ == FitMode::standard; }
    void refusal(const FitResult& result);
    void effect_tables(const FitResult& result);
    void residual_tables(const FitResult& result);
    void mortality_and_abundance(const FitResult& result);
    void stock_summary(const FitResult& result);
    void matrix(ArrayView<const double, 2> values, const std::string& title);

    TextOutput& out_;
    FitMode mode_;
    int first_age_, first_year_, mean_f_first_age_, mean_f_last_age_;
    std::vector<std::string> bsurvey_names_;
    NumberFormat format_;
};

// The biomass index values of the model window that the fit leaves out, and why: a
// heading, then per biomass series how many of its index values are fitted, and for
// each set of years left out for the same reasons those years and the reasons. No lines
// when every value enters the fit. `names` are the series' names, where known.
std::vector<std::string> biomass_coverage_notice(const SurveyData& data, int first_age,
                                                 int first_year,
                                                 const std::vector<std::string>& names);

// The stock summary of a fit, one row per model year from first_year.
std::vector<StockSummaryYear> stock_summary_rows(const FitResult& result, int first_year);

// The files of one fit: the two message files and "kovravar.dat" in every mode, and in a
// standard analysis "kovra_sum.dat" and "kovra_res.dat"; a fit that could not be made
// leaves the last three empty. Throws OutputFileError when a file cannot be written.
void write_fit_files(const FitResult& result, FitMode mode, int first_year);

// "kovravar.dat": one record per row of the n x n row-major matrix, each value in 8
// characters with 4 decimals and no separator, at most 100 values a line; the missing
// value throughout when the matrix is empty.
void write_covariance_file(const std::vector<double>& covariance, int n);
// A message file of the numerical layer: the given lines, possibly none.
void write_message_file(std::string_view name, const std::vector<std::string>& lines);

}  // namespace kovra
