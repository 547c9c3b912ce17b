// The summaries that the analysis commands file beside the fit's own output: the
// retrospective tables ("kovra_retro.dat") and the records of a sensitivity scan
// ("kovra_scan.dat"). Both files go to the current directory.
#pragma once

#include <array>

#include "model/farray.h"
#include "output_file.h"
#include "text_output.h"

namespace kovra {

// Recruitment, SSB, TSB and mean Z of every retrospective peel side by side: four
// tables in the text window, then the same numbers in "kovra_retro.dat". Each matrix
// has one row per peel (row 1 = peel 0, the standard analysis) and one column per
// model year. Throws OutputFileError when the file cannot be written.
void summarise_retro(TextOutput& out, int first_year, int last_year, int num_years,
                     int num_retro_years, ArrayView<const double, 2> rec,
                     ArrayView<const double, 2> ssb, ArrayView<const double, 2> tsb,
                     ArrayView<const double, 2> meanz);

// The grid of a sensitivity scan: for each reference age, every multiple of lambda with
// every catchability of the youngest model age, in this order.
inline constexpr std::array<double, 5> kScanLambdaFactors{0.0, 0.5, 1.0, 2.0, 3.0};
inline constexpr std::array<double, 3> kScanQ1Factors{1.0, 0.5, 0.1};
inline constexpr int kScanRunsPerRefAge = int(kScanLambdaFactors.size() * kScanQ1Factors.size());
// The catchability that the scan's factors multiply.
inline constexpr double kScanQ1Base = 1.0;

// What one scan run leaves for its records; vectors run over the model years or ages.
struct ScanRunSummary {
    int first_year = 0;
    int num_years = 0;
    int num_ages = 0;
    int ref_age = 0;
    double lambda = 0.0;
    double q1 = 0.0;
    ArrayView<const double, 1> rec, ssb, tsb, meanz;
    ArrayView<const double, 1> var_rec, var_ssb, var_tsb, var_meanz;
    int ifail = 0;
    ArrayView<const double, 1> s_scan;  // age effects of the run, youngest first
};

// "kovra_scan.dat", open for the whole scan: the heading and settings records when it
// is created, then one record per model year for every run.
class ScanFile {
  public:
    // Creates the file and writes the heading and settings records.
    ScanFile(int first_age, int last_age, int ref_age, double lambda, double q1_base);
    // The run records of one scan run.
    void summarise_scan(const ScanRunSummary& run);
    void close() { file_.close(); }

  private:
    ResultFile file_;
};

}  // namespace kovra
