/*
 * Draws the chart's legend as its own graphics items. update() rebuilds a transparent rectangle
 * item that holds a line mark and a text for each named series, packs them into rows that fit the
 * width between the side margins, centres each row, and sets the chart's top margin to the height
 * of the rows. The constructor hides the chart's built-in legend, keeps the top margin it found,
 * and reruns update() on every geometry change.
 */
#include "gui/chart_legend.h"

#include <QAbstractSeries>
#include <QBrush>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QPen>
#include <QScatterSeries>
#include <QXYSeries>
#include <algorithm>
#include <cmath>
#include <vector>

namespace qel {

namespace {

constexpr qreal kMarkLength = 16;  // the stroke that shows a series' line
constexpr qreal kMarkGap = 4;      // between the mark and the name
constexpr qreal kEntryGap = 12;    // between two entries of a row
constexpr qreal kSpace = 4;        // above the first row and below the last

// The mark of a series: a stroke of its line, a dot of its colour for points.
QPen mark_pen(const QAbstractSeries* series) {
    // QScatterSeries derives from QXYSeries, so it must be tested first, or points would get a
    // line stroke.
    if (const auto* points = qobject_cast<const QScatterSeries*>(series))
        return QPen(points->color(), 8, Qt::SolidLine, Qt::RoundCap);
    if (const auto* line = qobject_cast<const QXYSeries*>(series)) {
        QPen pen = line->pen();
        pen.setWidthF(std::max<qreal>(pen.widthF(), 2));
        return pen;
    }
    return QPen(Qt::black, 2);
}

}  // namespace

RowsLegend::RowsLegend(QChart* chart)
    : QObject(chart), chart_(chart), top_(chart->margins().top()) {
    chart_->legend()->hide();
    connect(chart_, &QChart::geometryChanged, this, &RowsLegend::update);
    update();
}

void RowsLegend::update() {
    // Deleting the container also deletes the marks and names parented to it; on the first call it
    // is null.
    delete entries_;
    entries_ = new QGraphicsRectItem(chart_);
    entries_->setPen(Qt::NoPen);
    entries_->setBrush(Qt::NoBrush);
    const QFont font = chart_->legend()->font();
    const QBrush ink = chart_->legend()->labelBrush();
    const QMargins margins = chart_->margins();
    const qreal room = chart_->size().width() - margins.left() - margins.right();

    struct Entry {
        QGraphicsLineItem* mark;
        QGraphicsSimpleTextItem* name;
        qreal width;
    };
    std::vector<std::vector<Entry>> rows;
    qreal row_width = 0;
    for (QAbstractSeries* series : chart_->series()) {
        if (series->name().isEmpty()) continue;
        auto* name = new QGraphicsSimpleTextItem(series->name(), entries_);
        name->setFont(font);
        name->setBrush(ink);
        auto* mark = new QGraphicsLineItem(0, 0, kMarkLength, 0, entries_);
        mark->setPen(mark_pen(series));
        const qreal width = kMarkLength + kMarkGap + name->boundingRect().width();
        // Rows fill greedily: with room 300 and entries 120 wide, two fit (120 + 12 + 120 = 252)
        // and a third (384) opens a new row. An entry wider than room still gets a row of its own.
        if (rows.empty() || row_width + kEntryGap + width > room) {
            rows.emplace_back();
            row_width = width;
        } else {
            row_width += kEntryGap + width;
        }
        rows.back().push_back({mark, name, width});
    }

    const qreal line_height = QFontMetricsF(font).height();
    qreal y = top_ + kSpace;
    for (const std::vector<Entry>& row : rows) {
        // Starting at minus one gap leaves n − 1 gaps for n entries.
        qreal width = -kEntryGap;
        for (const Entry& e : row) width += kEntryGap + e.width;
        // A row wider than room starts at the left margin rather than off the chart.
        qreal x = margins.left() + std::max<qreal>(0, (room - width) / 2);
        for (const Entry& e : row) {
            e.mark->setPos(x, y + line_height / 2);
            e.name->setPos(x + kMarkLength + kMarkGap, y);
            x += e.width + kEntryGap;
        }
        y += line_height;
    }
    QMargins wanted = margins;
    // Without named series the top margin returns to top_; otherwise it is the bottom of the last
    // row plus kSpace, rounded up because margins are whole numbers.
    wanted.setTop(rows.empty() ? top_ : static_cast<int>(std::ceil(y + kSpace)));
    if (wanted != margins) chart_->setMargins(wanted);
}

}  // namespace qel
