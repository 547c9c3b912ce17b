/*
 * Turns the results of one fit into text: the printed report through FitReport, the fixed-width
 * result files through write_fit_files, and a notice of which biomass index values the fit could
 * not use. FitReport takes the model window, mode and biomass series names from FitArgs when it is
 * built, and keeps the matrix format chosen for one table as the starting choice for the next.
 * outcome picks one path per fit: the refusal text, the full set of tables, or, in peel mode, only
 * the result line. Missing values print as NA in the report; in the files they are written as the
 * missing value number.
 */
#include "fit_report.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/missing.h"
#include "report/output_file.h"

namespace kovra {
namespace {

// Two letters right-aligned in the nine characters of a value field, so NA lines up with the
// numbers in its column.
constexpr std::string_view kNA = "       NA";

// A value in F(9, d), or NA.
std::string value9(double v, int decimals) {
    return is_missing(v) ? std::string(kNA) : fortran_f(v, 9, decimals);
}

// Standard error from a variance, or NA.
std::string se9(double variance) {
    // The root is taken of the absolute value, so a negative variance still prints a number
    // instead of NaN.
    return is_missing(variance) ? std::string(kNA)
                                : fortran_f(std::sqrt(std::fabs(variance)), 9, 3);
}

// The stored value of a file field: the missing value stays the number -99.
double as_number(double v) {
    // Any non-finite value, NaN or infinity, becomes kMissing, so every file field holds a number.
    return std::isfinite(v) ? v : kMissing;
}

// A table title followed by the series number right-aligned in 2 characters.
std::string series_title(std::string_view title, long long s) {
    return FieldLine().text(title).field(fortran_i(s, 2), 2).str();
}

// Ascending whole numbers as runs: "1993-2015", "1993, 1995-1997".
std::string runs_text(const std::vector<int>& values) {
    std::string text;
    // j moves on while the next value is one more than the current, e.g. {1993, 1995, 1996, 1997}
    // gives "1993" and then "1995-1997"; a repeated value ends the run.
    for (std::size_t i = 0; i < values.size();) {
        std::size_t j = i;
        while (j + 1 < values.size() && values[j + 1] == values[j] + 1) ++j;
        if (!text.empty()) text += ", ";
        text += std::to_string(values[i]);
        if (j > i) text += "-" + std::to_string(values[j]);
        i = j + 1;
    }
    return text;
}

// "age 8", "ages 7-8".
std::string ages_text(const std::vector<int>& ages) {
    return (ages.size() == 1 ? "age " : "ages ") + runs_text(ages);
}

// "a", "a or b", "a, b or c".
std::string alternatives(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // " or " goes only before the last name, so three names give "a, b or c".
        if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
        text += names[i];
    }
    return text;
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (const auto& p : parts) {
        if (!text.empty()) text += separator;
        text += p;
    }
    return text;
}

// Why the spawning biomass of year y cannot be predicted, in the user's ages and year
// classes; empty when it can.
std::string year_gap_text(const SurveyData& d, int y, int first_age, int first_year) {
    const BiomassYearGaps g = biomass_year_gaps(d, y);
    // A year with no gap of any kind gives the empty text that callers test for.
    if (!g.any()) return {};
    auto true_ages = [&](const std::vector<int>& positions) {
        std::vector<int> ages;
        for (int a : positions) ages.push_back(first_age + a - 1);
        return ages;
    };
    // Quantities missing at the same ages are named together.
    const std::pair<const char*, const std::vector<int>*> quantities[] = {
        {"stock weight", &g.no_stockwt},
        {"maturity", &g.no_maturity},
        {"proportion of Z before spawning", &g.no_zprop}};
    // Quantities missing at the same set of positions share one cause, e.g. stock weight and
    // maturity both missing at positions 2 and 3 with first age 3 give "no stock weight or
    // maturity at ages 4-5".
    std::vector<std::pair<std::vector<int>, std::vector<std::string>>> by_ages;
    for (const auto& [name, positions] : quantities) {
        if (positions->empty()) continue;
        auto same = std::find_if(by_ages.begin(), by_ages.end(),
                                 [&](const auto& entry) { return entry.first == *positions; });
        if (same == by_ages.end())
            by_ages.push_back({*positions, {name}});
        else
            same->second.push_back(name);
    }
    std::vector<std::string> causes;
    for (const auto& [positions, names] : by_ages)
        causes.push_back("no " + alternatives(names) + " at " + ages_text(true_ages(positions)));
    if (!g.unobserved_cohorts.empty()) {
        std::vector<int> year_classes;
        for (int k : g.unobserved_cohorts)
            year_classes.push_back(first_year - first_age - d.shape.num_ages + k);
        // Sorted so that runs_text can join neighbouring year classes into ranges.
        std::sort(year_classes.begin(), year_classes.end());
        causes.push_back(
            year_classes.size() == 1
                ? "year class " + runs_text(year_classes) + " has no age-structured index"
                : "year classes " + runs_text(year_classes) + " have no age-structured index");
    }
    if (g.no_mature_biomass) causes.push_back("stock weight times maturity is 0 at every age");
    // All causes share one closing clause, separated by semicolons.
    return joined(causes, "; ") + ", so the spawning biomass cannot be predicted";
}

// "kovra_sum.dat": the heading and one stock summary row per year.
void write_summary_file(const std::vector<StockSummaryYear>& rows) {
    ResultFile file{std::string(kSummaryFile)};
    file.line(kSummaryFileHeading);
    for (const auto& r : rows) file.line(stock_summary_row(r));
    file.close();
}

// "kovra_res.dat": per series and year the series number and the year in 6 characters
// and the residuals of all ages in 15; then per biomass series (numbered on after the
// age-structured ones) and year its residual.
void write_residual_file(ArrayView<const double, 3> residuals,
                         ArrayView<const double, 2> bresiduals, int first_year) {
    ResultFile file{std::string(kResidualFile)};
    const long long ns = residuals.extent(0), na = residuals.extent(1), ny = residuals.extent(2);
    for (long long s = 1; s <= ns; ++s)
        for (long long y = 1; y <= ny; ++y) {
            FieldLine line;
            // Series number and calendar year, first_year + y − 1, each in 6 characters, then one
            // 15-character field per age.
            line.field(fortran_i(s, 6), 6).field(fortran_i(first_year + y - 1, 6), 6);
            for (long long a = 1; a <= na; ++a)
                line.field(fortran_es(as_number(residuals(s, a, y)), 15, 5), 15);
            file.line(line.str());
        }
    // Biomass series are numbered ns + b, continuing after the age-structured series.
    for (long long b = 1; b <= bresiduals.extent(0); ++b)
        for (long long y = 1; y <= bresiduals.extent(1); ++y)
            file.line(FieldLine()
                          .field(fortran_i(ns + b, 6), 6)
                          .field(fortran_i(first_year + y - 1, 6), 6)
                          .field(fortran_es(as_number(bresiduals(b, y)), 15, 5), 15)
                          .str());
    file.close();
}

// A file without records.
void write_empty_file(std::string_view name) {
    // Opens the file and closes it without writing a line.
    ResultFile(std::string(name)).close();
}

}  // namespace

