// A chart of line and point series against two value axes: the charts of the
// stock-recruitment and variance assistants and of the graph assistant. Its picture is
// what Copy puts on the clipboard and what Print prints. The numbers of its axes are
// written in the user's conventions, with the decimal mark of the tables.
#pragma once

#include <QChartView>
#include <QColor>
#include <QPen>
#include <vector>

#include "analyses/run_progress.h"
#include "tables/axis_scale.h"
#include "tables/chart_series.h"

class QAbstractSeries;
class QLineSeries;
class QPainter;
class QScatterSeries;
class QValueAxis;

namespace qel {

class SeriesChart : public QChartView {
    Q_OBJECT
  public:
    explicit SeriesChart(QWidget* parent = nullptr);

    QValueAxis* x_axis() const { return x_axis_; }
    QValueAxis* y_axis() const { return y_axis_; }

    // Removes every series.
    void clear();
    // A line through the points in their order; without a pen the chart chooses the
    // colour and draws it 1 pixel wide.
    QLineSeries* add_line(const ChartSeries& series, const QPen* pen = nullptr);
    // Round marks of `size` pixels.
    QScatterSeries* add_points(const ChartSeries& series, const QColor& colour, qreal size);

    // What the points are plotted against (any number at first): over whole numbers the
    // bottom axis has its ticks on whole numbers only, labelled without decimals, from the
    // next fit on.
    void set_x_values(AxisValues values) { x_values_ = values; }

    // The left axis from `min` to `max`; the bottom axis over the points of every series.
    // Each axis gets its range and its round ticks together, a few of them whatever the
    // values (see AxisScale).
    void set_ranges(qreal min, qreal max);
    // The left axis from 0 to a round value above the largest point, and down to a round
    // value below the lowest point when that is below 0; the bottom axis over the points
    // of every series.
    void fit_from_zero();
    // The same for the points of `series`, before they are added: a line of many points
    // is laid out once, on the axes it is drawn on.
    void fit_from_zero(const std::vector<const ChartSeries*>& series);

    // From now on the chart asks for no less room than a plot area of `least` needs
    // beside all else it shows (its legend, title and axes, however much they take): its
    // minimum size follows them.
    void keep_plot_area(QSize least);

    // The chart as a picture of `size` (its size on the screen when empty).
    QImage picture(QSize size = {}) const;
    // Draws the chart into `target` of `painter`, e.g. a printed page. The chart is laid
    // out for the shape of the target, drawn, and laid out again as it is shown. Its lines
    // are drawn piece by piece, so that a chart of many points tells its progress to
    // `progress` (when given), which may stop it with RunCancelled; the chart is shown as
    // it was all the same.
    void paint(QPainter& painter, const QRectF& target, RunProgress* progress = nullptr);

  private:
    void attach(QAbstractSeries* series);
    // The minimum size that keeps the plot area of least_plot_.
    void fit_minimum_size();
    void fit_x();
    // The bottom axis over [low, high] (0 to 1 when empty).
    void set_x_scale(qreal low, qreal high);
    // The same, and the left axis over 0 and the values from `bottom` to `top`.
    void fit(qreal low, qreal high, qreal bottom, qreal top);

    QValueAxis* x_axis_;
    QValueAxis* y_axis_;
    AxisValues x_values_ = AxisValues::any;
    QSize least_plot_;
};

}  // namespace qel
