#include "number_text.h"

#include <QLocale>

namespace qel {

NumberConventions user_number_conventions() {
    const QLocale locale = QLocale::system();
    return {locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()};
}

QString number_text(long double v, const NumberFormat& format) {
    return QString::fromStdString(format_number(v, format, user_number_conventions()));
}

QString cell_text(const Cell& cell) {
    return QString::fromStdString(cell.text(user_number_conventions()));
}

QString text_copy_text(const ResultTables& tables) {
    return QString::fromStdString(text_copy(tables, user_number_conventions()));
}

}  // namespace qel
