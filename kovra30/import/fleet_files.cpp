/*
 * Reads the age-structured tuning file and its optional catchability and weighting files, all
 * three in the fleet layout. The header pass reads the tuning file first and then each present
 * file against it, so every series must match the tuning file's series of the same position in
 * years, survey period and ages. The data pass copies only the selected series: the tuning data
 * become index per unit effort in survey, then catchabilities and weightings go into survey_q and
 * survey_wts, masked wherever the index is missing, so the tuning data must be read first. Each
 * selected series is also appended to a selected copy of its file, whose row lines
 * standardise_indices uses to name the line of a value.
 */
#include "fleet_files.h"

#include <optional>
#include <string>

#include "import_error.h"
#include "import_limits.h"
#include "list_reader.h"
#include "model/missing.h"

namespace kovra::lowestoft {
namespace {

constexpr std::string_view kNumberLabel = "Number of age-structured indices incorrect: ";
constexpr std::string_view kSexCodeLabel = "Sex code incorrect (should be 1): ";
constexpr std::string_view kEffortCodeLabel = "Effort code incorrect (should be 1): ";
constexpr std::string_view kTimingLabel = "Fleet timing incorrect: ";

// Reads one file in the fleet layout up to the data lines of each series. `tuning` is
// the tuning file's record when `set` is the catchability or weighting file, which must
// match it series by series.
void read_fleet_header(TuningSet& set, const TuningSet* tuning, ImportContext& ctx) {
    set.source = load_source(ctx.folder, set.file_name);
    ListReader r(set.source);
    set.title = r.text_line();
    // The second line holds the series count offset by 100: a value of 103 gives 3 series, and 100
    // or less is refused.
    ValueLine count_line = r.value_line();
    set.counts_line = count_line.line_number();
    // Widened before the subtraction so that an extreme integer on the line cannot overflow int.
    const long long n = static_cast<long long>(count_line.integer()) - 100;
    set.num_series = static_cast<int>(n);
    if (n <= 0) fail_check(kNumberLabel, set.file_name);
    if (tuning && n != tuning->num_series)
        fail_check(kNumberLabel, set.file_name,
                   at_line(count_line.line_number()) + std::to_string(n) +
                       " series; the tuning file has " + std::to_string(tuning->num_series));
    if (n > kMaxTuningSeries)
        fail_check(kNumberLabel, set.file_name,
                   at_line(count_line.line_number()) + std::to_string(n) + " series; at most " +
                       std::to_string(kMaxTuningSeries) + " can be used");

    // One entry per series, filled in file order; when `tuning` is given its count was just
    // checked equal, so tuning->series[i - 1] below always exists.
    set.series.assign(static_cast<std::size_t>(n), FleetSeries{});
    for (int i = 1; i <= n; ++i) {
        FleetSeries& s = set.series[i - 1];
        const FleetSeries* t = tuning ? &tuning->series[i - 1] : nullptr;
        s.name = r.text_line();
        const std::string who = set.file_name + ", fleet " + s.name;

        ValueLine years = r.value_line();
        s.first_year = years.integer();
        s.last_year = years.integer();
        s.years_line = years.line_number();
        if (t && (s.first_year != t->first_year || s.last_year != t->last_year))
            fail_check(
                kYearRangeLabel, who,
                at_line(years.line_number()) + "years " + range_text(s.first_year, s.last_year) +
                    " differ from the tuning file's " + range_text(t->first_year, t->last_year));
        ctx.years.include(s.first_year, s.last_year, who, years.line_number());
        s.num_years = s.last_year - s.first_year + 1;

        ValueLine codes = r.value_line();
        s.sex_code = codes.integer();
        s.effort_code = codes.integer();
        s.alpha = codes.real();
        s.beta = codes.real();
        if (s.sex_code != 1) fail_check(kSexCodeLabel, who);
        if (s.effort_code != 1) fail_check(kEffortCodeLabel, who);
        // Exact comparison: the survey period of each series must be the very same numbers as in
        // the tuning file.
        if (t && (s.beta != t->beta || s.alpha != t->alpha))
            fail_check(
                kTimingLabel, who,
                at_line(codes.line_number()) + "survey period differs from the tuning file's");
        // For example 0.5 to 0.75 passes, while 0.8 to 0.8 fails because the period must end after
        // it starts.
        if (s.alpha < 0 || s.beta > 1 || s.alpha >= s.beta)
            fail_check(kTimingLabel, who,
                       at_line(codes.line_number()) +
                           "the survey period must start at 0 or later, end at 1 or earlier, "
                           "and end after it starts");

        ValueLine ages = r.value_line();
        s.first_age = ages.integer();
        s.last_age = ages.integer();
        if (t && (s.first_age != t->first_age || s.last_age != t->last_age))
            fail_check(kAgeRangeLabel, who,
                       at_line(ages.line_number()) + "ages " + range_text(s.first_age, s.last_age) +
                           " differ from the tuning file's " +
                           range_text(t->first_age, t->last_age));
        check_ages(s.first_age, s.last_age, who, ages.line_number());
        s.num_ages = s.last_age - s.first_age + 1;

        s.data_line = r.position();
        // Reads past one data line per year so the reader stands on the next series' name, and
        // keeps each line's number, indexed by year minus first_year, for later messages.
        for (int y = 0; y < s.num_years; ++y) s.row_lines.push_back(r.value_line().line_number());
    }
    // A data line more than the years of the last series call for, or a series more than
    // line 2 gives, is not read; the listing names the line where such values begin.
    set.unread_row_line = first_line_with_a_number(set.source, r.position());
}

// Copies the s-th selected series into slot s of `copy`, with the file's name and title.
void add_selected_copy(TuningSet& copy, const TuningSet& from, const FleetSeries& series) {
    copy.file_name = from.file_name;
    copy.title = from.title;
    copy.series.push_back(series);
    copy.num_series = static_cast<int>(copy.series.size());
}

void read_tuning_data(FleetFiles& files, DataModel& dm) {
    const TuningSet& set = files.tuning;
    // Slot s in the data model is the s-th selected series, counted from 1, not the series'
    // position in the file; every pass below numbers its slots the same way.
    int s = 0;
    for (const FleetSeries& series : set.series) {
        if (!series.selected) continue;
        ++s;
        add_selected_copy(files.selected_tuning, set, series);
        dm.survey_names(s) = series.name;
        dm.survey_first_age(s) = series.first_age;
        dm.survey_last_age(s) = series.last_age;
        dm.survey_num_ages(s) = series.num_ages;
        dm.survey_first_year(s) = series.first_year;
        dm.survey_last_year(s) = series.last_year;
        dm.survey_num_years(s) = series.num_years;
        ListReader r(set.source, series.data_line);
        for (int y = series.first_year; y <= series.last_year; ++y) {
            // An empty item leaves the effort or the index missing, as the cell was.
            ValueLine v = r.data_line();
            double effort = v.real_or_null().value_or(kMissing);
            // A negative effort is treated as missing.
            if (effort < 0) effort = kMissing;
            dm.survey_effort(s, y) = effort;
            for (int a = series.first_age; a <= series.last_age; ++a) {
                const double index = v.real_or_null().value_or(kMissing);
                // The index is left missing when it is negative or when the effort is zero or
                // missing, so no division by zero is done.
                if (index < 0 || effort == 0 || is_missing(effort)) {
                    dm.survey(s, a, y) = kMissing;
                    continue;
                }
                // For example index 5 with effort 2 gives 2.5; a quotient that overflows, or that
                // underflows to 0 from a nonzero index, ends the import naming the line.
                const double per_effort = index / effort;
                if (!representable(per_effort) || (per_effort == 0.0 && index != 0.0))
                    fail_value(set.file_name, v.line_number(),
                               "index " + number_text(index) + " at age " + std::to_string(a) +
                                   " divided by effort " + number_text(effort) +
                                   " gives an index per unit effort that cannot be represented");
                dm.survey(s, a, y) = per_effort;
            }
        }
    }
}

// Catchabilities or weightings of the selected series: from their file, or 1.0 where
// the index is present when there is no file; missing wherever the index is missing.
void read_cell_factors(const TuningSet& set, const TuningSet& tuning, TuningSet& copy,
                       Array<double, 3>& target, DataModel& dm, ImportContext& ctx) {
    // Without a file the tuning file's series drive the loop, so selection, years and ages, and
    // hence the slots, are the same as in read_tuning_data.
    const TuningSet& source = set.absent() ? tuning : set;
    int s = 0;
    for (const FleetSeries& series : source.series) {
        if (!series.selected) continue;
        ++s;
        add_selected_copy(copy, source, series);
        ListReader r(source.source, series.data_line);
        for (int y = series.first_year; y <= series.last_year; ++y) {
            if (set.absent()) {
                // With no file, every cell of the series gets 1.0 before the mask below.
                for (int a = series.first_age; a <= series.last_age; ++a) target(s, a, y) = 1.0;
            } else {
                ValueLine v = r.data_line();
                v.real_or_null();  // the effort column, not used
                for (int a = series.first_age; a <= series.last_age; ++a)
                    if (const std::optional<double> x = v.real_or_null()) target(s, a, y) = *x;
            }
            // Done after reading, so a factor never stands where the index per unit effort is
            // missing, whichever source the value came from.
            for (int a = series.first_age; a <= series.last_age; ++a)
                if (is_missing(dm.survey(s, a, y))) target(s, a, y) = kMissing;
        }
    }
    // Only a file that was read gets its "no errors" line.
    if (!set.absent()) ctx.report_read_ok(set.file_name);
}

}  // namespace

void announce_fleet_files(const FleetFiles& files, TextOutput& out) {
    // The tuning file is required; when a name was given but the file is absent, the message adds
    // the text of what is missing.
    if (files.tuning.absent())
        fail_check("No age-structured tuning file selected.", "",
                   files.tuning.missing.name.empty() ? std::string() : files.tuning.missing.text());
    out.text("Age-structured tuning file exists:        " + files.tuning.file_name);
    announce_optional_file(files.catchability, "No age-structured catchability file selected.",
                           "Age-structured catchability file exists:  ", out);
    announce_optional_file(files.weighting, "No age-structured weighting file selected.",
                           "Age-structured weighting file exists:     ", out);
}

void fleet_header_pass(FleetFiles& files, ImportContext& ctx) {
    // The tuning file is read first because the other two files are checked against its series.
    read_fleet_header(files.tuning, nullptr, ctx);
    if (!files.catchability.absent()) read_fleet_header(files.catchability, &files.tuning, ctx);
    if (!files.weighting.absent()) read_fleet_header(files.weighting, &files.tuning, ctx);
}

// The survey timing is the midpoint of the survey period: 0.5 to 0.75 gives 0.625, stored in the
// same selected-slot numbering.
void survey_timing(const FleetFiles& files, DataModel& dm) {
    int s = 0;
    for (const FleetSeries& series : files.tuning.series)
        if (series.selected) dm.survey_rho(++s) = (series.alpha + series.beta) / 2;
}

void fleet_data_pass(FleetFiles& files, DataModel& dm, ImportContext& ctx) {
    // The blank line is written whether the read fails or succeeds, and the error is passed on
    // unchanged.
    try {
        read_tuning_data(files, dm);
    } catch (const ImportError&) {
        ctx.out.select();
        ctx.out.text("");
        throw;
    }
    ctx.out.select();
    ctx.out.text("");
    ctx.report_read_ok(files.tuning.file_name);
    read_cell_factors(files.catchability, files.tuning, files.selected_catchability, dm.survey_q,
                      dm, ctx);
    read_cell_factors(files.weighting, files.tuning, files.selected_weighting, dm.survey_wts, dm,
                      ctx);
}

void standardise_indices(const FleetFiles& files, DataModel& dm, TextOutput& out) {
    // Only the model ages and years where the index is present take part; each cell carries the
    // line its value came from, found through the selected copy's row lines.
    for (int s = 1; s <= dm.num_surveys; ++s) {
        const FleetSeries& series = files.selected_tuning.series[s - 1];
        std::vector<IndexCell> cells;
        for (int a = dm.model_first_age; a <= dm.model_last_age; ++a)
            for (int y = dm.model_first_year; y <= dm.model_last_year; ++y)
                if (!is_missing(dm.survey(s, a, y)))
                    cells.push_back(
                        {&dm.survey(s, a, y),
                         series.row_lines.at(static_cast<std::size_t>(y - series.first_year)), a,
                         y});
        // When standardise_series returns false, the series holds only zeros in the model years
        // and is left as it is, with a line saying so.
        if (!standardise_series(cells, files.tuning.file_name, series.name,
                                "index per unit effort"))
            out.text("Age-structured index " + std::to_string(s) + ": " + dm.survey_names(s) +
                     " has only zero values in the model years; it is not standardised.");
    }
}

}  // namespace kovra::lowestoft
