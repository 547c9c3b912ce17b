#include "dataset/data_files.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <system_error>

#include "dataset/file_replacement.h"
#include "dataset/messages.h"
#include "dataset/number_format.h"
#include "dataset/text_reader.h"

namespace qel {

namespace {

// A data file of the most classes and gears, as Save writes it, takes some 230 MB; its
// numbers may be written twice as wide. Anything larger is not a data file.
constexpr std::uintmax_t kMaxDataFileBytes = std::uintmax_t{kMaxClasses} * kMaxGears * 48;
// Parameter files are a few kilobytes, or half a megabyte for the most classes and gears.
constexpr std::uintmax_t kMaxParameterFileBytes = 64u * 1024u * 1024u;
// A file is written in pieces of this size.
constexpr std::size_t kWrittenPieceBytes = 64u * 1024u;
// Third line of every parameter file written: a negative switch, so that each class
// line carries its own natural mortality.
constexpr const char* kPerClassMortalitySwitch = "  -0.150";

// Characters 0x80 to 0x9F of Windows-1252; the five that it leaves undefined stand for
// themselves, as Windows reads them.
constexpr char32_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Whether `text` is UTF-8: every sequence well formed, none longer than needed, no
// surrogate and nothing beyond U+10FFFF.
bool is_utf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int more = 0;
        char32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            more = 1, code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2, code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3, code = c & 0x07;
        } else {
            return false;
        }
        if (i + more >= text.size()) return false;  // cut short by the end
        for (int k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        if ((more == 2 && code < 0x800) || (more == 3 && code < 0x10000) || code > 0x10FFFF ||
            (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

void append_utf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

FileResult erroneous_data_file(std::string detail) {
    return FileResult::failure(kErroneousDataFile, kHelpDataFile, std::move(detail));
}

// The header of a data file is its line 2.
constexpr int kHeaderLine = 2;

// A code of the header as read: its value, the line it stands on, and whether the file
// ended before it (the value then reads as 0).
struct HeaderCode {
    int value = 0;
    int line = 0;
    bool missing = false;
};

HeaderCode read_code(TextReader& in) {
    const int missing = in.missing();
    const int value = in.read_integer();
    return {value, in.line(), in.missing() > missing};
}

// What is wrong with the header field `what` holding `code`, when it is none of the codes
// `known` (whose meaning `meaning` tells); empty when it is one of them.
std::string code_problem(const HeaderCode& code, const std::string& file_name,
                         const std::string& what, const std::string& meaning,
                         std::initializer_list<int> known) {
    if (code.missing)
        return file_name + ": the file ends before the " + what + " of line " +
               std::to_string(kHeaderLine);
    if (std::find(known.begin(), known.end(), code.value) != known.end()) return {};
    std::string reason = "is not a " + what + ": " + meaning;
    // A header line cut short takes the code from a line after it.
    if (code.line > kHeaderLine)
        reason += " (line " + std::to_string(kHeaderLine) + " ends before its " + what + ")";
    return TextReadError{code.line, std::to_string(code.value), reason}.describe(file_name);
}

FileResult erroneous_parameter_file(std::string detail) {
    return FileResult::failure(kErroneousParameterFile, kHelpParameterFile, std::move(detail));
}

}  // namespace

FileResult parse_data_file(std::string_view text, AssessmentData& d, const std::string& file_name) {
    if (is_blank_text(text)) return erroneous_data_file(empty_file_detail(file_name));
    TextReader in(text);
    try {
        std::string title = in.read_line();
        const int n = in.read_integer();
        const int g = in.read_integer();
        const HeaderCode class_code = read_code(in);
        const long double lo_limit = in.read_real();
        const long double class_int = in.read_real();
        const HeaderCode plus_class = read_code(in);
        in.skip_rest_of_line();
        if (n < 0 || g < 0 || n > kMaxClasses || g > kMaxGears)
            return erroneous_data_file(
                file_name + ", line 2: " + std::to_string(n) + " classes and " + std::to_string(g) +
                " gears: the program takes up to " + std::to_string(kMaxClasses) + " classes and " +
                std::to_string(kMaxGears) + " gears");
        if (n == 0 || g == 0)
            return erroneous_data_file(file_name + ", line 2: " + std::to_string(n) +
                                       " classes and " + std::to_string(g) +
                                       " gears: a data file holds at least one class and one "
                                       "gear");
        // Codes that the program does not know would make a data set that it cannot
        // analyse: without class limits, or taken as having no plus class.
        for (const std::string& problem :
             {code_problem(class_code, file_name, "class type",
                           "1 for age classes, 2 for size classes", {kAgeClasses, kSizeClasses}),
              code_problem(plus_class, file_name, "plus-class code",
                           "1 for no plus class, 2 for a plus class",
                           {kNoPlusClass, kWithPlusClass})})
            if (!problem.empty()) return erroneous_data_file(problem);
        d.title = std::move(title);
        d.num_classes = n;
        d.num_gears = g;
        d.class_code = static_cast<ClassCode>(class_code.value);
        d.lo_limit = lo_limit;
        d.class_int = class_int;
        d.plus_class = static_cast<PlusClass>(plus_class.value);
    } catch (const TextReadError& e) {
        return erroneous_data_file(e.describe(file_name));
    }
    create_data_structure(d);
    try {
        for (int i = 0; i < d.num_classes; ++i) {
            for (int j = 0; j < d.num_gears; ++j) d.frequency.at(i, j) = in.read_double();
            in.skip_rest_of_line();
        }
    } catch (const TextReadError& e) {
        d.data_loaded = false;
        return erroneous_data_file(e.describe(file_name));
    }
    d.data_loaded = true;
    in.skip_rest_of_text();
    FileResult read;
    read.missing_values = in.missing();
    read.first_value_not_read = in.first_value_not_read();
    return read;
}

FileResult read_data_file(const std::string& path, AssessmentData& d) {
    std::error_code ec;
    if (std::filesystem::file_size(path, ec) > kMaxDataFileBytes && !ec)
        return erroneous_data_file(path + ": the file is too large for a data file");
    std::string text;
    if (!read_text_file(path, text, kMaxDataFileBytes))
        return erroneous_data_file(path + ": the file cannot be read");
    return parse_data_file(text, d, path);
}

FileResult parse_parameter_file(std::string_view text, AssessmentData& d,
                                const std::string& file_name) {
    if (is_blank_text(text)) return erroneous_parameter_file(empty_file_detail(file_name));
    TextReader in(text);
    try {
        d.Linf = in.read_real();
        d.k = in.read_real();
        d.t0 = in.read_real();
        in.skip_rest_of_line();
        d.a = in.read_real();
        d.b = in.read_real();
        in.skip_rest_of_line();
        const long double mortality_switch = in.read_real();
        in.skip_rest_of_line();
        d.Fterm = in.read_real();
        in.skip_rest_of_line();
        d.total_catch = in.read_real();
        in.skip_rest_of_line();
        Vector& gear_values = d.total_catch != 0 ? d.gear_percent : d.gear_factor;
        if (!gear_values.created() || !d.maturity.created() || !d.M.created())
            return erroneous_parameter_file(file_name +
                                            ": there are no classes and gears to read its values "
                                            "into: create or open a data file first");
        for (int j = 0; j < d.num_gears; ++j) gear_values.at(j) = in.read_double();
        in.skip_rest_of_line();
        const double one_mortality = static_cast<double>(mortality_switch);
        if (mortality_switch >= 0 && !std::isfinite(one_mortality))
            return erroneous_parameter_file(file_name +
                                            ", line 3: the natural mortality is out of range");
        for (int i = 0; i < d.num_classes; ++i) {
            d.maturity.at(i) = in.read_double();
            d.M.at(i) = mortality_switch < 0 ? in.read_double() : one_mortality;
            in.skip_rest_of_line();
        }
    } catch (const TextReadError& e) {
        return erroneous_parameter_file(e.describe(file_name));
    } catch (const ArrayError&) {
        return erroneous_parameter_file(
            file_name + ": the numbers of classes and gears do not match the data set's arrays");
    }
    in.skip_rest_of_text();
    FileResult read;
    read.missing_values = in.missing();
    read.first_value_not_read = in.first_value_not_read();
    return read;
}

FileResult read_parameter_file(const std::string& path, AssessmentData& d) {
    std::error_code ec;
    if (std::filesystem::file_size(path, ec) > kMaxParameterFileBytes && !ec)
        return erroneous_parameter_file(path + ": the file is too large for a parameter file");
    std::string text;
    if (!read_text_file(path, text, kMaxParameterFileBytes))
        return erroneous_parameter_file(path + ": the file cannot be read");
    return parse_parameter_file(text, d, path);
}

std::string title_text(const std::string& title) {
    if (is_utf8(title)) return title;
    std::string text;
    for (const char c : title) {
        const auto byte = static_cast<unsigned char>(c);
        append_utf8(text, byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte);
    }
    return text;
}

std::string catch_line(const Matrix& catch_table, int row, int columns) {
    std::string out;
    for (int j = 0; j < columns; ++j) out += long_real_text(catch_table.at(row, j)) + " ";
    return out + kFileLineEnd;
}

std::string catch_lines(const Matrix& catch_table, int rows, int columns) {
    std::string out;
    for (int i = 0; i < rows; ++i) out += catch_line(catch_table, i, columns);
    return out;
}

namespace {

// The first two lines of a data file: the title, and the numbers and class layout.
std::string data_file_header(const AssessmentData& d) {
    return d.title + kFileLineEnd + std::to_string(d.num_classes) + " " +
           std::to_string(d.num_gears) + " " + std::to_string(d.class_code) + " " +
           file_field_text(d.lo_limit, 8, 5) + " " + file_field_text(d.class_int, 8, 5) + " " +
           std::to_string(d.plus_class) + kFileLineEnd;
}

}  // namespace

std::string format_data_file(const AssessmentData& d) {
    return data_file_header(d) + catch_lines(d.frequency, d.num_classes, d.num_gears);
}

std::string format_parameter_text(const ParameterFileValues& v) {
    std::string out;
    out += file_field_text(v.Linf, 8, 3) + " " + file_field_text(v.k, 8, 5) + " " +
           file_field_text(v.t0, 8, 5) + kFileLineEnd;
    out += file_field_text(v.a, 8, 5) + " " + file_field_text(v.b, 8, 5) + kFileLineEnd;
    out += std::string(kPerClassMortalitySwitch) + kFileLineEnd;
    out += v.Fterm_text + kFileLineEnd;
    out += v.total_catch_text + kFileLineEnd;
    for (int j = 0; j < v.num_gears; ++j) out += long_real_text(v.gear_values.at(j)) + " ";
    out += kFileLineEnd;
    for (int i = 0; i < v.num_classes; ++i)
        out += long_real_text(v.maturity.at(i)) + " " + long_real_text(v.M.at(i)) + kFileLineEnd;
    return out;
}

std::string format_parameter_file(const AssessmentData& d) {
    const Vector& gear_values = d.total_catch != 0 ? d.gear_percent : d.gear_factor;
    return format_parameter_text({d.Linf, d.k, d.t0, d.a, d.b, file_field_text(d.Fterm, 8, 5),
                                  long_real_text(d.total_catch), d.num_gears, d.num_classes,
                                  gear_values, d.maturity, d.M});
}

namespace {

// Writes what `write` puts out to `path` whole or not at all (FileReplacement), in pieces
// of some kilobytes. An exception from `write` leaves no file behind and goes on.
FileResult write_whole_file(
    const std::string& path,
    const std::function<void(const std::function<void(std::string_view)>& put)>& write) {
    FileReplacement file(path);
    std::string pending;
    const auto send = [&file, &pending] {
        file.write(pending);
        pending.clear();
    };
    write([&](std::string_view bytes) {
        pending += bytes;
        if (pending.size() >= kWrittenPieceBytes) send();
    });
    send();
    if (!file.commit())
        return FileResult::failure("Cannot write the file " + path + ": " + file.failure());
    return {};
}

}  // namespace

FileResult write_text_file(const std::string& path, const std::string& content) {
    return write_whole_file(path, [&content](const auto& put) { put(content); });
}

FileResult write_data_file(const std::string& path, const AssessmentData& d,
                           const std::function<void()>& line_written) {
    // The header, then the catch line by line: the file of the largest data set takes
    // some 230 MB, which are not held in memory at once.
    return write_whole_file(path, [&](const auto& put) {
        put(data_file_header(d));
        for (int i = 0; i < d.num_classes; ++i) {
            put(catch_line(d.frequency, i, d.num_gears));
            if (line_written) line_written();
        }
    });
}

}  // namespace qel
