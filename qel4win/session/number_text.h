// Numbers and result tables as texts in the user's conventions (the system's decimal mark
// and thousands separator), and the numbers the user types. The conventions are those of
// the default locale, which is the system's (the program sets no other).
#pragma once

#include <QLocale>
#include <QString>
#include <optional>

#include "analyses/run_progress.h"
#include "tables/result_table.h"

namespace qel {

NumberConventions user_number_conventions();
// The user's locale for numbers that Qt itself writes (the charts' axes), without
// thousands separators.
QLocale user_number_locale();

// A number the user typed: the system's decimal mark, no thousands separators, blanks
// around it allowed, so that "1,5" typed where the mark is "." is refused rather than read
// as 15. Nothing for a text that is no finite number.
std::optional<long double> user_number(const QString& text);
// A whole number the user typed; nothing for a text that is not one an int holds.
std::optional<int> user_integer(const QString& text);
// A count the user typed, whose range is checked afterwards: a whole number beyond the
// range of an int reads as the largest (or smallest) int, which the check refuses as too
// large (or too small); nothing for a text that is no whole number (read_user_count).
std::optional<int> user_count(const QString& text);

QString number_text(long double v, const NumberFormat& format);
QString cell_text(const Cell& cell);
// The text copy of a result window's tables: what Copy puts on the clipboard and Print
// prints. Takes a step of `progress` for each line, when given: a run told to stop ends
// with RunCancelled.
QString text_copy_text(const ResultTables& tables, RunProgress* progress = nullptr);

}  // namespace qel
