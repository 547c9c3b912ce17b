// Texts of the main program and of the text output window that depend on the version
// and on the date and time of the run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kovra {

// The date on which the run started, as the about box shows it: the day right-aligned
// in two characters, the month name and the year, e.g. " 7 March 2001".
std::string run_date_text(int year, int month, int day);

// "Run performed at hh:mi:ss on dd/mo/yyyy", every number with leading zeros.
std::string run_stamp(int year, int month, int day, int hour, int minute, int second);

// The four lines that open every text output window.
std::vector<std::string> run_heading(std::string_view version, const std::string& stamp);

std::string main_window_title(std::string_view version);    // "KOVRA 3.0 "
std::string text_window_caption(std::string_view version);  // "KOVRA 3.0 : Text output"

// The text output window's question before it ends the program with unsaved text.
std::string save_changes_question(std::string_view file_name);

}  // namespace kovra
