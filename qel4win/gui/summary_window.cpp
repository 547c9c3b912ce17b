/*
 * Builds the Summary window from its result tables as two pages: Population holds one grid, and
 * Catch stacks the catch-by-gear grid above the per-recruit grid.
 */
#include "gui/summary_window.h"

#include <QVBoxLayout>

#include "gui/result_grid.h"
#include "reports/result_reports.h"

namespace qel {

namespace {

constexpr int kLabelColumn = 170;
constexpr int kGearColumn = 85;
constexpr int kRowHeight = 25;

}  // namespace

SummaryWindow::SummaryWindow(ResultTables tables, QWidget* parent)
    : ResultWindow(tr("Summary"), std::move(tables), parent) {
    add_grid_page(tr("Population"),
                  new ResultGrid(table(kSummaryPopulationTable), kLabelColumn, kRowHeight));

    // The catch by gear, and the values per recruit below it.
    auto* catch_page = new QWidget;
    auto* catch_layout = new QVBoxLayout(catch_page);
    // Unlike the other two grids, this one is given no row height.
    catch_layout->addWidget(new ResultGrid(table(kSummaryCatchTable), kGearColumn));
    catch_layout->addWidget(
        new ResultGrid(table(kSummaryPerRecruitTable), kGearColumn, kRowHeight));
    // The stretch takes the spare height of the page, so both grids stay together at its top.
    catch_layout->addStretch();
    add_page(tr("Catch"), catch_page);
}

}  // namespace qel
