/*
 * Implements the checks and helpers that the stages of an import share. YearSpan widens the years
 * of a data set one file at a time and refuses a span beyond the limits. check_ages bounds an age
 * range. standardise_series divides one series by its mean. load_source reads a named file from
 * the index file's folder. Each failure throws ImportError, directly or through fail_check or
 * fail_value, so a caller that gets control back may go on.
 */
#include "import_context.h"

#include <algorithm>
#include <cmath>

#include "import_error.h"
#include "import_limits.h"
#include "list_reader.h"

namespace kovra::lowestoft {

void YearSpan::include(int first, int last, const std::string& who, std::size_t line) {
    // The range text is built once, for whichever message follows.
    const std::string years = range_text(first, last);
    if (first > last)
        fail_check(kYearRangeLabel, who,
                   at_line(line) + "first year " + std::to_string(first) + " after last year " +
                       std::to_string(last));
    if (first < kMinYear || last > kMaxYear)
        fail_check(kYearRangeLabel, who,
                   at_line(line) + "years " + years + " outside " + range_text(kMinYear, kMaxYear));
    // The span is checked against the widened bounds before they are stored, so a refused file
    // leaves lo_ and hi_ unchanged. On the first call lo_ is INT_MAX and hi_ is INT_MIN, so min
    // and max take the file's own years. For example, 1990 to 2000 after 1900 to 1950 gives 1900
    // to 2000, a span of 101.
    const int lo = std::min(lo_, first);
    const int hi = std::max(hi_, last);
    // Both within the year limits, so the difference cannot overflow.
    if (hi - lo + 1 > kMaxYearSpan)
        fail_check(kYearRangeLabel, who,
                   at_line(line) + "years " + years + " make the data set span " +
                       range_text(lo, hi) + ", more than " + std::to_string(kMaxYearSpan) +
                       " years");
    lo_ = lo;
    hi_ = hi;
}

void check_ages(int first, int last, const std::string& who, std::size_t line) {
    if (first < 0 || first > last || last > kMaxAge)
        fail_check(kAgeRangeLabel, who,
                   at_line(line) + "ages " + range_text(first, last) +
                       "; ages must run upwards from 0 to at most " + std::to_string(kMaxAge));
}

void ImportContext::report_read_ok(const std::string& file_name) {
    last_message = cut_message(std::string(kNoErrorsLabel) + file_name);
    out.text(last_message);
}

bool standardise_series(const std::vector<IndexCell>& cells, const std::string& file_name,
                        const std::string& series_name, std::string_view value_name) {
    // An empty series counts as standardised, since there is nothing to divide.
    if (cells.empty()) return true;
    auto fail_at = [&](const IndexCell& cell, const std::string& why) {
        std::string what = std::string(value_name) + " " + number_text(*cell.value) + " of " +
                           series_name +
                           (cell.age >= 0 ? " at age " + std::to_string(cell.age) : "") + " in " +
                           std::to_string(cell.year);
        fail_value(file_name, cell.line, what + why);
    };
    double sum = 0.0;
    for (const IndexCell& cell : cells) sum += *cell.value;
    // A zero sum returns false before any division, so a zero mean never becomes a divisor. Values
    // that cancel, such as 2 and -2, take this path as well.
    if (sum == 0.0) return false;
    const double mean = sum / static_cast<double>(cells.size());
    // The mean fails when the sum overflowed to infinity or when the division gives a subnormal.
    // The message then points at the value of largest magnitude.
    if (!representable(mean)) {
        const IndexCell& largest = *std::max_element(
            cells.begin(), cells.end(), [](const IndexCell& a, const IndexCell& b) {
                return std::fabs(*a.value) < std::fabs(*b.value);
            });
        fail_at(largest, std::isfinite(sum)
                             ? ": the mean of the series' values is too near zero to be represented"
                             : ": the series' values sum beyond the largest number, so their mean "
                               "cannot be formed");
    }
    // Each quotient is checked before it is stored. A value whose quotient underflows to a
    // subnormal or to zero ends the import. A present zero stays zero, because 0 / mean is 0 and
    // the check exempts it.
    for (const IndexCell& cell : cells) {
        const double standardised = *cell.value / mean;
        if (!representable(standardised) || (standardised == 0.0 && *cell.value != 0.0))
            fail_at(cell, " is too small beside the series' mean, " + number_text(mean) +
                              ", to be standardised");
        *cell.value = standardised;
    }
    return true;
}

// The name is resolved against the folder. A failed load ends the import with kStatusCannotRead
// and gives the loader's reason as the detail.
TextSource load_source(const std::filesystem::path& folder, const std::string& name) {
    TextSource source;
    std::string reason;
    if (!TextSource::load(resolve_data_file(folder, name), name, source, reason))
        throw ImportError(kStatusCannotRead, std::string(kReadErrorLabel) + name,
                          "the file cannot be read: " + reason);
    return source;
}

}  // namespace kovra::lowestoft