std::string result_line(const FitError& error) {
    // The ifail code in 2 characters, then the verdict with trailing blanks trimmed, in
    // parentheses.
    return FieldLine()
        .text("IFAIL      ")
        .field(fortran_i(error.ifail, 2), 2)
        .text(" (" + std::string(trim_right(error.fit_verdict)) + ")")
        .str();
}

std::string effect_row(int label, double est, double se, double initial) {
    // A 4-character label, then estimate, standard error and start value, each in 9 characters
    // with 4 decimals or NA.
    FieldLine row;
    row.field(fortran_i(label, 4), 4);
    for (double v : {est, se, initial}) row.field(value9(v, 4), 9);
    return row.str();
}

std::string stock_summary_row(const StockSummaryYear& r) {
    FieldLine row;
    // Recruitment, SSB, TSB and mean Z, each followed by its standard error from the matching
    // variance.
    row.field(fortran_i(r.year, 4), 4);
    // Each value in a blank and 9 characters.
    for (const std::string& v :
         {value9(r.rec, 3), se9(r.var_rec), value9(r.ssb, 3), se9(r.var_ssb), value9(r.tsb, 3),
          se9(r.var_tsb), value9(r.meanz, 3), se9(r.var_meanz)})
        row.field(v, 10);
    return row.str();
}

