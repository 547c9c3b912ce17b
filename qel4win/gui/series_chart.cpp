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
#include <optional>

#include "session/number_text.h"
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

// How far points reach: x from `low` to `high` (none when low > high), y from `bottom`
// to `top`, each taken from 0. Only finite values count.
struct Extent {
    qreal low = std::numeric_limits<qreal>::max();
    qreal high = std::numeric_limits<qreal>::lowest();
    qreal bottom = 0;
    qreal top = 0;

    void take(qreal x, qreal y) {
        if (std::isfinite(x)) {
            low = std::min(low, x);
            high = std::max(high, x);
        }
        if (std::isfinite(y)) {
            bottom = std::min(bottom, y);
            top = std::max(top, y);
        }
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

// The labels of an axis: 4 significant digits, enough for round ticks; those of whole
// numbers in full, so that no two of them look alike (10000 and 10001), up to where a
// label would grow too long for an axis.
constexpr const char* kLabelFormat = "%.4g";
constexpr const char* kWholeLabelFormat = "%.0f";
constexpr double kLongestWholeLabel = 1e9;

// Segments of a solid line drawn at once by paint(): some milliseconds of drawing.
constexpr qsizetype kSegmentsPerPiece = 4096;

// While it lives, `chart` is laid out at `size` and leaves `lines` out of its own drawing
// (fully transparent items are not drawn); then it is as it was.
class LaidOut {
  public:
    LaidOut(QChart& chart, const QSizeF& size, const std::vector<QLineSeries*>& lines)
        : chart_(chart), shown_(chart.geometry()) {
        for (QLineSeries* line : lines) {
            opacities_.emplace_back(line, line->opacity());
            line->setOpacity(0);
        }
        chart_.resize(size);
        if (chart_.layout()) chart_.layout()->activate();
    }
    ~LaidOut() {
        chart_.setGeometry(shown_);
        if (chart_.layout()) chart_.layout()->activate();
        for (const auto& [line, opacity] : opacities_) line->setOpacity(opacity);
    }
    LaidOut(const LaidOut&) = delete;
    LaidOut& operator=(const LaidOut&) = delete;

  private:
    QChart& chart_;
    QRectF shown_;
    std::vector<std::pair<QLineSeries*, qreal>> opacities_;
};

class SavedPainter {
  public:
    explicit SavedPainter(QPainter& painter) : painter_(painter) { painter_.save(); }
    ~SavedPainter() { painter_.restore(); }
    SavedPainter(const SavedPainter&) = delete;
    SavedPainter& operator=(const SavedPainter&) = delete;

  private:
    QPainter& painter_;
};

// Where the chart clips its lines: its plot area, with the half pixel on each side that
// keeps a line along an edge of the area whole.
QRectF line_clip(const QRectF& plot) {
    const auto fraction = [](qreal v) { return v - std::floor(v); };
    const qreal left = fraction(plot.left()), top = fraction(plot.top());
    const qreal right = fraction(plot.width() + 0.5), bottom = fraction(plot.height() + 0.5);
    return plot.adjusted(-left, -top, std::max(left, right), std::max(top, bottom));
}

// The place of a point of a line in the plot area, as the chart puts it.
class Mapping {
  public:
    Mapping(const QRectF& plot, const QValueAxis& x, const QValueAxis& y)
        : plot_(plot),
          x_min_(x.min()),
          y_min_(y.min()),
          x_scale_(plot.width() / (x.max() - x.min())),
          y_scale_(plot.height() / (y.max() - y.min())) {}

    QPointF operator()(const QPointF& value) const {
        return {plot_.left() + (value.x() - x_min_) * x_scale_,
                plot_.bottom() - (value.y() - y_min_) * y_scale_};
    }

  private:
    QRectF plot_;
    qreal x_min_, y_min_, x_scale_, y_scale_;
};

// Draws `line` as the chart draws it: a solid line segment by segment, told to `steps` a
// piece of segments at a time, a dashed one through all its points at once, so that its
// dashes run on. A point without a place on the chart (not finite) leaves a gap.
void draw_line(QPainter& painter, const QLineSeries& line, const Mapping& map,
               ProgressSteps& steps) {
    painter.setPen(line.pen());
    const bool solid = line.pen().style() == Qt::SolidLine;
    const QList<QPointF> values = line.points();
    QList<QLineF> segments;  // of a solid line, not drawn yet
    QPolygonF run;           // of a dashed line: its points since the last gap
    std::optional<QPointF> last;
    qsizetype told = 0;  // points told to `steps`
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QPointF p = map(values[i]);
        const bool placed = std::isfinite(p.x()) && std::isfinite(p.y());
        if (solid) {
            if (placed && last) segments.append(QLineF(*last, p));
            if (segments.size() == kSegmentsPerPiece) {
                painter.drawLines(segments);
                segments.clear();
                steps.step(i + 1 - told);
                told = i + 1;
            }
        } else if (placed) {
            run.append(p);
        } else {
            if (run.size() > 1) painter.drawPolyline(run);
            run.clear();
        }
        last = placed ? std::optional<QPointF>(p) : std::nullopt;
    }
    if (!segments.isEmpty()) painter.drawLines(segments);
    if (run.size() > 1) painter.drawPolyline(run);
    steps.step(values.size() - told);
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
    // The axes' numbers with the user's decimal mark, as the tables have them.
    c->setLocalizeNumbers(true);
    c->setLocale(user_number_locale());
    for (QValueAxis* axis : {x_axis_, y_axis_}) axis->setLabelFormat(kLabelFormat);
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
    fit(e.low, e.high, e.bottom, e.top);
}

void SeriesChart::fit_from_zero(const std::vector<const ChartSeries*>& series) {
    Extent e;
    for (const ChartSeries* s : series)
        for (const ChartPoint& p : s->points)  // as the chart holds them
            e.take(static_cast<qreal>(p.x), static_cast<qreal>(p.y));
    fit(e.low, e.high, e.bottom, e.top);
}

void SeriesChart::set_x_scale(qreal low, qreal high) {
    if (low > high) {
        low = 0;
        high = 1;
    }
    const AxisScale scale = axis_over(low, high, x_values_);
    const bool whole = x_values_ == AxisValues::whole &&
                       std::max(std::fabs(scale.min), std::fabs(scale.max)) < kLongestWholeLabel;
    x_axis_->setLabelFormat(whole ? kWholeLabelFormat : kLabelFormat);
    set_scale(x_axis_, scale);
}

void SeriesChart::fit(qreal low, qreal high, qreal bottom, qreal top) {
    set_x_scale(low, high);
    set_scale(y_axis_, axis_with_zero(bottom, top));
}

void SeriesChart::keep_plot_area(QSize least) {
    least_plot_ = least;
    connect(chart(), &QChart::plotAreaChanged, this, &SeriesChart::fit_minimum_size,
            Qt::UniqueConnection);
    fit_minimum_size();
}

void SeriesChart::fit_minimum_size() {
    // The chart as it is shown, over the whole view; not while it is laid out for a picture
    // or a printed page (paint()).
    const QSizeF whole = chart()->size();
    if (least_plot_.isEmpty() || whole.isEmpty() || whole.toSize() != size()) return;
    // What the chart lays out around its plot area.
    const QRectF plot = chart()->plotArea();
    const QSize around(static_cast<int>(std::ceil(whole.width() - plot.width())),
                       static_cast<int>(std::ceil(whole.height() - plot.height())));
    const QSize wanted = around + least_plot_;
    if (wanted != minimumSize()) setMinimumSize(wanted);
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

void SeriesChart::paint(QPainter& painter, const QRectF& target, RunProgress* progress) {
    std::vector<QLineSeries*> lines;
    std::int64_t points = 0;
    for (QAbstractSeries* s : chart()->series())
        if (s->type() == QAbstractSeries::SeriesTypeLine && s->isVisible()) {
            lines.push_back(static_cast<QLineSeries*>(s));
            points += lines.back()->count();
        }
    // Laying the chart out and drawing all but its lines, then their points.
    ProgressSteps steps(progress, 1 + points);

    // The chart is laid out again for the shape of the target, at the width it has on the
    // screen (so that its texts keep their size beside the curves), drawn without its
    // lines, and put back as it is shown, however the drawing ends; all before the first
    // step, at which the windows may be painted.
    const QRectF shown = chart()->geometry();
    const qreal width = std::max<qreal>(shown.width(), 400);
    const QSizeF laid_out(width, width * target.height() / std::max<qreal>(target.width(), 1));
    const QRectF source(chart()->pos(), laid_out);
    QRectF plot;  // in the chart laid out for the target
    {
        const LaidOut laid_out_for_target(*chart(), laid_out, lines);
        chart()->scene()->render(&painter, target, source, Qt::IgnoreAspectRatio);
        plot = chart()->mapRectToScene(chart()->plotArea());
    }
    steps.step();

    // The chart would draw its lines all in one go: they are drawn here, piece by piece, as
    // it draws them, into the target as the scene was drawn into it and clipped as the
    // chart clips them.
    const SavedPainter saved(painter);
    painter.setClipRect(target, Qt::IntersectClip);
    painter.setWorldTransform(
        QTransform()
            .translate(target.left(), target.top())
            .scale(target.width() / source.width(), target.height() / source.height())
            .translate(-source.left(), -source.top()),
        true);
    painter.setClipRect(line_clip(plot), Qt::IntersectClip);
    painter.setBrush(Qt::NoBrush);
    const Mapping map(plot, *x_axis_, *y_axis_);
    for (const QLineSeries* line : lines) draw_line(painter, *line, map, steps);
}

}  // namespace qel
