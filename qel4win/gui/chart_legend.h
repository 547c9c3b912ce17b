// The legend of the graph assistant's chart: the mark and the whole name of each series,
// in rows centred across the top of the chart, as many rows as the names need, above the
// chart's title. Qt's own legend keeps to one row and cuts the names that do not fit in
// it, down to nothing, on the screen as in the picture that Copy and Print put out.
#pragma once

#include <QObject>

class QChart;
class QGraphicsRectItem;

namespace qel {

class RowsLegend : public QObject {
    Q_OBJECT
  public:
    // Takes the place of the legend of `chart`, which owns it, at the top of the chart's
    // margins as they are now; follows the chart's size.
    explicit RowsLegend(QChart* chart);

    // The entries of the series that the chart holds now.
    void update();

  private:
    QChart* chart_;
    QGraphicsRectItem* entries_ = nullptr;
    int top_;  // the top margin of the chart without the legend
};

}  // namespace qel