std::string stock_summary_heading(int mean_f_first_age, int mean_f_last_age) {
    // The heading ends with the mean-Z age range, e.g. "Mean Z 2-3".
    return "Year       Rec                 SSB                 TSB             Mean Z " +
           std::to_string(mean_f_first_age) + "-" + std::to_string(mean_f_last_age);
}

FitReport::FitReport(TextOutput& out, const FitArgs& args)
    : out_(out),
      mode_(args.mode),
      first_age_(args.first_age),
      first_year_(args.first_year),
      mean_f_first_age_(args.mean_f_first_age),
      mean_f_last_age_(args.mean_f_last_age),
      bsurvey_names_(args.bsurvey_names) {}

void FitReport::matrix(ArrayView<const double, 2> values, const std::string& title) {
    // The previous format is passed in, and the new choice is kept for the next table.
    format_ = choose_matrix_format(values, format_);
    write_matrix(out_, int(values.extent(0)), int(values.extent(1)), values, first_age_,
                 first_year_, title, "Year", format_);
}

void FitReport::mean_standardised_indices(ArrayView<const double, 3> survey) {
    if (!shows_tables()) return;
    out_.select();
    // One table per age-structured series, each titled with its series number.
    for (long long s = 1; s <= survey.extent(0); ++s)
        matrix(survey.row(s), series_title("Mean standardised index", s));
}

void FitReport::data_coverage(const SurveyData& data) {
    if (!shows_tables()) return;
    const ModelShape& sh = data.shape;
    const int na = sh.num_ages, ny = sh.num_years;
    // The cells that enter the fit, so that the table shows which cohorts it can estimate.
    Array<double, 2> coverage({Bounds{1, na}, Bounds{1, ny}}, 0.0);
    // Each cell counts the series that use it, so a 2 means two surveys enter the fit at that age
    // and year.
    for (int s = 1; s <= sh.num_surveys; ++s)
        for (int a = 1; a <= na; ++a)
            for (int y = 1; y <= ny; ++y)
                if (data.index_cell_used(s, a, y)) coverage(a, y) += 1.0;
    matrix(coverage.view(), "Age-structured data coverage");
    // The notice is empty when no biomass year is left out, and then nothing is added.
    for (const auto& line : biomass_coverage_notice(data, first_age_, first_year_, bsurvey_names_))
        out_.text(line);
}

void FitReport::fitting_model() {
    if (shows_tables()) {
        out_.select();
        out_.text("");
        out_.text("Fitting model...");
        out_.text("");
    }
    // Flushed even when tables are not shown.
    out_.flush();  // what precedes the minimisation shows while it runs
}

void FitReport::poor_convergence() {
    if (shows_tables()) out_.text("ifail = 2: poor convergence");
}

void FitReport::refitting_model() {
    if (!shows_tables()) return;
    out_.text("Re-fitting model with new starting values...");
    out_.text("");
}

void FitReport::outcome(const FitResult& r) {
    // A refusal takes precedence over every mode; in scan mode an accepted fit prints nothing
    // here.
    if (r.refused()) {
        refusal(r);
    } else if (shows_tables()) {
        effect_tables(r);
        residual_tables(r);
        mortality_and_abundance(r);
        stock_summary(r);
    } else if (mode_ == FitMode::peel) {
        out_.text("");
        out_.text(result_line(r.error));
    }
}

void FitReport::refusal(const FitResult& r) {
    if (shows_tables()) {
        out_.select();
        out_.text("");
        out_.text(r.refusal);
    }
    // Scan mode omits the result line after a refusal.
    if (mode_ != FitMode::scan) {
        out_.text("");
        out_.text(result_line(r.error));
    }
}

