/*
 * Writes the three listings of an import to a text output: what each file offers before the series
 * selection, what was selected after it, and an echo of every loaded table cut to the model
 * window. Rows are a name column 14 characters wide followed by integer fields 10 wide, with a
 * dash filling any age or year field that does not apply, so every row lines up under the same
 * heading. The echo passes one NumberFormat through all its tables in order, and each format
 * choice is handed the format chosen for the tables before it.
 */
#include "listings.h"

#include <algorithm>
#include <string>

#include "report/formats.h"
#include "text_source.h"

namespace kovra::lowestoft {
namespace {

constexpr std::size_t kLabelWidth = 14;
constexpr int kFieldWidth = 10;
// Nine blanks and a dash fill exactly one kFieldWidth column, so a row with dashes stays aligned
// with rows of numbers.
const std::string kDash = "         -";  // an age or year field that does not apply
const std::string kHeadingA = std::string(20, ' ') + "Ages" + std::string(15, ' ') + "Years";
// kHeadingB adds Alpha and Beta over the two 9-wide fortran_f fields that follow the four range
// fields.
const std::string kHeadingB =
    kHeadingA + std::string(14, ' ') + "Alpha" + std::string(4, ' ') + "Beta";

// A name in a column of kLabelWidth characters (not bytes: a name may hold characters
// of more than one byte).
std::string label(std::string_view name) {
    std::string s(first_characters(name, kLabelWidth));
    // Pads by characters, not bytes: "Landings" has 8 characters, so 6 blanks are appended to
    // reach 14.
    s.append(kLabelWidth - character_count(s), ' ');
    return s;
}

std::string field(int value) {
    return integer_text(value, kFieldWidth);
}

// One name and four 10-wide fields make a row 54 characters wide, under kHeadingA.
std::string range_row(std::string_view name, int first_age, int last_age, int first_year,
                      int last_year) {
    return label(name) + field(first_age) + field(last_age) + field(first_year) + field(last_year);
}

void list_fleet_file(const TuningSet& set, std::string_view title, std::string_view assumed,
                     TextOutput& out) {
    out.text("");
    // With no series, only the `assumed` sentence is written after the blank line; for the tuning
    // file that sentence is empty.
    if (set.num_series < 1) {
        out.text(assumed);
        return;
    }
    out.text(title);
    out.text(kHeadingA);
    for (const FleetSeries& s : set.series)
        out.text(range_row(s.name, s.first_age, s.last_age, s.first_year, s.last_year));
    if (set.unread_row_line > 0) {
        const FleetSeries& last = set.series.back();
        out.text("Rows of " + set.file_name + " from line " + std::to_string(set.unread_row_line) +
                 " on are not read: line " + std::to_string(set.counts_line) + " gives " +
                 std::to_string(set.num_series) + " series, and line " +
                 std::to_string(last.years_line) +
                 (set.num_series == 1 ? " gives its years, " : " gives the years of the last, ") +
                 std::to_string(last.first_year) + " to " + std::to_string(last.last_year) + ".");
    }
}

void list_biomass_file(const BiomassSet& set, std::string_view title, TextOutput& out) {
    out.text("");
    out.text(title);
    out.text(kHeadingA);
    // Biomass series have no ages, so two dashes stand in the age columns; the caller writes this
    // only when num_series is at least 1.
    for (int k = 0; k < set.num_series; ++k)
        out.text(label(set.series_name[k]) + kDash + kDash + field(set.series_first_year[k]) +
                 field(set.series_last_year[k]));
    if (set.unread_row_line > 0)
        out.text("Rows of " + set.file_name + " from line " + std::to_string(set.unread_row_line) +
                 " on are not read: line " + std::to_string(set.counts_line) + " gives " +
                 std::to_string(set.num_rows) + (set.num_rows == 1 ? " data row." : " data rows."));
}

// The model-window part of an age-by-year array, or of one series' rows of it.
ArrayView<const double, 2> model_part(ArrayView<const double, 2> ay, const DataModel& dm) {
    // Bounds are 1-based offsets into the array: with array_first_age 0 and model ages 2 to 8 the
    // age bounds are 3 to 9; with array_first_year 1980 and model years 1990 to 2000 the year
    // bounds are 11 to 21.
    return ay.section({Bounds{dm.model_first_age - dm.array_first_age + 1,
                              dm.model_last_age - dm.array_first_age + 1},
                       Bounds{dm.model_first_year - dm.array_first_year + 1,
                              dm.model_last_year - dm.array_first_year + 1}});
}

ArrayView<const double, 1> model_years(ArrayView<const double, 1> y, const DataModel& dm) {
    return y.section({Bounds{dm.model_first_year - dm.array_first_year + 1,
                             dm.model_last_year - dm.array_first_year + 1}});
}

void echo_matrix(ArrayView<const double, 2> values, std::string_view title, const DataModel& dm,
                 NumberFormat& format, TextOutput& out) {
    // The format is updated in place, so the next table's choice starts from this one.
    format = choose_matrix_format(values, format);
    write_matrix(out, dm.num_ages, dm.num_years, values, dm.model_first_age, dm.model_first_year,
                 title, "Year", format);
}

void echo_vector(ArrayView<const double, 1> values, std::string_view title, const DataModel& dm,
                 NumberFormat& format, TextOutput& out) {
    format = choose_vector_format(values, format);
    write_column_vector(out, dm.num_years, values, dm.model_first_year, title, "Year", format);
}

}  // namespace

void list_available_data(const CatchHeaders& catch_headers, const FleetFiles& fleets,
                         const BiomassFiles& biomass, TextOutput& out) {
    out.text("");
    out.text("Available catch data");
    out.text(kHeadingA);
    // One row per catch file, with the age and year ranges its header gives.
    for (int k = 0; k < kNumCatchFiles; ++k) {
        const DataFileHeader& h = catch_headers[k];
        out.text(range_row(catch_kinds()[k].listing_label, h.first_age, h.last_age, h.first_year,
                           h.last_year));
    }
    list_fleet_file(fleets.tuning, "Available age-structured indices", "", out);
    list_fleet_file(fleets.catchability, "Available age-structured catchabilities",
                    "All age-structured catchabilities assumed to be 1.0.", out);
    list_fleet_file(fleets.weighting, "Available age-structured weightings",
                    "All age-structured weightings assumed to be 1.0.", out);
    // Without biomass indices the function returns here, and the biomass weightings are not listed
    // at all.
    if (biomass.index.num_series < 1) {
        out.text("");
        out.text("No biomass indices available.");
        return;
    }
    list_biomass_file(biomass.index, "Available biomass indices", out);
    if (biomass.weights.num_series < 1) {
        out.text("");
        out.text("No biomass index weightings available.");
    } else {
        list_biomass_file(biomass.weights, "Available biomass index weightings", out);
    }
}

void list_selected_data(const CatchHeaders& catch_headers, const FleetFiles& fleets,
                        const BiomassFiles& biomass, const DataModel& dm, TextOutput& out) {
    out.text("Selected catch data");
    out.text(kHeadingA);
    for (int k = 0; k < kNumCatchFiles; ++k) {
        const DataFileHeader& h = catch_headers[k];
        // The selected years are the overlap of the file's years, the catch window and the model
        // window: a file of 1970 to 2020, a catch window of 1980 to 2015 and a model window of
        // 1990 to 2018 give 1990 to 2015.
        const int first_year = std::max({h.first_year, dm.catch_first_year, dm.model_first_year});
        const int last_year = std::min({h.last_year, dm.catch_last_year, dm.model_last_year});
        // The first catch kind is written as landings, which have no ages, so dashes fill the age
        // fields.
        if (k == 0) {
            out.text(label("Landings") + kDash + kDash + field(first_year) + field(last_year));
            continue;
        }
        out.text(range_row(catch_kinds()[k].listing_label,
                           std::max({h.first_age, dm.catch_first_age, dm.model_first_age}),
                           std::min({h.last_age, dm.catch_last_age, dm.model_last_age}), first_year,
                           last_year));
    }

    out.text("");
    out.text("Selected age-structured index data");
    out.text(kHeadingB);
    // Only selected tuning series are listed, each with its alpha and beta in F9.3 fields.
    for (const FleetSeries& s : fleets.tuning.series)
        if (s.selected)
            out.text(range_row(s.name, s.first_age, s.last_age, s.first_year, s.last_year) +
                     fortran_f(s.alpha, 9, 3) + fortran_f(s.beta, 9, 3));

    out.text("");
    // Biomass series carry no alpha or beta, so dashes fill those two columns.
    if (dm.num_bsurveys > 0) {
        out.text("Selected biomass index data");
        out.text(kHeadingB);
        const BiomassSet& set = biomass.index;
        for (int k = 0; k < set.num_series; ++k)
            if (set.selected[k])
                out.text(label(set.series_name[k]) + kDash + kDash +
                         field(set.series_first_year[k]) + field(set.series_last_year[k]) + kDash +
                         kDash);
    } else {
        out.text("No biomass index data.");
    }
    out.text("");
}

void echo_loaded_data(const FleetFiles& fleets, const BiomassFiles& biomass, const DataModel& dm,
                      TextOutput& out) {
    NumberFormat format;
    echo_vector(model_years(dm.landings.view(), dm), "Landings", dm, format, out);
    // Kind 0 (landings) is echoed above as a year vector, so the age-by-year tables start at 1.
    for (int k = 1; k < kNumCatchFiles; ++k)
        echo_matrix(model_part((dm.*catch_kinds()[k].table).view(), dm),
                    catch_kinds()[k].echo_title, dm, format, out);
    echo_matrix(model_part(dm.zprop.view(), dm), "Proportion Z before spawning", dm, format, out);

    // Survey rows of the data model count from 1; the series names come from the selected copies,
    // indexed from 0.
    for (int s = 1; s <= dm.num_surveys; ++s) {
        const std::string number = "Age-structured index " + std::to_string(s);
        const auto name = [&](const TuningSet& copy) { return copy.series.at(s - 1).name; };
        echo_matrix(model_part(dm.survey.row(s), dm), number + ": " + name(fleets.selected_tuning),
                    dm, format, out);
        echo_matrix(model_part(dm.survey_q.row(s), dm),
                    number + " catchabilities: " + name(fleets.selected_catchability), dm, format,
                    out);
        echo_matrix(model_part(dm.survey_wts.row(s), dm),
                    number + " weightings: " + name(fleets.selected_weighting), dm, format, out);
    }

    const BiomassSet& set = biomass.index;
    for (int b = 1; b <= dm.num_bsurveys; ++b) {
        // selected_index holds series numbers counted from 1, hence the subtraction; the index and
        // its weightings are echoed under the same series name.
        const std::string& name = set.series_name.at(set.selected_index.at(b - 1) - 1);
        echo_vector(model_years(dm.bsurvey.row(b), dm), name, dm, format, out);
        echo_vector(model_years(dm.bsurvey_wts.row(b), dm), name, dm, format, out);
    }

    out.text("");
    out.text("Lambda smoothing parameter = " + fortran_f(dm.lambda, 12, 4));
    out.text("Reference age = " + integer_text(dm.ref_age, 2));
    out.text(dm.run_retro ? "Retrospective analyses to be run."
                          : "No retrospective analyses to be run.");
}

}  // namespace kovra::lowestoft
