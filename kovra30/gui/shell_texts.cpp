/*
 * Builds the fixed texts of the program's windows from the version, the run's date and time and a
 * file name. Numbers go through snprintf into short strings, and the caption and run heading reuse
 * main_window_title so all share one version prefix.
 */
#include "shell_texts.h"

#include <array>
#include <cstdio>

namespace kovra {

namespace {

// Formats up to three ints into at most 63 characters; a format with fewer conversions ignores the
// spare arguments, so callers pass one, two or three.
std::string printf_text(const char* format, int a, int b = 0, int c = 0) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, a, b, c);
    return buffer;
}

// English month name, "January" for 1; empty outside 1..12.
std::string_view month_name(int month) {
    static constexpr std::array<std::string_view, 12> names = {
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    if (month < 1 || month > 12) return {};
    return names[static_cast<std::size_t>(month - 1)];
}

}  // namespace

std::string run_date_text(int year, int month, int day) {
    // %2d right-aligns the day, so 2001, 3, 7 gives " 7 March 2001"; a month outside 1 to 12
    // leaves two blanks together.
    return printf_text("%2d", day) + ' ' + std::string(month_name(month)) + ' ' +
           printf_text("%4d", year);
}

std::string run_stamp(int year, int month, int day, int hour, int minute, int second) {
    // Day and month share one format ending in "/" and the year follows with %04d, e.g. 9:05:03 on
    // 7 March 2001 gives "09:05:03 on 07/03/2001".
    return "Run performed at " + printf_text("%02d:%02d:%02d", hour, minute, second) + " on " +
           printf_text("%02d/%02d/", day, month) + printf_text("%04d", year);
}

std::string main_window_title(std::string_view version) {
    return "KOVRA " + std::string(version);
}

std::vector<std::string> run_heading(std::string_view version, const std::string& stamp) {
    return {main_window_title(version), "---------", "", stamp};
}

std::string text_window_caption(std::string_view version) {
    return main_window_title(version) + ": Text output";
}

std::string save_changes_question(std::string_view file_name) {
    // With no file name yet the question names no file.
    if (file_name.empty()) return "Do you want to save changes?";
    return "Do you want to save changes to " + std::string(file_name) + "?";
}

}  // namespace kovra
