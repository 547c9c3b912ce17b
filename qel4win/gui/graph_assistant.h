// The graph assistant: charts series of the result window it was opened from. It lists
// that window's series in a check list, and at each Plot draws the checked ones as lines,
// each stochastic transition series with its 95% limits as dashed lines. At each Plot it
// takes the series as the window holds them then; a transition window shows a new run
// after each Proceed, perhaps of the other kind, and its items replace the check list at
// once. Once the window is closed, the series it last held stay.
// The tool bar's Copy and Print act on its chart. Several assistants may be open, each
// with its own source. The series belong to the data set of their window's results: once
// another data set has replaced it, the caption and the chart's title (so its copy and
// its print) name the earlier data set.
#pragma once

#include <QPointer>
#include <QWidget>

#include "gui/results_origin.h"
#include "reports/graph_sources.h"

class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;

namespace qel {

class Prompter;
class ResultWindow;
class RowsLegend;
class SeriesChart;

class GraphAssistant : public QWidget {
    Q_OBJECT
  public:
    GraphAssistant(GraphSource source, Prompter& prompter, QWidget* parent = nullptr);

    // The prompt is "ST", the check list "ChLB".
    SeriesChart* chart() const { return chart_; }

    // Draws the checked series afresh; with none checked, empties the chart and says so.
    // A chart of many points shows the progress of its lines, and the user may cancel it,
    // which leaves the chart as it was. The chart is then another one.
    void plot();

    QSize sizeHint() const override { return {880, 540}; }

    // The data set of the series: that of the source window's results.
    const ResultsOrigin& origin() const { return origin_; }
    void set_origin(const ResultsOrigin& origin);
    void mark_replaced(const QString& name);

    // The window whose series are charted.
    void set_source_window(ResultWindow* window);

    // The title of what Print puts out: the caption without the mark of an earlier data
    // set, which the chart's title names (see ResultWindow::print_title()).
    static QString print_title() { return tr("Graph Assistant"); }

  private:
    GraphSource source_;
    Prompter& prompter_;
    QLabel* prompt_;
    QHBoxLayout* body_ = nullptr;  // the list and its buttons beside the chart
    QListWidget* list_;
    QPushButton* plot_;
    SeriesChart* chart_;
    ResultsOrigin origin_;
    QPointer<ResultWindow> source_window_;

    void show_origin();
    // An empty chart as the assistant shows it, with its legend.
    SeriesChart* new_chart();
    static RowsLegend* legend_of(const SeriesChart* chart);
    // The check list of source_'s items, with those of the texts in `checked` checked.
    void fill_list(const QStringList& checked);
    // The series of the source window as they are now, while it is open.
    void take_current_series();
};

}  // namespace qel
