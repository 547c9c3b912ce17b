// Result tables: what every result window shows, copies and prints.
//
// A ResultTable is a grid of cells. A cell holds a text, a number with the format it is
// shown in, a text followed by a number ("Total Biomass balance (D): 1234.56"), or
// nothing. Numbers are kept as numbers: the grid of a window shows them as texts in the
// user's conventions, and a chart takes them as they are. A column can carry a key that
// says what it holds, so that a chart finds its series whatever the column's place.
//
// The first heading_rows() rows and heading_columns() columns are headings (a window
// shades them). Row 0 is usually the heading row, so class i of a class table is row i + 1.
//
// Besides the grid, a table has its text copy: the lines that Copy and Print put out, each
// a list of cells joined by tab characters. Most lines are grid rows as they stand, but a
// copy may differ from its grid: a title line before the rows, a line that ends with a
// tab, a cell shown as "---" in the grid and as 100 in the copy. The builder of a table
// says it line by line:
//
//     ResultTable t("VPA -- Number", n + 2, 3);
//     t.add_copy_line({"VPA Results--Numbers"});          // copy only
//     t.put_row(0, {"Class", "Initial number", "Mean number"});   // grid row and copy line
//     t.put_row(1, {"1", Cell(N0, fixed_format(15, 2)), Cell(NY0, fixed_format(15, 2))});
//     t.set_row(2, {"Total", "---", ...});                  // grid only
//
// A result window shows a list of tables (a ResultTables), and its text copy is the copy
// lines of all its tables in their order, one after another.
//
// Tables hold no Qt types: analyses make them without a display, tests read them as they
// are, and the windows of the gui layer show them (ResultGrid).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

// The formats of the result windows, with p significant digits:
//   fixed(p, d)   rounded to p significant digits, exactly d decimals, scientific when
//                 the integer part has more than p digits;
//   number(p, d)  the same with thousands separators;
//   general(p)    the shortest text with at most p significant digits; here d is the
//                 least number of exponent digits of its scientific form.
struct NumberFormat {
    enum class Style { fixed, number, general };
    Style style = Style::fixed;
    int precision = 15;
    int decimals = 2;

    friend bool operator==(const NumberFormat&, const NumberFormat&) = default;
};

inline NumberFormat fixed_format(int precision, int decimals) {
    return {NumberFormat::Style::fixed, precision, decimals};
}
inline NumberFormat number_format(int precision, int decimals) {
    return {NumberFormat::Style::number, precision, decimals};
}
inline NumberFormat general_format(int precision, int min_exponent_digits) {
    return {NumberFormat::Style::general, precision, min_exponent_digits};
}

// The user's decimal mark and thousands separator. The defaults are those of the tests
// and of the files: "." and ",".
struct NumberConventions {
    std::string decimal_point = ".";
    std::string group_separator = ",";
};

// v as text in format f with the conventions c.
std::string format_number(long double v, const NumberFormat& f, const NumberConventions& c = {});

class Cell {
  public:
    Cell() = default;                                                // empty
    Cell(std::string text) : label_(make_label(std::move(text))) {}  // a text
    Cell(const char* text) : Cell(std::string(text)) {}              // a text
    Cell(long double value, NumberFormat format)                     // a number
        : value_(value), has_number_(true) {
        set_format(format);
    }
    Cell(std::string label, long double value, NumberFormat format)  // a text and a number
        : value_(value), label_(make_label(std::move(label))), has_number_(true) {
        set_format(format);
    }
    Cell(const Cell& other);
    Cell(Cell&&) noexcept = default;
    Cell& operator=(const Cell& other);
    Cell& operator=(Cell&&) noexcept = default;
    ~Cell() = default;

    bool has_number() const { return has_number_; }
    // The number; throws std::logic_error for a cell without one.
    long double number() const;
    const std::string& label() const;
    NumberFormat format() const {
        return {static_cast<NumberFormat::Style>(style_), precision_, decimals_};
    }

    // The label followed by the number in its format.
    std::string text(const NumberConventions& c = {}) const;

  private:
    // A table holds many cells, most of them numbers: a cell keeps its label apart, and
    // none when it is empty, and its format in a few bytes.
    static std::unique_ptr<std::string> make_label(std::string text) {
        if (text.empty()) return nullptr;
        return std::make_unique<std::string>(std::move(text));
    }
    void set_format(const NumberFormat& f) {
        style_ = static_cast<std::uint8_t>(f.style);
        precision_ = static_cast<std::int16_t>(f.precision);
        decimals_ = static_cast<std::int16_t>(f.decimals);
    }

