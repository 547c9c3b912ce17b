#include "gui/graph_assistant.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <vector>

#include "gui/chart_legend.h"
#include "gui/prompter.h"
#include "gui/result_window.h"
#include "gui/run_progress_dialog.h"
#include "gui/scroll_area.h"
#include "gui/series_chart.h"

namespace qel {

namespace {

const QColor kLimitColour(Qt::blue);
// However small the window, the chart keeps a plot area of this size below its legend, and
// the list shows so many items; the window scrolls to what it cannot show.
constexpr QSize kLeastPlotArea(160, 120);
constexpr int kLeastItemsInView = 5;
// Lines of so many points in all take a second or more to lay out: the progress of a Plot
// shows at once.
constexpr std::int64_t kManyPoints = 200000;

}  // namespace

GraphAssistant::GraphAssistant(GraphSource source, Prompter& prompter, QWidget* parent)
    : QWidget(parent),
      source_(std::move(source)),
      prompter_(prompter),
      prompt_(new QLabel(QString::fromStdString(source_.prompt))),
      list_(new QListWidget),
      plot_(new QPushButton(tr("&Plot"))),
      chart_(new_chart()) {
    setWindowTitle(print_title());
    prompt_->setObjectName("ST");
    list_->setObjectName("ChLB");
    // The parts in a scroll area, as the editors have them: a window smaller than they need
    // scrolls, and none of them is squeezed out of use.
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    prompt_->setAlignment(Qt::AlignCenter);
    QFont bold = prompt_->font();
    bold.setBold(true);
    bold.setPixelSize(15);
    prompt_->setFont(bold);
    layout->addWidget(prompt_);

    body_ = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    fill_list({});
    left->addWidget(list_, 1);
    auto* exit = new QPushButton(tr("&Exit"));
    left->addWidget(plot_);
    left->addWidget(exit);
    body_->addLayout(left);
    body_->addWidget(chart_, 1);
    layout->addLayout(body_, 1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frameless_scroll_area(content));

    connect(plot_, &QPushButton::clicked, this, &GraphAssistant::plot);
    connect(exit, &QPushButton::clicked, this, [this] {
        // In the frame the child window around the assistant closes.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    });
}

void GraphAssistant::fill_list(const QStringList& checked) {
    list_->clear();
    for (const ChartItem& item : source_.items) {
        const QString text = QString::fromStdString(item.text);
        auto* entry = new QListWidgetItem(text, list_);
        entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        entry->setCheckState(checked.contains(text) ? Qt::Checked : Qt::Unchecked);
    }
    list_->setMinimumWidth(list_->sizeHintForColumn(0) + 30);
    list_->setMaximumWidth(list_->sizeHintForColumn(0) + 30);
    const int rows = std::min(list_->count(), kLeastItemsInView);
    list_->setMinimumHeight(rows * list_->sizeHintForRow(0) + 2 * list_->frameWidth());
}

void GraphAssistant::set_source_window(ResultWindow* window) {
    source_window_ = window;
    // The items of a new run are offered at once, before the next Plot.
    connect(window, &ResultWindow::results_replaced, this, [this] {
        run_guarded(prompter_, tr("the Graph Assistant"), [this] { take_current_series(); });
    });
}

void GraphAssistant::take_current_series() {
    if (!source_window_) return;
    std::optional<GraphSource> current = source_window_->graph_source();
    if (!current || !current->refusal.empty()) return;
    set_origin(source_window_->origin());
    const auto texts = [](const GraphSource& s) {
        QStringList t;
        for (const ChartItem& item : s.items) t << QString::fromStdString(item.text);
        return t;
    };
    const bool same_items = texts(*current) == texts(source_);
    QStringList checked;
    for (int r = 0; r < list_->count(); ++r)
        if (list_->item(r)->checkState() == Qt::Checked) checked << list_->item(r)->text();
    source_ = std::move(*current);
    if (same_items) return;
    // A run of the other kind: its own items, those of the same text still checked.
    prompt_->setText(QString::fromStdString(source_.prompt));
    fill_list(checked);
}

void GraphAssistant::set_origin(const ResultsOrigin& origin) {
    origin_ = origin;
    show_origin();
}

void GraphAssistant::mark_replaced(const QString& name) {
    origin_.mark_replaced(name);
    show_origin();
}

void GraphAssistant::show_origin() {
    setWindowTitle(origin_.caption(print_title()));
    chart_->chart()->setTitle(origin_.note());
}

RowsLegend* GraphAssistant::legend_of(const SeriesChart* chart) {
    return chart->chart()->findChild<RowsLegend*>();
}

SeriesChart* GraphAssistant::new_chart() {
    auto* chart = new SeriesChart;
    new RowsLegend(chart->chart());
    chart->keep_plot_area(kLeastPlotArea);
    return chart;
}

void GraphAssistant::plot() {
    bool nothing = false;
    run_guarded(prompter_, tr("the Graph Assistant"), [this, &nothing] {
        take_current_series();
        // The lines of the items checked, made now.
        std::vector<ChartSeries> made;
        for (int r = 0; r < list_->count(); ++r) {
            if (list_->item(r)->checkState() != Qt::Checked) continue;
            for (ChartSeries& series : source_.items.at(static_cast<std::size_t>(r)).series())
                made.push_back(std::move(series));
        }
        std::vector<const ChartSeries*> lines;
        for (const ChartSeries& series : made) lines.push_back(&series);
        if (lines.empty()) {
            chart_->clear();
            legend_of(chart_)->update();
            chart_->set_x_values(source_.x_values);
            chart_->fit_from_zero();
            nothing = true;
            return;
        }
        // Lines of many points take long to lay out. The new chart is drawn beside the one
        // shown, at its size, with the progress of its lines, and takes its place once it is
        // complete: a Plot that the user cancels, or that fails, leaves the chart as it was.
        std::int64_t points = 0;
        for (const ChartSeries* series : lines)
            points += static_cast<std::int64_t>(series->points.size());
        std::unique_ptr<SeriesChart> next(new_chart());
        next->chart()->setTitle(origin_.note());
        next->setParent(this);
        next->hide();
        next->resize(chart_->size());
        next->chart()->resize(chart_->chart()->size());
        next->set_x_values(source_.x_values);
        next->fit_from_zero(lines);
        QPen dashed(kLimitColour);  // of the limits
        dashed.setWidth(1);
        dashed.setStyle(Qt::DashLine);
        {
            RunProgressDialog progress(this, tr("Drawing the chart..."));
            if (points >= kManyPoints) progress.show_now();
            try {
                ProgressSteps steps(&progress, points);
                for (const ChartSeries* series : lines) {
                    next->add_line(*series, series->bound ? &dashed : nullptr);
                    steps.step(static_cast<std::int64_t>(series->points.size()));
                }
                legend_of(next.get())->update();
            } catch (const RunCancelled&) {
                return;
            }
        }
        SeriesChart* shown = next.release();
        delete body_->replaceWidget(chart_, shown);
        delete chart_;
        chart_ = shown;
        chart_->show();
    });
    if (nothing) prompter_.information(kNothingToDraw);
}

}  // namespace qel
