/*
 * Turns numbers into the texts the user sees and reads the numbers the user types, with the
 * default locale's decimal mark and group separator, fetched anew on each call. The readers take
 * only the decimal mark, while the writers pass the whole conventions on to number formatting and
 * to the tables' cells and copy lines. text_copy_text joins the copy lines of every table, taking
 * a progress step for each.
 */
#include "session/number_text.h"

#include <QLocale>
#include <cstdint>

#include "dataset/number_format.h"

namespace qel {

QLocale user_number_locale() {
    QLocale locale;
    // Adds OmitGroupSeparator to the options the locale already has, so numbers Qt writes with it
    // carry no thousands separators.
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

NumberConventions user_number_conventions() {
    const QLocale locale;
    return {locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()};
}

std::optional<long double> user_number(const QString& text) {
    return read_user_number(text.toStdString(), user_number_conventions().decimal_point);
}

std::optional<int> user_integer(const QString& text) {
    return read_user_integer(text.toStdString());
}

std::optional<int> user_count(const QString& text) {
    return read_user_count(text.toStdString());
}

QString number_text(long double v, const NumberFormat& format) {
    return QString::fromStdString(format_number(v, format, user_number_conventions()));
}

QString cell_text(const Cell& cell) {
    return QString::fromStdString(cell.text(user_number_conventions()));
}

QString text_copy_text(const ResultTables& tables, RunProgress* progress) {
    // Read once, so that every line of the copy uses the same conventions.
    const NumberConventions conventions = user_number_conventions();
    std::int64_t lines = 0;
    // Counted first, so that ProgressSteps knows the total before the first step.
    for (const ResultTable& t : tables) lines += t.copy_line_count();
    // The lines of the largest tables hold a thousand cells each.
    ProgressSteps steps(progress, lines, 16);
    QString text;
    bool first = true;
    for (const ResultTable& t : tables)
        for (int line = 0; line < t.copy_line_count(); ++line) {
            // A newline goes between lines and none after the last: tables of 2 and 3 lines give 5
            // lines joined by 4 newlines.
            if (!first) text += QLatin1Char('\n');
            text += QString::fromStdString(t.copy_text(line, conventions));
            first = false;
            steps.step();
        }
    return text;
}

}  // namespace qel
