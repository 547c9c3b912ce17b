#include "gui/ypr_window.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "gui/result_grid.h"

namespace qel {

namespace {

constexpr int kSummaryColumn = 90;
constexpr int kColumnWidth = 75;
// Rows of points in view when the window opens.
constexpr int kVisiblePoints = 12;

}  // namespace

YprWindow::YprWindow(const YprOptions& options, ResultTables tables, QWidget* parent)
    : ResultWindow(tr("YPR"), std::move(tables), parent), options_(options) {
    set_header(new ResultGrid(table(kYprSummaryTable), kSummaryColumn));
    // One page needs no tab.
    pages()->setTabBarAutoHide(true);
    if (options.analysis == YprAnalysis::reference_points) {
        add_grid_page(tr("Reference points"),
                      new ResultGrid(table(kYprReferencePointsTable), kColumnWidth));
        return;
    }
    // The points scroll under their headings, each table on a page of its own.
    for (const ResultTable& t : this->tables()) {
        if (t.name() == kYprSummaryTable) continue;
        auto* grid = ResultGrid::scrolling(t, kColumnWidth, kVisiblePoints);
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(grid, 0, Qt::AlignLeft);
        pages()->addTab(page, QString::fromStdString(t.name()));
    }
}

std::optional<GraphSource> YprWindow::graph_source() const {
    if (!shows_points()) return std::nullopt;
    return ypr_points_graph_source(shared_tables());
}

}  // namespace qel
