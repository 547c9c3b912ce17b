/*
 * Reads the biomass index and weighting files and moves their selected series into the data model.
 * The header pass reads each present file whole into a BiomassSet: its title, counts, headings and
 * rows of a year plus value columns. It checks counts, years and their order, and widens the
 * context's years by each series' years that hold data. It leaves every series unselected, so the
 * data pass copies nothing unless selected is set in between. The data pass copies the selected
 * index series into dm.bsurvey, numbered from 1, and fills their weights.
 * standardise_biomass_indices hands each selected series' model-year cells to standardise_series.
 */
#include "biomass_files.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "import_error.h"
#include "import_limits.h"
#include "list_reader.h"
#include "model/missing.h"

namespace kovra::lowestoft {
namespace {

void read_biomass_file(BiomassSet& set, ImportContext& ctx) {
    const TextSource source = load_source(ctx.folder, set.file_name);
    ListReader r(source);
    set.title = r.text_line();

    ValueLine counts = r.value_line();
    set.counts_line = counts.line_number();
    // The counts line holds three integers: the series, the data rows, and a column to leave out.
    set.num_series = counts.integer();
    set.num_rows = counts.integer();
    set.skip_column = counts.integer();
    if (set.num_series < 0 || set.num_series > kMaxBiomassSeries)
        fail_check("Number of biomass indices incorrect: ", set.file_name,
                   at_line(counts.line_number()) + std::to_string(set.num_series) +
                       " series; from 0 to " + std::to_string(kMaxBiomassSeries) + " can be used");
    if (set.num_rows < 1 || set.num_rows > kMaxBiomassRows)
        fail_check("Number of biomass data rows incorrect: ", set.file_name,
                   at_line(counts.line_number()) + std::to_string(set.num_rows) +
                       " rows; from 1 to " + std::to_string(kMaxBiomassRows) + " can be read");
    const int n = set.num_series;
    // Column 1 is the year, followed by n series columns and one column to leave out. With n = 3
    // and skip_column 3, the series are columns 2, 4 and 5. With a skip_column outside 2 to 5, the
    // series are columns 2 to 4 and column 5 is read but unused.
    const int last_column = n + 2;

    ValueLine headings_line = r.value_line();
    std::vector<std::string> headings;
    // One heading word per column, stored from index 0, hence headings[c - 1] below.
    for (int c = 1; c <= last_column; ++c) headings.push_back(headings_line.word());

    // The series are the columns after the year, but for the one left out; when the one
    // left out is no column of a series, the last column is read and not used.
    set.series_column.clear();
    for (int c = 2; c <= last_column && static_cast<int>(set.series_column.size()) < n; ++c)
        if (c != set.skip_column) set.series_column.push_back(c);
    set.series_name.clear();
    for (int c : set.series_column) set.series_name.push_back(headings[c - 1]);

    set.rows.clear();
    for (int row = 1; row <= set.num_rows; ++row) {
        // A row may go on over several lines; an empty item leaves its cell missing.
        ValueLine v = r.data_row();
        const std::optional<double> year_read = v.real_or_null();
        BiomassRow data;
        data.line = v.line_number();
        if (!year_read)
            fail_check(kYearRangeLabel, set.file_name, at_line(data.line) + "the row has no year");
        const double year = *year_read;
        // A year within half a year of the range passes and is then rounded: 1974.6 becomes 1975.
        if (!(year > kMinYear - 0.5 && year < kMaxYear + 0.5))
            fail_check(kYearRangeLabel, set.file_name,
                       at_line(data.line) + "year outside " + range_text(kMinYear, kMaxYear));
        data.year = static_cast<int>(std::lround(year));
        // Years must strictly increase, so a repeated year fails as well as a decreasing one.
        if (!set.rows.empty() && data.year <= set.rows.back().year)
            fail_check(kYearRangeLabel, set.file_name,
                       at_line(data.line) + "year " + std::to_string(data.year) +
                           " does not follow the year of the row before, " +
                           std::to_string(set.rows.back().year) +
                           "; each year must have one row, in increasing order");
        for (int c = 2; c <= last_column; ++c) {
            // Cells are stored from column 2 at index 0, which is why every lookup subtracts 2.
            // The line of each cell is kept, since a row may span several lines.
            data.columns.push_back(v.real_or_null().value_or(kMissing));
            data.column_lines.push_back(v.line_number());
        }
        set.rows.push_back(std::move(data));
    }
    // Rows beyond the count are not read; the listing names the line where they begin.
    set.unread_row_line = first_line_with_a_number(source, r.position());
    set.first_year = set.rows.front().year;
    set.last_year = set.rows.back().year;

    // The sentinels make first greater than last for a series with no value of 0 or more, so such
    // a series adds no years below.
    set.series_first_year.assign(n, 9999);
    set.series_last_year.assign(n, -9999);
    for (int k = 0; k < n; ++k) {
        for (const BiomassRow& row : set.rows) {
            // A negative cell counts as no data for the series' year span.
            if (row.columns[set.series_column[k] - 2] < 0) continue;
            set.series_first_year[k] = std::min(set.series_first_year[k], row.year);
            set.series_last_year[k] = std::max(set.series_last_year[k], row.year);
        }
        if (set.series_first_year[k] <= set.series_last_year[k])
            ctx.years.include(set.series_first_year[k], set.series_last_year[k], set.file_name,
                              set.rows.front().line);
    }
    set.selected.assign(n, false);
}

bool in_window(const DataModel& dm, int year) {
    return dm.array_first_year <= year && year <= dm.array_last_year;
}

}  // namespace

void biomass_header_pass(BiomassFiles& files, ImportContext& ctx) {
    announce_optional_file(files.index, "No biomass tuning file selected.",
                           "Biomass tuning file exists:               ", ctx.out);
    announce_optional_file(files.weights, "No biomass index weighting file selected.",
                           "Biomass index weighting file exists:      ", ctx.out);
    if (!files.index.absent()) read_biomass_file(files.index, ctx);
    if (!files.weights.absent()) read_biomass_file(files.weights, ctx);
}

void biomass_data_pass(const BiomassFiles& files, DataModel& dm, ImportContext& ctx) {
    // With no biomass surveys nothing is copied and neither file is reported as read.
    if (dm.num_bsurveys <= 0) return;
    const BiomassSet& index = files.index;
    // s numbers the selected series from 1, so bsurvey(s, ...) is the s-th selected series, not
    // column m.
    int s = 0;
    for (int m = 0; m < index.num_series; ++m) {
        if (!index.selected[m]) continue;
        ++s;
        dm.bsurvey_names.push_back(index.series_name[m]);
        for (const BiomassRow& row : index.rows) {
            double value = row.columns[index.series_column[m] - 2];
            // A negative index is missing, as in the series' years and the tuning files.
            if (value < 0) value = kMissing;
            if (!in_window(dm, row.year)) {
                // Missing values outside the data set's years are passed over; a real value there
                // stops the import.
                if (is_missing(value)) continue;
                fail_check(kYearRangeLabel, index.file_name,
                           at_line(row.line) + "year " + std::to_string(row.year) +
                               " lies outside the years of the data set, " +
                               range_text(dm.array_first_year, dm.array_last_year));
            }
            dm.bsurvey(s, row.year) = value;
        }
    }
    ctx.report_read_ok(index.file_name);

    const BiomassSet& weights = files.weights;
    if (weights.absent()) {
        // Without a weighting file, each year of the index span inside the window gets weight 1
        // where an index exists and kMissing where it does not.
        for (s = 1; s <= dm.num_bsurveys; ++s)
            for (int y = index.first_year; y <= index.last_year; ++y)
                if (in_window(dm, y))
                    dm.bsurvey_wts(s, y) = is_missing(dm.bsurvey(s, y)) ? kMissing : 1.0;
        return;
    }
    // The weighting file's series are matched to the index file's by position; weights of
    // years outside the data set have no index to weigh and are passed over.
    s = 0;
    for (int m = 0; m < weights.num_series; ++m) {
        // Weight series m pairs with index series m. Weight series beyond the index file's count
        // are ignored, and unselected ones are skipped, so s stays numbered as in the index loop
        // above.
        if (m >= index.num_series || !index.selected[m]) continue;
        ++s;
        for (const BiomassRow& row : weights.rows)
            if (in_window(dm, row.year))
                dm.bsurvey_wts(s, row.year) = row.columns[weights.series_column[m] - 2];
    }
    // A year with no index gets a missing weight even when the file gave one; this covers only the
    // weighting file's own years.
    for (s = 1; s <= dm.num_bsurveys; ++s)
        for (int y = weights.first_year; y <= weights.last_year; ++y)
            if (in_window(dm, y) && is_missing(dm.bsurvey(s, y))) dm.bsurvey_wts(s, y) = kMissing;
    ctx.report_read_ok(weights.file_name);
}

void standardise_biomass_indices(const BiomassFiles& files, DataModel& dm, TextOutput& out) {
    const BiomassSet& index = files.index;
    int b = 0;
    // b never exceeds num_bsurveys, matching the numbering used in biomass_data_pass.
    for (int m = 0; m < index.num_series && b < dm.num_bsurveys; ++m) {
        if (!index.selected[m]) continue;
        ++b;
        const std::size_t column = static_cast<std::size_t>(index.series_column[m] - 2);
        std::vector<IndexCell> cells;
        for (const BiomassRow& row : index.rows)
            if (dm.model_first_year <= row.year && row.year <= dm.model_last_year &&
                !is_missing(dm.bsurvey(b, row.year)))
                cells.push_back({&dm.bsurvey(b, row.year), row.column_lines[column], -1, row.year});
        // A false result is reported as a series of only zeros in the model years.
        if (!standardise_series(cells, index.file_name, index.series_name[m], "biomass index"))
            out.text("Biomass index " + std::to_string(b) +
                     " has only zero values in the model years; it is not standardised.");
    }
}

}  // namespace kovra::lowestoft