void FitReport::effect_tables(const FitResult& r) {
    const int na = r.shape.num_ages;
    auto table = [&](const char* title, const char* heading, const EffectVectors& e,
                     int first_label) {
        out_.text("");
        out_.text(title);
        out_.text("");
        out_.text(heading);
        for (int i = 1; i <= e.est.extent(0); ++i)
            out_.text(effect_row(first_label + i - 1, e.est(i), e.se(i), e.initial(i)));
    };
    out_.select();
    table("Age effects:", "age       est       se  initial", r.derived.age, first_age_);
    table("Year effects:", "year      est       se  initial", r.derived.year, first_year_);
    // Cohorts by year class, the year in which the cohort was at age 0.
    table("Cohort effects:", "yc        est       se  initial", r.derived.cohort,
          first_year_ - first_age_ - na + 1);
    out_.text("");
    out_.text("RSS " +
              (std::isfinite(r.rss) ? fortran_es(r.rss, 20, 4) : std::string(18, ' ') + "NA"));
    out_.text(result_line(r.error));
    // The failure text follows only when there is one.
    if (!r.failure.empty()) out_.text(r.failure);
}

void FitReport::residual_tables(const FitResult& r) {
    out_.select();
    for (long long s = 1; s <= r.residuals.extent(0); ++s)
        matrix(r.residuals.view().row(s), series_title("Residuals: age-structured index ", s));
    for (long long b = 1; b <= r.bresiduals.extent(0); ++b) {
        const auto values = r.bresiduals.view().row(b);
        // Biomass residuals are one column each, and their format is carried on in format_ like
        // that of the matrices.
        format_ = choose_vector_format(values, format_);
        write_column_vector(out_, int(values.extent(0)), values, first_year_,
                            series_title("Residuals: biomass index ", b), "Year", format_);
    }
}

void FitReport::mortality_and_abundance(const FitResult& r) {
    matrix(r.derived.totalmort.view(), "Total mortality");
    matrix(r.derived.abundance.view(), "Abundance");
}

void FitReport::stock_summary(const FitResult& r) {
    out_.text("");
    out_.text("Stock summary");
    out_.text("");
    out_.text(stock_summary_heading(mean_f_first_age_, mean_f_last_age_));
    out_.text(kStockSummaryUnits);
    for (const auto& row : stock_summary_rows(r, first_year_)) out_.text(stock_summary_row(row));
}

// Each year's gap text is worked out once and shared by every biomass series; header lines are
// added in front only when some year is left out.
std::vector<std::string> biomass_coverage_notice(const SurveyData& d, int first_age, int first_year,
                                                 const std::vector<std::string>& names) {
    const ModelShape& sh = d.shape;
    std::vector<std::string> year_gaps;
    for (int y = 1; y <= sh.num_years; ++y)
        year_gaps.push_back(year_gap_text(d, y, first_age, first_year));

    std::vector<std::string> lines;
    bool any_left_out = false;
    for (int b = 1; b <= sh.num_bsurveys; ++b) {
        std::vector<int> present;
        // The years left out for each set of reasons, in the order of their first year.
        std::vector<std::pair<std::string, std::vector<int>>> left_out;
        for (int y = 1; y <= sh.num_years; ++y) {
            const std::size_t c = d.biomass_cell(b, y);
            // A missing index value is not a present year, so it can be neither fitted nor left
            // out.
            if (is_missing(d.bindex[c])) continue;
            const int year = first_year + y - 1;
            present.push_back(year);
            std::vector<std::string> reasons;
            if (!year_gaps[std::size_t(y - 1)].empty())
                reasons.push_back(year_gaps[std::size_t(y - 1)]);
            // The negated comparisons also catch NaN, so a non-number index or weight is left out
            // too.
            if (!(d.bindex[c] > 0.0)) reasons.push_back("the index value is 0 or below");
            if (!(d.bweight[c] >= 0.0)) reasons.push_back("its weight is missing or below 0");
            // A present year with no reason counts as fitted.
            if (reasons.empty()) continue;
            // Years whose joined reasons are identical are listed together, in the order of their
            // first year.
            const std::string reason = joined(reasons, "; ");
            auto same = std::find_if(left_out.begin(), left_out.end(),
                                     [&](const auto& entry) { return entry.first == reason; });
            if (same == left_out.end())
                left_out.push_back({reason, {year}});
            else
                same->second.push_back(year);
        }
        std::size_t count = 0;
        for (const auto& entry : left_out) count += entry.second.size();
        any_left_out = any_left_out || count > 0;

        std::string line = FieldLine().text("Biomass index").field(fortran_i(b, 2), 2).str();
        // The series name is added only when there is one for b and it is not blank after
        // trimming.
        if (std::size_t(b) <= names.size() && !trim_right(names[std::size_t(b - 1)]).empty())
            line += " (" + std::string(trim_right(names[std::size_t(b - 1)])) + ")";
        if (present.empty()) {
            line += ": no index values in the model years.";
        } else {
            // Each left-out year is also in present, so count never exceeds it: 5 values with 2
            // left out give "3 of them fitted".
            const std::size_t fitted = present.size() - count;
            std::string how_many;
            if (present.size() == 1)
                how_many = fitted ? "fitted" : "not fitted";
            else if (fitted == 0)
                how_many = "none of them fitted";
            else if (fitted == present.size())
                how_many = "all of them fitted";
            else
                how_many = std::to_string(fitted) + " of them fitted";
            line += ": " + std::to_string(present.size()) +
                    (present.size() == 1 ? " index value in " : " index values in ") +
                    runs_text(present) + ", " + how_many + ".";
        }
        lines.push_back(line);
        for (const auto& [reason, years] : left_out)
            lines.push_back("  Left out in " + runs_text(years) + ": " + reason + ".");
    }
    // When no series leaves out a year, the whole notice is dropped, including lines for series
    // without values.
    if (!any_left_out) return {};
    lines.insert(lines.begin(), {"", "Biomass data coverage", ""});
    return lines;
}

