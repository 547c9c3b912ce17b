/*
 * Implements number formatting, cells and result tables. A table keeps stored grid rows, ranges of
 * rows made on demand by a CellSource, and a list of copy lines. Each copy line either points at a
 * grid row and takes its first `count` cells, or holds its own cells in own_lines_.
 * copy_line_of_row_ links each grid row to the copy line that shows it, so that set_row() can
 * first give that line its own cells and leave the copy as put_row() gave it. Reads go through
 * cell(), copy_text() and text_copy(), which turn numbers into text only when asked.
 */
#include "tables/result_table.h"

#include <cmath>
#include <stdexcept>

#include "dataset/number_format.h"

namespace qel {

namespace {

// Refuses a number that is not finite, naming it by the label of its row and its table.
void require_finite(const Cell& cell, const std::string& row_label, const std::string& table) {
    if (!cell.has_number() || std::isfinite(cell.number())) return;
    // Trailing blanks are trimmed: "Total \t" gives "Total". For an all-blank label,
    // find_last_not_of returns npos, and npos + 1 wraps to 0, so the label is empty and the
    // message says "a value".
    const std::string label = row_label.substr(0, row_label.find_last_not_of(" \t") + 1);
    const std::string what = label.empty() ? "a value" : "\"" + label + "\"";
    throw TableValueError(what + " of table \"" + table + "\" out of range");
}

}  // namespace

// Only the number style passes a thousands separator; fixed and general pass an empty one.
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
    // Reached only for a style outside the three enumerators, such as one cast from a stored byte.
    throw std::logic_error("unknown number format");
}

// The label is deep-copied, so two cells never share one string.
Cell::Cell(const Cell& other)
    : value_(other.value_),
      label_(other.label_ ? std::make_unique<std::string>(*other.label_) : nullptr),
      style_(other.style_),
      has_number_(other.has_number_),
      precision_(other.precision_),
      decimals_(other.decimals_) {}

Cell& Cell::operator=(const Cell& other) {
    // Builds a full copy first and then move-assigns it; self-assignment does nothing.
    if (this != &other) *this = Cell(other);
    return *this;
}

const std::string& Cell::label() const {
    // A static empty string lets label() return a reference when the cell holds no label.
    static const std::string none;
    return label_ ? *label_ : none;
}

long double Cell::number() const {
    if (!has_number_) throw std::logic_error("cell \"" + label() + "\" holds no number");
    return value_;
}

std::string Cell::text(const NumberConventions& c) const {
    // The label and the number are joined with nothing between them, so a label such as "Total: "
    // carries its own spacing.
    if (!has_number_) return label();
    return label() + format_number(value_, format(), c);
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
    // Grid rows start with no cells and are widened only when set; -1 marks a row that no copy
    // line shows.
    grid_.resize(static_cast<std::size_t>(rows));
    column_keys_.resize(static_cast<std::size_t>(columns));
    copy_line_of_row_.assign(static_cast<std::size_t>(rows), -1);
}

void ResultTable::check(int row, int column) const {
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_)
        throw std::out_of_range("cell (" + std::to_string(row) + ", " + std::to_string(column) +
                                ") outside table \"" + name_ + "\" of " + std::to_string(rows_) +
                                " x " + std::to_string(columns_));
}

const ResultTable::ComputedRows* ResultTable::computed(int row) const {
    // Ranges cannot overlap, because put_computed_rows() refuses rows already computed, so the
    // first match is the only one.
    for (const ComputedRows& rows : computed_)
        if (row >= rows.first && row < rows.first + rows.count) return &rows;
    return nullptr;
}

Cell ResultTable::cell(int row, int column) const {
    check(row, column);
    if (const ComputedRows* rows = computed(row)) return rows->cells(row, column);
    const CellRow& cells = grid_[static_cast<std::size_t>(row)];
    // A row that was never set holds no cells and reads as empty cells.
    return static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)]
                                                           : Cell();
}

CellRow& ResultTable::stored_row(int row) {
    if (computed(row))
        throw std::logic_error("row " + std::to_string(row) + " of table \"" + name_ +
                               "\" is made when it is shown, and cannot be set");
    CellRow& cells = grid_[static_cast<std::size_t>(row)];
    cells.resize(static_cast<std::size_t>(columns_));
    return cells;
}

// Keeps the copy line as it was before its grid row changes. The first `count` cells are copied
// into own_lines_, and the line points there with a negative row: if own_lines_ now holds 3
// entries, row becomes -3, which reads back as own_lines_[2]. For a computed row, stored_row()
// throws here, before anything changes.
void ResultTable::detach_copy_line(int row) {
    int& line = copy_line_of_row_[static_cast<std::size_t>(row)];
    if (line < 0) return;
    CopyLine& copy = copy_[static_cast<std::size_t>(line)];
    const CellRow& cells = stored_row(row);
    own_lines_.emplace_back(cells.begin(), cells.begin() + copy.count);
    copy.row = -static_cast<int>(own_lines_.size());
    // The row no longer has a copy line, so a later set_row() does not detach again.
    line = -1;
}

