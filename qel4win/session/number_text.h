// Numbers and result tables as texts in the user's conventions (the system's decimal mark
// and thousands separator).
#pragma once

#include <QString>

#include "result_table.h"

namespace qel {

NumberConventions user_number_conventions();

QString number_text(long double v, const NumberFormat& format);
QString cell_text(const Cell& cell);
// The text copy of a result window's tables: what Copy puts on the clipboard and Print
// prints.
QString text_copy_text(const ResultTables& tables);

}  // namespace qel
