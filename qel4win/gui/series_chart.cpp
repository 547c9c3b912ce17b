#include "gui/series_chart.h"

#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

#include "tables/axis_scale.h"

namespace qel {

namespace {

QList<QPointF> points_of(const ChartSeries& series) {
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(series.points.size()));
    for (const ChartPoint& p : series.points)
        points.append(QPointF(static_cast<qreal>(p.x), static_cast<qreal>(p.y)));
    return points;
}

// How far points reach: x from `low` to `high` (none when low > high), y up to `top`
// from 0. Only finite values count.
struct Extent {
    qreal low = std::numeric_limits<qreal>::max();
    qreal high = std::numeric_limits<qreal>::lowest();
    qreal top = 0;

    void take(qreal x, qreal y) {
        if (std::isfinite(x)) {
            low = std::min(low, x);
            high = std::max(high, x);
        }
        if (std::isfinite(y)) top = std::max(top, y);
    }
};

// The extent of the points of every series of `chart`.
Extent extent_of(const QChart& chart) {
    Extent e;
    for (QAbstractSeries* s : chart.series())
        if (auto* xy = qobject_cast<QXYSeries*>(s))
            for (const QPointF& p : xy->points()) e.take(p.x(), p.y());
    return e;
}

// Sets the range and the ticks of `axis` together. While the range changes the axis counts
// a fixed number of ticks: its ticks at an interval are worked out again at every change,
// and the interval of the range before, over the new range, could give millions of them.
void set_scale(QValueAxis* axis, const AxisScale& scale) {
    axis->setTickType(QValueAxis::TicksFixed);
    axis->setRange(scale.min, scale.max);
    axis->setTickAnchor(scale.tick_anchor);
    axis->setTickInterval(scale.tick_interval);
    axis->setTickType(QValueAxis::TicksDynamic);
}

}  // namespace

SeriesChart::SeriesChart(QWidget* parent)
    : QChartView(new QChart, parent), x_axis_(new QValueAxis), y_axis_(new QValueAxis) {
    setRenderHint(QPainter::Antialiasing);
    QChart* c = chart();
    c->setBackgroundBrush(Qt::white);
    c->setBackgroundRoundness(0);
    c->setPlotAreaBackgroundBrush(Qt::white);
    c->setPlotAreaBackgroundVisible(true);
    c->setMargins(QMargins(4, 4, 4, 4));
    c->legend()->setAlignment(Qt::AlignTop);
    for (QValueAxis* axis : {x_axis_, y_axis_}) axis->setLabelFormat("%.4g");
    c->addAxis(x_axis_, Qt::AlignBottom);
    c->addAxis(y_axis_, Qt::AlignLeft);
    for (QValueAxis* axis : {x_axis_, y_axis_}) set_scale(axis, axis_over(0, 1));
}

void SeriesChart::clear() {
    chart()->removeAllSeries();
}

void SeriesChart::attach(QAbstractSeries* series) {
    chart()->addSeries(series);
    series->attachAxis(x_axis_);
    series->attachAxis(y_axis_);
}

QLineSeries* SeriesChart::add_line(const ChartSeries& series, const QPen* pen) {
    auto* line = new QLineSeries;
    line->setName(QString::fromStdString(series.title));
    line->append(points_of(series));
    attach(line);
    // The chart chooses the colour when the series joins it; the width is ours.
    QPen drawn = pen ? *pen : line->pen();
    if (!pen) drawn.setWidth(1);
    line->setPen(drawn);
    return line;
}

QScatterSeries* SeriesChart::add_points(const ChartSeries& series, const QColor& colour,
                                        qreal size) {
    auto* marks = new QScatterSeries;
    marks->setName(QString::fromStdString(series.title));
    marks->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    marks->setMarkerSize(size);
    marks->setColor(colour);
    marks->setBorderColor(colour);
    marks->append(points_of(series));
    attach(marks);
    return marks;
}

void SeriesChart::fit_x() {
    const Extent e = extent_of(*chart());
    set_x_scale(e.low, e.high);
}

void SeriesChart::set_ranges(qreal min, qreal max) {
    fit_x();
    if (!(max > min)) max = min + 1;
    set_scale(y_axis_, axis_over(min, max));
}

void SeriesChart::fit_from_zero() {
    const Extent e = extent_of(*chart());
    fit(e.low, e.high, e.top);
}

void SeriesChart::fit_from_zero(const std::vector<const ChartSeries*>& series) {
    Extent e;
    for (const ChartSeries* s : series)
        for (const ChartPoint& p : s->points)  // as the chart holds them
            e.take(static_cast<qreal>(p.x), static_cast<qreal>(p.y));
    fit(e.low, e.high, e.top);
}

void SeriesChart::set_x_scale(qreal low, qreal high) {
    if (low > high) {
        low = 0;
        high = 1;
    }
    set_scale(x_axis_, axis_over(low, high));
}

void SeriesChart::fit(qreal low, qreal high, qreal top) {
    set_x_scale(low, high);
    set_scale(y_axis_, axis_from_zero(top));
}

QImage SeriesChart::picture(QSize size) const {
    if (size.isEmpty()) size = this->size();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const_cast<SeriesChart*>(this)->paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

void SeriesChart::paint(QPainter& painter, const QRectF& target) {
    // The chart is laid out again for the shape of the target, at the width it has on the
    // screen (so that its texts keep their size beside the curves), drawn, and put back.
    const QRectF shown = chart()->geometry();
    const qreal width = std::max<qreal>(shown.width(), 400);
    const QSizeF laid_out(width, width * target.height() / std::max<qreal>(target.width(), 1));
    chart()->resize(laid_out);
    if (chart()->layout()) chart()->layout()->activate();
    chart()->scene()->render(&painter, target, QRectF(chart()->pos(), laid_out),
                             Qt::IgnoreAspectRatio);
    chart()->setGeometry(shown);
    if (chart()->layout()) chart()->layout()->activate();
}

}  // namespace qel