void ResultTable::set_row(int row, CellRow cells) {
    // Checks the last column index; an empty CellRow gives -1 and throws std::out_of_range.
    check(row, static_cast<int>(cells.size()) - 1);
    detach_copy_line(row);
    // The cells go in from the first, each refused where it is not finite.
    CellRow& stored = stored_row(row);
    for (std::size_t c = 0; c < cells.size(); ++c) {
        // Cells are moved in one by one, so those before a non-finite cell stay stored when it
        // throws. stored[0] already holds the new first cell here.
        require_finite(cells[c], c == 0 ? cells[0].label() : stored[0].label(), name_);
        stored[c] = std::move(cells[c]);
    }
}

void ResultTable::put_row(int row, CellRow cells) {
    // Refused whole: neither the row nor its copy line is put.
    for (const Cell& cell : cells) require_finite(cell, cells.front().label(), name_);
    const int count = static_cast<int>(cells.size());
    set_row(row, std::move(cells));
    // Only the row and the width are recorded; stored_row() widens the row to all columns, and
    // `count` keeps the copy line to the cells that were given.
    copy_line_of_row_[static_cast<std::size_t>(row)] = static_cast<int>(copy_.size());
    copy_.push_back({row, count});
}

void ResultTable::add_copy_line(CellRow cells) {
    for (const Cell& cell : cells) require_finite(cell, cells.front().label(), name_);
    own_lines_.push_back(std::move(cells));
    // The first own line gets row -1, which reads as own_lines_[0].
    copy_.push_back({-static_cast<int>(own_lines_.size()), 0});
}

void ResultTable::put_computed_rows(int first, int count, CellSource cells) {
    if (count <= 0) return;
    // Checking both ends covers every row in the range.
    check(first, 0);
    check(first + count - 1, 0);
    // A computed range never lies over stored cells or an existing copy line, so cell() and the
    // copy lines always have exactly one source for each row.
    for (int row = first; row < first + count; ++row)
        if (computed(row) || !grid_[static_cast<std::size_t>(row)].empty() ||
            copy_line_of_row_[static_cast<std::size_t>(row)] >= 0)
            throw std::logic_error("row " + std::to_string(row) + " of table \"" + name_ +
                                   "\" is set already");
    // Every cell is made once before anything is recorded, so a throw leaves the table as it was.
    // Column 0 is made once and serves both as a cell and as the label for messages.
    for (int row = first; row < first + count; ++row) {
        const Cell label = cells(row, 0);
        for (int column = 0; column < columns_; ++column)
            require_finite(column == 0 ? label : cells(row, column), label.label(), name_);
    }
    computed_.push_back({first, count, std::move(cells)});
    for (int row = first; row < first + count; ++row) {
        copy_line_of_row_[static_cast<std::size_t>(row)] = static_cast<int>(copy_.size());
        copy_.push_back({row, columns_});
    }
}

template <class F>
void ResultTable::for_each_copy_cell(const CopyLine& line, F&& cell) const {
    if (line.row < 0) {
        for (const Cell& c : own_lines_[static_cast<std::size_t>(-1 - line.row)]) cell(c);
        return;
    }
    // Computed cells are made anew on each read.
    if (const ComputedRows* rows = computed(line.row)) {
        for (int c = 0; c < line.count; ++c) cell(rows->cells(line.row, c));
        return;
    }
    const CellRow& cells = grid_[static_cast<std::size_t>(line.row)];
    for (int c = 0; c < line.count; ++c)
        cell(static_cast<std::size_t>(c) < cells.size() ? cells[static_cast<std::size_t>(c)]
                                                        : Cell());
}

void ResultTable::set_column_key(int column, std::string key) {
    check(0, column);
    // Giving a column the key it already holds is allowed; the key on another column throws.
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

std::vector<std::string> ResultTable::copy_texts(const NumberConventions& c) const {
    std::vector<std::string> lines;
    lines.reserve(copy_.size());
    for (int line = 0; line < copy_line_count(); ++line) lines.push_back(copy_text(line, c));
    return lines;
}

std::string ResultTable::copy_text(int line, const NumberConventions& c) const {
    std::string text;
    bool first = true;
    for_each_copy_cell(copy_.at(static_cast<std::size_t>(line)), [&](const Cell& cell) {
        // Tabs go only between cells, so {"A", ""} gives "A\t" and a line of one cell has no tab.
        if (!first) text += '\t';
        text += cell.text(c);
        first = false;
    });
    return text;
}

std::string text_copy(const ResultTables& tables, const NumberConventions& c) {
    std::string out;
    bool first = true;
    for (const ResultTable& t : tables)
        for (const std::string& line : t.copy_texts(c)) {
            // Lines are joined with no trailing line end; a table without copy lines adds nothing.
            if (!first) out += '\n';
            out += line;
            first = false;
        }
    return out;
}

const ResultTable& table_named(const ResultTables& tables, std::string_view name) {
    // When two tables share a name, the first one is returned.
    for (const ResultTable& t : tables)
        if (t.name() == name) return t;
    throw std::out_of_range("no table \"" + std::string(name) + "\"");
}

}  // namespace qel
