#include "tables/result_table.h"

#include <cmath>
#include <stdexcept>

#include "dataset/number_format.h"

namespace qel {

namespace {

// Refuses a number that is not finite, naming it by the label of its row and its table.
void require_finite(const Cell& cell, const std::string& row_label, const std::string& table) {
    if (!cell.has_number() || std::isfinite(cell.number())) return;
    const std::string label = row_label.substr(0, row_label.find_last_not_of(" \t") + 1);
    const std::string what = label.empty() ? "a value" : "\"" + label + "\"";
    throw TableValueError(what + " of table \"" + table + "\" out of range");
}

}  // namespace

std::string format_number(long double v, const NumberFormat& f, const NumberConventions& c) {
    switch (f.style) {
        case NumberFormat::Style::fixed:
            return localise(fixed_text(v, f.precision, f.decimals), c.decimal_point, "");
        case NumberFormat::Style::number:
            return localise(fixed_text(v, f.precision, f.decimals), c.decimal_point,
                            c.group_separator);
        case NumberFormat::Style::general:
            return localise(general_text(v, f.precision, f.decimals), c.decimal_point, "");
    }
    throw std::logic_error("unknown number format");
}

long double Cell::number() const {
    if (!value_) throw std::logic_error("cell \"" + label_ + "\" holds no number");
    return *value_;
}

std::string Cell::text(const NumberConventions& c) const {
    if (!value_) return label_;
    return label_ + format_number(*value_, format_, c);
}

ResultTable::ResultTable(std::string name, int rows, int columns, int heading_rows,
                         int heading_columns)
    : name_(std::move(name)),
      rows_(rows),
      columns_(columns),
      heading_rows_(heading_rows),
      heading_columns_(heading_columns) {
    if (rows < 0 || columns < 0)
        throw std::out_of_range("table \"" + name_ + "\" of " + std::to_string(rows) + " x " +
                                std::to_string(columns) + " cells");
    cells_.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
    column_keys_.resize(static_cast<std::size_t>(columns));
}

void ResultTable::check(int row, int column) const {
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_)
        throw std::out_of_range("cell (" + std::to_string(row) + ", " + std::to_string(column) +
                                ") outside table \"" + name_ + "\" of " + std::to_string(rows_) +
                                " x " + std::to_string(columns_));
}

const Cell& ResultTable::cell(int row, int column) const {
    check(row, column);
    return cells_[static_cast<std::size_t>(row) * columns_ + column];
}

void ResultTable::set(int row, int column, Cell cell) {
    check(row, column);
    require_finite(cell, column > 0 ? this->cell(row, 0).label() : cell.label(), name_);
    cells_[static_cast<std::size_t>(row) * columns_ + column] = std::move(cell);
}

void ResultTable::set_row(int row, CellRow cells) {
    check(row, static_cast<int>(cells.size()) - 1);
    for (std::size_t c = 0; c < cells.size(); ++c)
        set(row, static_cast<int>(c), std::move(cells[c]));
}

void ResultTable::put_row(int row, CellRow cells) {
    add_copy_line(cells);
    set_row(row, std::move(cells));
}

void ResultTable::add_copy_line(CellRow cells) {
    for (const Cell& cell : cells) require_finite(cell, cells.front().label(), name_);
    copy_.push_back(std::move(cells));
}

void ResultTable::set_column_key(int column, std::string key) {
    check(0, column);
    if (const auto other = column_of(key); other && *other != column)
        throw std::logic_error("key \"" + key + "\" already names column " +
                               std::to_string(*other) + " of table \"" + name_ + "\"");
    column_keys_[column] = std::move(key);
}

std::optional<int> ResultTable::column_of(std::string_view key) const {
    for (int c = 0; c < columns_; ++c)
        if (!key.empty() && column_keys_[c] == key) return c;
    return std::nullopt;
}

const std::string& ResultTable::column_key(int column) const {
    check(0, column);
    return column_keys_[column];
}

std::vector<std::string> ResultTable::copy_texts(const NumberConventions& c) const {
    std::vector<std::string> lines;
    for (const CellRow& row : copy_) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i) line += '\t';
            line += row[i].text(c);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string text_copy(const ResultTables& tables, const NumberConventions& c) {
    std::string out;
    bool first = true;
    for (const ResultTable& t : tables)
        for (const std::string& line : t.copy_texts(c)) {
            if (!first) out += '\n';
            out += line;
            first = false;
        }
    return out;
}

const ResultTable& table_named(const ResultTables& tables, std::string_view name) {
    for (const ResultTable& t : tables)
        if (t.name() == name) return t;
    throw std::out_of_range("no table \"" + std::string(name) + "\"");
}

}  // namespace qel
