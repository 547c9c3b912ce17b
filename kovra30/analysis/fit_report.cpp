#include "fit_report.h"

#include <cmath>

#include "model/missing.h"
#include "report/formats.h"
#include "report/output_file.h"

namespace kovra {
namespace {

constexpr std::string_view kNA = "       NA";

// A value in F(9, d), or NA.
std::string value9(double v, int decimals) {
    return is_missing(v) ? std::string(kNA) : fortran_f(v, 9, decimals);
}

// Standard error from a variance, or NA.
std::string se9(double variance) {
    return is_missing(variance) ? std::string(kNA)
                                : fortran_f(std::sqrt(std::fabs(variance)), 9, 3);
}

// The stored value of a file field: the missing value stays the number -99.
double as_number(double v) {
    return std::isfinite(v) ? v : kMissing;
}

}  // namespace

std::string result_line(const FitError& error) {
    return "IFAIL      " + fortran_i(error.ifail, 2) + " (" +
           std::string(trim_right(error.fit_verdict)) + ")";
}

std::string effect_row(int label, double est, double se, double initial) {
    return fortran_i(label, 4) + value9(est, 4) + value9(se, 4) + value9(initial, 4);
}

std::string stock_summary_row(const StockSummaryYear& r) {
    return fortran_i(r.year, 4) + " " + value9(r.rec, 3) + " " + se9(r.var_rec) + " " +
           value9(r.ssb, 3) + " " + se9(r.var_ssb) + " " + value9(r.tsb, 3) + " " + se9(r.var_tsb) +
           " " + value9(r.meanz, 3) + " " + se9(r.var_meanz);
}

std::string stock_summary_heading(int mean_f_first_age, int mean_f_last_age) {
    return "Year       Rec                 SSB                 TSB             Mean Z " +
           std::to_string(mean_f_first_age) + "-" + std::to_string(mean_f_last_age);
}

void write_covariance_file(const std::vector<double>& covariance, int n) {
    constexpr int kValuesPerLine = 100;
    ResultFile file{std::string(kCovarianceFile)};
    for (int i = 0; i < n; ++i) {
        std::string line;
        for (int j = 0; j < n; ++j) {
            const double v = covariance.empty() ? kMissing : covariance[std::size_t(i * n + j)];
            line += fortran_f(as_number(v), 8, 4);
            if ((j + 1) % kValuesPerLine == 0 || j + 1 == n) {
                file.line(line);
                line.clear();
            }
        }
    }
    file.close();
}

void write_summary_file(const std::vector<StockSummaryYear>& rows) {
    ResultFile file{std::string(kSummaryFile)};
    file.line(kSummaryFileHeading);
    for (const auto& r : rows) file.line(stock_summary_row(r));
    file.close();
}

void write_residual_file(ArrayView<const double, 3> residuals,
                         ArrayView<const double, 2> bresiduals, int first_year) {
    ResultFile file{std::string(kResidualFile)};
    const long long ns = residuals.extent(0), na = residuals.extent(1), ny = residuals.extent(2);
    for (long long s = 1; s <= ns; ++s)
        for (long long y = 1; y <= ny; ++y) {
            std::string line = fortran_i(s, 6) + fortran_i(first_year + y - 1, 6);
            for (long long a = 1; a <= na; ++a)
                line += fortran_es(as_number(residuals(s, a, y)), 15, 5);
            file.line(line);
        }
    for (long long b = 1; b <= bresiduals.extent(0); ++b)
        for (long long y = 1; y <= bresiduals.extent(1); ++y)
            file.line(fortran_i(ns + b, 6) + fortran_i(first_year + y - 1, 6) +
                      fortran_es(as_number(bresiduals(b, y)), 15, 5));
    file.close();
}

void write_message_file(std::string_view name, const std::vector<std::string>& lines) {
    ResultFile file{std::string(name)};
    for (const auto& l : lines) file.line(l);
    file.close();
}

}  // namespace kovra
