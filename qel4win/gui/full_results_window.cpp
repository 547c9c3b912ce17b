/*
 * Lays out the Full Results window: one page per report table, in a fixed order, then a Global
 * Results page. A table of up to kWholeGridRows rows gets a whole grid page; a longer one gets a
 * grid that scrolls under its headings with kVisibleRows in view. Every grid and label is built
 * from the tables the base class keeps.
 */
#include "gui/full_results_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/result_grid.h"
#include "reports/result_reports.h"
#include "session/number_text.h"

namespace qel {

namespace {

constexpr int kColumnWidth = 80;
constexpr int kWideColumn = 100;
constexpr int kRowHeight = 25;
// A table of more rows scrolls under its headings, in view as long as the window is tall.
constexpr int kWholeGridRows = 1000;
constexpr int kVisibleRows = 24;

}  // namespace

FullResultsWindow::FullResultsWindow(ResultTables tables, QWidget* parent)
    : ResultWindow(tr("Full Results"), std::move(tables), parent) {
    for (const char* name : {kGlobalDataTable, kCatchNumberTable, kCatchWeightTable,
                             kVpaNumberTable, kVpaWeightTable, kMortalityTable}) {
        const ResultTable& t = table(name);
        // A table of 1500 rows scrolls; one of exactly 1000 rows is shown whole.
        if (t.rows() > kWholeGridRows)
            add_page(QString::fromUtf8(name), ResultGrid::scrolling(t, kColumnWidth, kVisibleRows));
        else
            add_grid_page(QString::fromUtf8(name), new ResultGrid(t, kColumnWidth));
    }
    add_page(tr("Global Results"), global_results_page());
    // The first table page is shown first, not the Global Results page added last.
    pages()->setCurrentIndex(0);
}

std::optional<GraphSource> FullResultsWindow::graph_source() const {
    return full_results_graph_source(shared_tables());
}

QWidget* FullResultsWindow::global_results_page() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new ResultGrid(table(kCriticalTable), kWideColumn, kRowHeight), 0,
                      Qt::AlignLeft);

    // The balance over the two grids that split it, all in one box.
    auto* equation = new QGroupBox(QString::fromUtf8(kBiomassEquationTable));
    auto* grid = new QGridLayout(equation);
    // Cell (0, 0) of the balance table shows as a label, which carries its table's name as object
    // name.
    balance_ = new QLabel(cell_text(table(kBalanceTable).cell(0, 0)));
    balance_->setObjectName(kBalanceTable);
    grid->addWidget(balance_, 0, 0, 1, 2, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(new ResultGrid(table(kBiomassEquationTable), kWideColumn, kRowHeight), 1, 0,
                    Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(new ResultGrid(table(kBiomassRatiosTable), kWideColumn, kRowHeight), 1, 1,
                    Qt::AlignLeft | Qt::AlignTop);
    // An empty third column takes all spare width, so the two grids keep their own widths at the
    // left.
    grid->setColumnStretch(2, 1);
    layout->addWidget(equation, 0, Qt::AlignLeft);
    layout->addStretch();
    return page;
}

}  // namespace qel