std::vector<StockSummaryYear> stock_summary_rows(const FitResult& r, int first_year) {
    const DerivedQuantities& d = r.derived;
    std::vector<StockSummaryYear> rows;
    // The SSB and TSB variances come from the fit result itself; the other values come from the
    // derived quantities.
    for (int y = 1; y <= r.shape.num_years; ++y)
        rows.push_back({first_year + y - 1, d.rec(y), d.var_rec(y), d.ssb(y), r.var_ssb(y),
                        d.tsb(y), r.var_tsb(y), d.meanz(y), d.var_meanz(y)});
    return rows;
}

void write_fit_files(const FitResult& r, FitMode mode, int first_year) {
    write_message_file(kAdvisoryFile, r.messages.advisory);
    write_message_file(kErrorFile, r.messages.errors);
    // A refused fit passes n = 0, so the covariance file gets no lines.
    write_covariance_file(r.covariance, r.refused() ? 0 : r.shape.num_params());
    // Only standard mode writes the summary and residual files.
    if (mode != FitMode::standard) return;
    if (r.refused()) {
        write_empty_file(kSummaryFile);
        write_empty_file(kResidualFile);
        return;
    }
    write_summary_file(stock_summary_rows(r, first_year));
    write_residual_file(r.residuals.view(), r.bresiduals.view(), first_year);
}

void write_covariance_file(const std::vector<double>& covariance, int n) {
    // Each matrix row is split into lines of at most 100 values: with n = 250, each row takes
    // lines of 100, 100 and 50.
    constexpr int kValuesPerLine = 100;
    ResultFile file{std::string(kCovarianceFile)};
    // The file is read by its columns: a value that fills its 8 exactly may touch the one
    // before it.
    constexpr auto kByColumns = FieldLine::Spacing::fixed_columns;
    for (int i = 0; i < n; ++i) {
        FieldLine line(kByColumns);
        for (int j = 0; j < n; ++j) {
            // An empty covariance still writes n × n fields, all missing.
            const double v = covariance.empty() ? kMissing : covariance[std::size_t(i * n + j)];
            line.field(fortran_f(as_number(v), 8, 4), 8);
            // A line is ended after every hundredth value and at the end of each row, so no line
            // spans two rows.
            if ((j + 1) % kValuesPerLine == 0 || j + 1 == n) {
                file.line(line.str());
                line = FieldLine(kByColumns);
            }
        }
    }
    file.close();
}

void write_message_file(std::string_view name, const std::vector<std::string>& lines) {
    ResultFile file{std::string(name)};
    for (const auto& l : lines) file.line(l);
    file.close();
}

}  // namespace kovra
