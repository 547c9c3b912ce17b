/*
 * Tests of the result tables that the program shows and copies as text. A Cell holds a text, or a
 * long double with a format and an optional label, and renders it with a dot or with the user's
 * separators. A ResultTable has three ways to add a row: put_row writes it to both the grid and
 * the text copy, set_row writes it to the grid only, and add_copy_line writes it to the copy only.
 * Computed rows are filled by a maker called with a row and a column. A number that is not finite
 * is refused with TableValueError, and a column key finds its column.
 */
#include "tables/result_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace qel {
namespace {

TEST(Cell, TextsInTheirFormatsAndTheUserConventions) {
    // The decimal separator comes first and the grouping separator second, as the expected
    // "1.234.567,89" shows.
    const NumberConventions comma{",", "."};
    struct Case {
        Cell cell;
        const char* dot;
        const char* local;
    };
    // fixed_format(6, 3) cannot fit 1234567.000 in a width of 6, so it falls back to exponent form
    // with six significant digits and a three-digit exponent. A label such as "D: " is written
    // before the number in both conventions.
    const Case cases[] = {
        {Cell(), "", ""},
        {Cell("Class"), "Class", "Class"},
        {Cell(1234567.891L, fixed_format(15, 2)), "1234567.89", "1234567,89"},
        {Cell(1234567.891L, number_format(15, 2)), "1,234,567.89", "1.234.567,89"},
        {Cell(1234567.0L, fixed_format(6, 3)), "1.23457E+006", "1,23457E+006"},
        {Cell(0.000001234L, general_format(7, 3)), "1.234E-006", "1,234E-006"},
        {Cell("D: ", 2.5L, fixed_format(15, 2)), "D: 2.50", "D: 2,50"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.cell.text(), c.dot);
        EXPECT_EQ(c.cell.text(comma), c.local);
    }
    EXPECT_FALSE(Cell().has_number());
    EXPECT_EQ(Cell().text(), "");
    EXPECT_FALSE(Cell("").has_number());
    EXPECT_EQ(Cell(0.125L, fixed_format(6, 2)).number(), 0.125L);  // kept, not rounded
    // Asking a text cell for its number is a logic_error, so callers must check has_number first.
    EXPECT_THROW(Cell("Class").number(), std::logic_error);
}

TEST(ResultTable, GridAndTextCopyAreSaidLineByLine) {
    ResultTable t("Catch", 3, 3);
    t.add_copy_line({"Catch in Numbers"});
    t.put_row(0, {"Class", "Total", "Gear 1"});
    t.put_row(1, {"1", Cell(300, fixed_format(15, 2)), Cell(200, fixed_format(15, 2))});
    // set_row leaves the copy alone. The copy gets its own Percentage line on the next call, with
    // "100" where the grid has "---", and its empty third cell still leaves a trailing tab.
    t.set_row(2, {"Percentage", "---"});
    t.add_copy_line({"Percentage", "100", Cell()});
    EXPECT_EQ(t.cell(1, 2).text(), "200.00");
    EXPECT_EQ(t.cell(2, 2).text(), "");  // never set
    // In a table made from just a name and a size, row 0 and column 0 report as headings.
    EXPECT_TRUE(t.is_heading(0, 2));
    EXPECT_TRUE(t.is_heading(2, 0));
    EXPECT_FALSE(t.is_heading(1, 1));
    // Copy lines come in the order of the calls that made them, with their cells joined by tabs.
    EXPECT_EQ(t.copy_texts(), (std::vector<std::string>{"Catch in Numbers", "Class\tTotal\tGear 1",
                                                        "1\t300.00\t200.00", "Percentage\t100\t"}));

    ResultTable other("Other", 1, 1, 0, 0);
    other.add_copy_line({});
    other.put_row(0, {"last"});
    // Both tables' lines are joined by newlines, and numbers take the given conventions. So 300.00
    // becomes 300,00, while the text "100" stays as it was given.
    EXPECT_EQ(
        text_copy({t, other}, {",", "."}),
        "Catch in Numbers\nClass\tTotal\tGear 1\n1\t300,00\t200,00\nPercentage\t100\t\n\nlast");
    EXPECT_EQ(table_named(ResultTables{t, other}, "Other").cell(0, 0).text(), "last");
    // A title that no table has is out_of_range.
    EXPECT_THROW(table_named({t}, "Missing"), std::out_of_range);
}

// A row put into the grid and the copy is kept once; the copy keeps the cells it was given
// when the grid row changes later, or is put again.
TEST(ResultTable, ACopyLineKeepsTheCellsItWasGiven) {
    ResultTable t("T", 3, 3);
    // A row may have fewer cells than the table has columns.
    t.put_row(1, {"1", Cell(2.5L, fixed_format(15, 2))});
    t.put_row(2, {"2", "a", "b"});
    t.set_row(1, {"1", Cell("---"), Cell(7, fixed_format(15, 0))});
    // Putting row 2 a second time adds a second copy line, "2\tc", and overwrites only the first
    // two grid cells.
    t.put_row(2, {"2", "c"});
    t.set_row(2, {"x"});
    EXPECT_EQ(t.cell(1, 1).text(), "---");
    EXPECT_EQ(t.cell(2, 0).text(), "x");
    // set_row with one cell changes only column 0, so column 1 keeps the "c" from the last
    // put_row.
    EXPECT_EQ(t.cell(2, 1).text(), "c");
    EXPECT_EQ(t.copy_texts(), (std::vector<std::string>{"1\t2.50", "2\ta\tb", "2\tc"}));
    // Cells copy their labels.
    Cell label("Total: ", 1.5L, fixed_format(15, 1));
    // The copy is independent of the later assignment to label.
    const Cell copy = label;
    label = Cell("other");
    EXPECT_EQ(copy.text(), "Total: 1.5");
    EXPECT_EQ(copy.label(), "Total: ");
    EXPECT_EQ(copy.format(), fixed_format(15, 1));
    EXPECT_EQ(label.text(), "other");
}

TEST(ResultTable, CellsOutsideTheGridAreProgrammingErrors) {
    ResultTable t("T", 2, 3);
    EXPECT_THROW(t.cell(2, 0), std::out_of_range);
    // A row of four cells does not fit three columns.
    EXPECT_THROW(t.put_row(0, {"a", "b", "c", "d"}), std::out_of_range);
    EXPECT_THROW(t.set_row(1, {"a", "b", "c", "d"}), std::out_of_range);
    EXPECT_THROW(ResultTable("T", -1, 2), std::out_of_range);
}

// An infinity or a NaN has no text: the table refuses it where it is put, naming it by its
// row's label, and the cell keeps what it held.
TEST(ResultTable, ANumberThatIsNotFiniteIsRefusedWhereItIsPut) {
    const long double inf = std::numeric_limits<long double>::infinity();
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    ResultTable t("Catch", 2, 3);
    t.put_row(0, {"", "Total", "Gear 1"});
    // Runs `put` and fails the test unless it throws TableValueError with exactly `message`.
    const auto refused = [](const std::function<void()>& put, const std::string& message) {
        try {
            put();
            ADD_FAILURE() << "not refused: " << message;
        } catch (const TableValueError& e) {
            EXPECT_EQ(e.what(), message);
        }
    };
    refused(
        [&] {
            t.put_row(1, {"Catch/D", Cell(1, fixed_format(6, 2)), Cell(inf, {})});
        },
        "\"Catch/D\" of table \"Catch\" out of range");
    refused(
        [&] {
            // The tab at the end of the row label is left out of the message.
            t.set_row(1, {"Catch/B\t", Cell(nan, {})});
        },
        "\"Catch/B\" of table \"Catch\" out of range");
    refused(
        [&] {
            t.set_row(1, {"Catch/B", Cell(1, fixed_format(6, 2)), Cell(-inf, {})});
        },
        "\"Catch/B\" of table \"Catch\" out of range");
    // In a copy line, the refused cell is named by its own label with the trailing space dropped.
    refused([&] { t.add_copy_line({Cell("D: ", inf, {})}); },
            "\"D:\" of table \"Catch\" out of range");
    refused(
        [&] {
            // With no label in column 0, the message says "a value".
            t.add_copy_line({"", Cell(inf, {})});
        },
        "a value of table \"Catch\" out of range");
    // None of the refused calls added a copy line, so only the line from the put_row on row 0
    // remains.
    EXPECT_EQ(t.copy_texts().size(), 1u);
    EXPECT_EQ(t.cell(1, 2).text(), "");
    t.set_row(1, {"Catch/B", Cell(1, fixed_format(6, 2)),
                  Cell(std::numeric_limits<long double>::max(), general_format(3, 0))});
    // The largest long double still has a text; its exponent takes four digits, because three
    // cannot hold 4932.
    EXPECT_EQ(t.cell(1, 2).text(), "1.19E+4932");
}

// Rows whose cells are made when they are asked for show and copy as rows put whole do.
// Every cell is made once when they are put, and one that is not finite refuses them all
// then, naming its row; they cannot be set again.
TEST(ResultTable, ComputedRowsAreMadeWhenTheyAreAskedFor) {
    ResultTable t("Catch", 4, 3);
    t.add_copy_line({"Catch in Numbers"});
    t.put_row(0, {"Class", "Total", "Gear 1"});
    int made = 0;
    // The maker is called with absolute row numbers; here rows 1 and 2 by three columns give six
    // calls.
    t.put_computed_rows(1, 2, [&made](int row, int column) -> Cell {
        ++made;
        if (column == 0) return std::to_string(row);
        return Cell(row * 10 + column, fixed_format(15, 2));
    });
    EXPECT_EQ(made, 6);
    t.put_row(3, {"Total", Cell(33, fixed_format(15, 2))});
    EXPECT_EQ(t.cell(2, 2).text(), "22.00");
    EXPECT_EQ(t.cell(1, 1).number(), 11);
    // Each of the two reads above called the maker once more, so reading a computed cell makes it
    // again.
    EXPECT_EQ(made, 8);
    EXPECT_EQ(t.copy_texts(),
              (std::vector<std::string>{"Catch in Numbers", "Class\tTotal\tGear 1",
                                        "1\t11.00\t12.00", "2\t21.00\t22.00", "Total\t33.00"}));
    EXPECT_THROW(t.set_row(2, {"x"}), std::logic_error);
    // Row 3 already holds a put row, so computed rows cannot start there.
    EXPECT_THROW(t.put_computed_rows(3, 1, [](int, int) { return Cell(); }), std::logic_error);
    // Rows 3 and 4 pass the end of a four-row table. out_of_range is thrown here even though row 3
    // is also taken.
    EXPECT_THROW(t.put_computed_rows(3, 2, [](int, int) { return Cell(); }), std::out_of_range);

    ResultTable u("Mortality", 3, 2);
    try {
        // The infinity in row 2 refuses both rows, and the message names that row by its column-0
        // text "2".
        u.put_computed_rows(1, 2, [](int row, int column) -> Cell {
            if (column == 0) return std::to_string(row);
            return Cell(row == 2 ? std::numeric_limits<long double>::infinity() : 1, {});
        });
        ADD_FAILURE() << "not refused";
    } catch (const TableValueError& e) {
        EXPECT_EQ(std::string(e.what()), "\"2\" of table \"Mortality\" out of range");
    }
    EXPECT_EQ(u.cell(1, 0).text(), "");
    EXPECT_TRUE(u.copy_texts().empty());
    // After the refusal, row 1 can still be put normally.
    u.put_row(1, {"1", "a"});
    EXPECT_EQ(u.copy_texts(), std::vector<std::string>{"1\ta"});
}

TEST(ResultTable, ColumnKeysFindTheirColumn) {
    ResultTable t("VPA -- Number", 2, 3);
    t.set_column_key(1, "initial_number");
    t.set_column_key(2, "mean_number");
    EXPECT_EQ(t.column_of("mean_number"), 2);
    // Neither an unknown key nor an empty key finds a column.
    EXPECT_EQ(t.column_of("Z"), std::nullopt);
    EXPECT_EQ(t.column_of(""), std::nullopt);
    EXPECT_EQ(t.column_of("initial_number"), 1);
    // Giving column 0 the key that column 2 already has is a logic_error.
    EXPECT_THROW(t.set_column_key(0, "mean_number"), std::logic_error);
}

}  // namespace
}  // namespace qel
