// A result table as the analysis windows show it: a heading row, one labelled row per
// result, and columns of values each shown in a format of its own. The analyses return
// their results as plain values and map them onto this shape in one small function
// each; the windows turn the table into a grid and a tab-separated text copy.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace qel {

struct CellFormat {
    enum class Kind {
        fixed,    // fixed(p, d): p significant digits, exactly d decimals, no grouping
        number,   // number(p, d): the same with thousands separators
        general,  // general(p): the shortest text with at most p significant digits
        integer,  // a whole number
        text,     // the cell holds a text
    };
    Kind kind = Kind::fixed;
    int precision = 0;
    int decimals = 0;

    static CellFormat fixed(int p, int d) { return {Kind::fixed, p, d}; }
    static CellFormat number(int p, int d) { return {Kind::number, p, d}; }
    static CellFormat general(int p) { return {Kind::general, p, 0}; }
    static CellFormat integer() { return {Kind::integer, 0, 0}; }
    static CellFormat text() { return {Kind::text, 0, 0}; }
};

// An empty cell, a number, or a text.
using Cell = std::variant<std::monostate, long double, std::string>;

struct TableColumn {
    std::string heading;       // in the grid
    std::string copy_heading;  // in the text copy, when it differs from the grid's; else empty
    CellFormat format;
};

struct TableRow {
    std::string label;
    std::vector<Cell> cells;      // one per column
    std::string copy_label = {};  // in the text copy, when it differs from the grid's; else empty
};

// Where the row labels are shown.
enum class LabelColumn {
    grid_and_copy,  // the first column of the grid and of the text copy
    copy_only,      // the text copy only; the grid starts with the first value column
    none,           // nowhere: the table has no labels
};

struct LabelledTable {
    std::string title;  // caption of the page that holds the table; empty for none
    LabelColumn label_column = LabelColumn::grid_and_copy;
    std::string label_heading;
    std::vector<TableColumn> columns;
    std::vector<TableRow> rows;
};

}  // namespace qel