    long double value_ = 0;
    std::unique_ptr<std::string> label_;
    std::uint8_t style_ = static_cast<std::uint8_t>(NumberFormat::Style::fixed);
    bool has_number_ = false;
    std::int16_t precision_ = 15, decimals_ = 2;
};

using CellRow = std::vector<Cell>;

// A number that a table cannot hold: an infinity or a NaN has no text in any format and
// no place in a chart, so a table refuses it where its analysis puts it there, and that
// analysis fails as one whose result is out of range.
class TableValueError : public std::range_error {
  public:
    using std::range_error::range_error;
};

class ResultTable {
  public:
    // A rows x columns grid of empty cells. Rows and columns must be at least 0.
    ResultTable(std::string name, int rows, int columns, int heading_rows = 1,
                int heading_columns = 1);

    // The name by which a window or a chart finds the table, usually the caption of its
    // page.
    const std::string& name() const { return name_; }
    int rows() const { return rows_; }
    int columns() const { return columns_; }
    int heading_rows() const { return heading_rows_; }
    int heading_columns() const { return heading_columns_; }
    bool is_heading(int row, int column) const {
        return row < heading_rows_ || column < heading_columns_;
    }

    // Cell access; a row or column outside the grid throws std::out_of_range. A cell whose
    // number is not finite throws TableValueError, wherever it is put.
    Cell cell(int row, int column) const;
    // Sets the cells of a row from column 0 on; the row's other cells are left as they are.
    void set_row(int row, CellRow cells);
    // set_row() and the same cells as the next line of the text copy.
    void put_row(int row, CellRow cells);
    // Appends a line to the text copy only.
    void add_copy_line(CellRow cells);
    // Rows `first` to `first + count - 1`, each with all the table's columns, whose cells
    // `cells` makes whenever they are asked for; each row is also the next line of the
    // text copy. Such rows hold no cells: a table of a row per class and a column per gear
    // would take a gigabyte for the largest data sets. Every cell is made once here, so
    // that one that is not finite is refused at once; the rows are then not put. Rows put
    // so cannot be set again (std::logic_error).
    using CellSource = std::function<Cell(int row, int column)>;
    void put_computed_rows(int first, int count, CellSource cells);

    // What a column holds, e.g. "mean_number"; a key names at most one column.
    void set_column_key(int column, std::string key);
    // The column of `key`, or nothing.
    std::optional<int> column_of(std::string_view key) const;

    // The copy lines as texts, their cells joined by tabs.
    std::vector<std::string> copy_texts(const NumberConventions& c = {}) const;
    // The number of copy lines, and copy line `line` (from 0) as a text.
    int copy_line_count() const { return static_cast<int>(copy_.size()); }
    std::string copy_text(int line, const NumberConventions& c = {}) const;

  private:
    // A line of the text copy: the first `count` cells of grid row `row` as put_row() gave
    // them (a table of many rows keeps them once), or, for a row below 0, cells of its own:
    // own_lines_[−1 − row].
    struct CopyLine {
        int row = -1;
        int count = 0;
    };

    void check(int row, int column) const;
    // Rows whose cells are made when they are asked for.
    struct ComputedRows {
        int first = 0, count = 0;
        CellSource cells;
    };

    // The rows of `row`, if they are computed.
    const ComputedRows* computed(int row) const;
    // The stored row `row`, as wide as the table, before it changes.
    CellRow& stored_row(int row);
    // Before grid row `row` changes: the copy line that shows it takes its own cells.
    void detach_copy_line(int row);
    // Calls `cell` with each cell of copy line `line`, in order.
    template <class F>
    void for_each_copy_cell(const CopyLine& line, F&& cell) const;

    std::string name_;
    int rows_, columns_, heading_rows_, heading_columns_;
    std::vector<CellRow> grid_;  // row by row; a row not set yet holds no cells
    std::vector<ComputedRows> computed_;
    std::vector<std::string> column_keys_;
    std::vector<CopyLine> copy_;
    std::vector<CellRow> own_lines_;
    std::vector<int> copy_line_of_row_;  // the copy line that shows each grid row, or -1
};

// The tables of a result window, in the order of its text copy.
using ResultTables = std::vector<ResultTable>;

// The text copy of a window: the copy lines of all its tables, one after another, joined
// by line ends ("\n").
std::string text_copy(const ResultTables& tables, const NumberConventions& c = {});

// The table of that name; throws std::out_of_range when there is none.
const ResultTable& table_named(const ResultTables& tables, std::string_view name);

}  // namespace qel
