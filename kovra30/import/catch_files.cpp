#include "catch_files.h"

#include <cmath>
#include <optional>
#include <string>

#include "import_error.h"
#include "list_reader.h"
#include "model/missing.h"

namespace kovra::lowestoft {
namespace {

constexpr int kLandings = 1;
constexpr int kFirstFilledKind = 3;  // catch weights
constexpr int kFprop = 7;
constexpr int kMprop = 8;

bool accepts_format(int kind, int code) {
    if (kind == kLandings) return code == 3 || code == 5;
    return code == 1 || code == 2 || code == 3 || code == 5;
}

// Each read of the data is a data row: it may go on over several lines, and an empty
// item leaves its cell as it was, the missing value.
void read_landings(const DataFileHeader& h, ListReader& r, DataModel& dm) {
    auto read = [&](int y) {
        if (const std::optional<double> x = r.data_row().real_or_null()) dm.landings(y) = *x;
    };
    if (h.format_code == 3) {
        read(h.first_year);
        for (int y = h.first_year + 1; y <= h.last_year; ++y)
            dm.landings(y) = dm.landings(h.first_year);
    } else {
        for (int y = h.first_year; y <= h.last_year; ++y) read(y);
    }
}

// The entry of cell (a, y) of a file's ages and years in its value_lines.
std::size_t line_entry(const DataFileHeader& h, int a, int y) {
    return static_cast<std::size_t>(y - h.first_year) *
               static_cast<std::size_t>(h.last_age - h.first_age + 1) +
           static_cast<std::size_t>(a - h.first_age);
}

// The line from which cell (a, y) took its value; 0 when it lies outside the file.
std::size_t value_line(const DataFileHeader& h, int a, int y) {
    if (a < h.first_age || a > h.last_age || y < h.first_year || y > h.last_year) return 0;
    return h.value_lines.at(line_entry(h, a, y));
}

void read_table(DataFileHeader& h, int last_age, ListReader& r, Array<double, 2>& x) {
    const int fa = h.first_age, fy = h.first_year;
    h.value_lines.assign(line_entry(h, h.last_age, h.last_year) + 1, 0);
    auto read = [&](ValueLine& v, int a, int y) {
        if (const std::optional<double> value = v.real_or_null()) x(a, y) = *value;
        h.value_lines[line_entry(h, a, y)] = v.line_number();
    };
    auto copy = [&](int a, int y, int from_a, int from_y) {
        x(a, y) = x(from_a, from_y);
        h.value_lines[line_entry(h, a, y)] = h.value_lines[line_entry(h, from_a, from_y)];
    };
    switch (h.format_code) {
        case 1:  // one read per year, one value per age
            for (int y = fy; y <= h.last_year; ++y) {
                ValueLine v = r.data_row();
                for (int a = fa; a <= last_age; ++a) read(v, a, y);
            }
            break;
        case 2: {  // one read of the ages, used for every year
            ValueLine v = r.data_row();
            for (int a = fa; a <= last_age; ++a) read(v, a, fy);
            for (int y = fy + 1; y <= h.last_year; ++y)
                for (int a = fa; a <= last_age; ++a) copy(a, y, a, fy);
            break;
        }
        case 3: {  // one value for every age and year
            ValueLine v = r.data_row();
            read(v, fa, fy);
            for (int y = fy; y <= h.last_year; ++y)
                for (int a = fa; a <= last_age; ++a)
                    if (a != fa || y != fy) copy(a, y, fa, fy);
            break;
        }
        case 5:  // one value per year, used for every age
            for (int y = fy; y <= h.last_year; ++y) {
                ValueLine v = r.data_row();
                read(v, fa, y);
                for (int a = fa + 1; a <= last_age; ++a) copy(a, y, fa, y);
            }
            break;
    }
}

// A proportion of F or of M before spawning is a share of the year's mortality: from 0
// to 1, or the missing value. Anything else would make a proportion of Z before
// spawning that no stock has, and the fit's spawning biomass from it meaningless.
void check_proportions(const DataFileHeader& h, int last_age, const Array<double, 2>& x,
                       std::string_view what) {
    for (int y = h.first_year; y <= h.last_year; ++y)
        for (int a = h.first_age; a <= last_age; ++a) {
            const double v = x(a, y);
            if (is_missing(v) || (v >= 0.0 && v <= 1.0)) continue;
            fail_value(h.file_name, value_line(h, a, y),
                       std::string(what) + " " + number_text(v) + " at age " + std::to_string(a) +
                           " in " + std::to_string(y) +
                           " lies outside 0 to 1 (-99 marks a missing value)");
        }
}

// Proportion of total mortality before spawning, over the ages and years read from the
// proportion-of-M file; missing where either proportion is missing.
void form_zprop(const DataFileHeader& fprop_header, const DataFileHeader& mprop_header,
                int last_age, DataModel& dm) {
    for (int y = mprop_header.first_year; y <= mprop_header.last_year; ++y)
        for (int a = mprop_header.first_age; a <= last_age; ++a) {
            const double f = dm.fprop(a, y), m = dm.mprop(a, y);
            if (is_missing(f) || is_missing(m)) {
                dm.zprop(a, y) = kMissing;
                continue;
            }
            const double z = (f + m) * 0.5;
            if (!representable(z))
                fail_value(mprop_header.file_name, value_line(mprop_header, a, y),
                           number_text(m) + " at age " + std::to_string(a) + " in " +
                               std::to_string(y) + ", with " + number_text(f) + " in " +
                               fprop_header.file_name + " line " +
                               std::to_string(value_line(fprop_header, a, y)) +
                               ": their mean, the proportion of Z before spawning, cannot be "
                               "represented");
            dm.zprop(a, y) = z;
        }
}

void mask_to_windows(DataModel& dm) {
    auto year_used = [&](int y) {
        return dm.catch_first_year <= y && y <= dm.catch_last_year && dm.model_first_year <= y &&
               y <= dm.model_last_year;
    };
    auto age_used = [&](int a) {
        return dm.catch_first_age <= a && a <= dm.catch_last_age && dm.model_first_age <= a &&
               a <= dm.model_last_age;
    };
    for (int y = dm.array_first_year; y <= dm.array_last_year; ++y)
        if (!year_used(y)) dm.landings(y) = kMissing;
    for (int k = 2; k <= kNumCatchFiles; ++k) {
        Array<double, 2>& x = dm.*catch_kinds()[k - 1].table;
        for (int a = dm.array_first_age; a <= dm.array_last_age; ++a)
            for (int y = dm.array_first_year; y <= dm.array_last_year; ++y)
                if (!year_used(y) || !age_used(a)) x(a, y) = kMissing;
    }
}

// Mean of the values present in the three years before y; missing when there is none.
// A missing value taken into the sum as the number -99 would make a weight, a mortality
// or a proportion that no stock has. A mean that cannot be represented ends the import,
// naming the largest value of the last three years of h, the file that x (`what`) was
// formed from, at that age: every filled value of the age is a mean of those values and
// of fills before it.
double three_year_mean(const Array<double, 2>& x, int a, int y, const DataFileHeader& h,
                       std::string_view what = {}) {
    double sum = 0.0;
    int count = 0;
    for (int z = y - 3; z <= y - 1; ++z) {
        if (z < x.lower(1) || z > x.upper(1) || is_missing(x(a, z))) continue;
        sum += x(a, z);
        ++count;
    }
    if (count == 0) return kMissing;
    const double mean = sum / count;
    if (!representable(mean)) {
        int largest_year = 0;
        for (int z = h.last_year - 2; z <= h.last_year; ++z)
            if (value_line(h, a, z) > 0 && !is_missing(x(a, z)) &&
                (largest_year == 0 || std::fabs(x(a, z)) > std::fabs(x(a, largest_year))))
                largest_year = z;
        const std::string fill = "the 3-year mean that fills age " + std::to_string(a) + " in " +
                                 std::to_string(y) + " cannot be represented";
        if (largest_year == 0) fail_value(h.file_name, 0, fill);
        fail_value(h.file_name, value_line(h, a, largest_year),
                   std::string(what) + number_text(x(a, largest_year)) + " at age " +
                       std::to_string(a) + " in " + std::to_string(largest_year) + ": " + fill);
    }
    return mean;
}

// The values one data row of a file reads: one per age read for format codes 1 and 2,
// one for the others and for the landings.
int values_per_row(const DataFileHeader& h, int last_age) {
    if (h.format_code == 1 || h.format_code == 2) return last_age - h.first_age + 1;
    return 1;
}

// A row that goes on over several lines skips what is left on its last line. Should a
// row begin on the wrong line (a value it does not read standing alone on a line of its
// own starts the next row there), every later row is read out of step with the lines,
// and the values after the last row read no longer make whole rows: the file ends part
// of the way through one. That is refused. What follows the rows of the header's years
// is not read otherwise: further years laid out as the others make whole rows, and an
// item that is not a number (a note, a year with a missing value written NA) ends the
// look there.
void check_rows_in_step(const DataFileHeader& h, const ListReader& r, int row_values) {
    if (!r.continued()) return;
    ListReader rest(h.source, r.position());
    std::size_t after = 0;  // the first line with values after the rows, from 1
    for (;;) {
        std::size_t line = rest.position();
        while (line < h.source.line_count() && is_blank_line(h.source.line(line))) ++line;
        if (line >= h.source.line_count()) return;
        if (after == 0) after = line + 1;
        try {
            ValueLine v = rest.data_row();
            for (int i = 0; i < row_values; ++i) v.real_or_null();
        } catch (const ImportError& e) {
            if (e.status() != kStatusEndOfFile) return;  // not values
            throw ImportError(
                kStatusCheckFailed, std::string(kReadErrorLabel) + h.file_name,
                at_line(line + 1) + "the file ends within a row of " + std::to_string(row_values) +
                    " values begun here: the rows go on over several lines, and the values "
                    "after the row of " +
                    std::to_string(h.last_year) + " (from line " + std::to_string(after) +
                    ") do not make whole rows, so a row began on the wrong line and the rows "
                    "after it were read out of step with the lines");
        }
    }
}

// The line that says from which line values of a file are left unread after those its
// header and format code call for.
std::string unread_rows_line(const DataFileHeader& h) {
    const std::string why = h.format_code == 1 || h.format_code == 5
                                ? "line " + std::to_string(h.years_line) + " gives the years " +
                                      std::to_string(h.first_year) + " to " +
                                      std::to_string(h.last_year) + "."
                                : "line " + std::to_string(h.format_line) + " gives format code " +
                                      std::to_string(h.format_code) + ", one row for every year.";
    return "Rows of " + h.file_name + " from line " + std::to_string(h.unread_row_line) +
           " on are not read: " + why;
}

}  // namespace

const std::array<CatchKind, kNumCatchFiles>& catch_kinds() {
    static const std::array<CatchKind, kNumCatchFiles> kinds = {{
        {"Landings      ", "No landings file: ", "Landings file exists:               ", "", "",
         nullptr},
        {"Catch numbers ", "No catch numbers file: ", "Catch numbers file exists:          ", "",
         "Catch numbers-at-age", &DataModel::catchnum},
        {"Catch weights ", "No catch weights file: ", "Catch weights file exists:          ",
         "Missing catch weights filled with 3-year mean.", "Mean weight-at-age in catch",
         &DataModel::catchwt},
        {"Stock weights ", "No stock weights file: ", "Stock weights file exists:          ",
         "Missing stock weights filled with 3-year mean.", "Mean weight-at-age in stock",
         &DataModel::stockwt},
        {"Nat. mort.    ", "No natural mortality file: ", "Natural mortality file exists:      ",
         "Missing natural mortalities filled with 3-year mean.", "Natural mortality",
         &DataModel::natmort},
        {"Maturity      ", "No proportion mature file: ", "Proportion mature file exists:      ",
         "Missing maturities filled with 3-year mean.", "Maturity", &DataModel::maturity},
        {"F prop.       ",
         "No proportion F before spawning file: ", "Prop. F bef. spawn. file exists:    ",
         "Missing proportions F before spawning filled with 3-year mean.",
         "Proportion F before spawning", &DataModel::fprop},
        {"M prop.       ",
         "No proportion M before spawning file: ", "Prop. M bef. spawn. file exists:    ",
         "Missing proportions M before spawning filled with 3-year mean.",
         "Proportion M before spawning", &DataModel::mprop},
    }};
    return kinds;
}

int last_age_read(const DataFileHeader& h, int catch_plus_group) {
    return catch_plus_group == 1 ? h.last_age - 1 : h.last_age;
}

void catch_header_pass(CatchHeaders& headers, ImportContext& ctx) {
    for (int k = 1; k <= kNumCatchFiles; ++k) {
        DataFileHeader& h = headers[k - 1];
        h.source = load_source(ctx.folder, h.file_name);
        ListReader r(h.source);
        h.title = r.text_line();
        ValueLine codes = r.value_line();
        h.sex_code = codes.integer();
        h.file_code = codes.integer();
        if (h.sex_code != 1) fail_check("Sex code incorrect (should be 1): ", h.file_name);
        if (h.file_code != k)
            fail_check("File code incorrect (should be " + std::to_string(k) + "): ", h.file_name);
        ValueLine years = r.value_line();
        h.first_year = years.integer();
        h.last_year = years.integer();
        h.years_line = years.line_number();
        ctx.years.include(h.first_year, h.last_year, h.file_name, years.line_number());
        ValueLine ages = r.value_line();
        h.first_age = ages.integer();
        h.last_age = ages.integer();
        check_ages(h.first_age, h.last_age, h.file_name, ages.line_number());
        h.data_line = r.position();
    }
    ctx.out.text("");
}

void catch_data_pass(CatchHeaders& headers, DataModel& dm, ImportContext& ctx) {
    for (int k = 1; k <= kNumCatchFiles; ++k) {
        DataFileHeader& h = headers[k - 1];
        ListReader r(h.source, h.data_line);
        ValueLine code = r.value_line();
        h.format_code = code.integer();
        h.format_line = code.line_number();
        if (!accepts_format(k, h.format_code))
            throw ImportError(kStatusCheckFailed, std::string(kReadErrorLabel) + h.file_name,
                              at_line(code.line_number()) + "format code " +
                                  std::to_string(h.format_code) + " is not accepted for this file");
        if (k == kLandings)
            read_landings(h, r, dm);
        else
            read_table(h, last_age_read(h, dm.catch_plus_group), r, dm.*catch_kinds()[k - 1].table);
        if (k == kFprop)
            check_proportions(h, last_age_read(h, dm.catch_plus_group), dm.fprop,
                              "proportion of F before spawning");
        if (k == kMprop)
            check_proportions(h, last_age_read(h, dm.catch_plus_group), dm.mprop,
                              "proportion of M before spawning");
        check_rows_in_step(h, r, values_per_row(h, last_age_read(h, dm.catch_plus_group)));
        h.unread_row_line = first_line_with_a_number(h.source, r.position());
        ctx.report_read_ok(h.file_name);
        if (h.unread_row_line > 0) ctx.out.text(unread_rows_line(h));
    }
    const DataFileHeader& mprop_header = headers[kMprop - 1];
    form_zprop(headers[kFprop - 1], mprop_header, last_age_read(mprop_header, dm.catch_plus_group),
               dm);
    mask_to_windows(dm);
}

void fill_with_three_year_means(const CatchHeaders& headers, DataModel& dm, TextOutput& out) {
    out.select();
    out.text("");
    for (int k = kFirstFilledKind; k <= kNumCatchFiles; ++k) {
        const int last_year = headers[k - 1].last_year;
        if (last_year >= dm.model_last_year) continue;
        Array<double, 2>& x = dm.*catch_kinds()[k - 1].table;
        // A kind's line says that values were filled: none are where the three years
        // before every missing year hold none (the catch window ends earlier).
        bool filled = false, z_filled = false;
        for (int y = last_year + 1; y <= dm.model_last_year; ++y)
            for (int a = dm.model_first_age; a <= dm.model_last_age; ++a) {
                x(a, y) = three_year_mean(x, a, y, headers[k - 1]);
                filled = filled || !is_missing(x(a, y));
                if (k == kMprop) {
                    dm.zprop(a, y) = three_year_mean(dm.zprop, a, y, headers[k - 1],
                                                     "proportion of Z before spawning ");
                    z_filled = z_filled || !is_missing(dm.zprop(a, y));
                }
            }
        if (filled) {
            out.select();
            out.text(catch_kinds()[k - 1].fill_line);
        }
        if (z_filled) {
            out.select();
            out.text("Missing proportions Z before spawning filled with 3-year mean.");
        }
    }
}

}  // namespace kovra::lowestoft
