// Dialogs laid out as their resources describe them: every control at a position and
// size in dialog units, and known by its numeric id.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QString>
#include <QWidget>

namespace kovra::kit {

// Dialog units: a quarter of the mean width of the letters across and an eighth of the
// line height down, so a dialog keeps its proportions, and its labels their room, with
// any font.
class DialogUnits {
  public:
    explicit DialogUnits(const QFont& font) {
        const QFontMetrics m(font);
        const QString letters =
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        x_ = m.horizontalAdvance(letters) / double(letters.size()) / 4.0;
        y_ = m.height() / 8.0;
    }
    QRect rect(int x, int y, int w, int h) const {
        return QRect(qRound(x * x_), qRound(y * y_), qRound(w * x_), qRound(h * y_));
    }

  private:
    double x_ = 1.5, y_ = 1.6;
};

// Names `widget` by its resource id and puts it at `geometry`.
template <class W>
W* place(W* widget, int id, const QRect& geometry) {
    widget->setObjectName(QString::number(id));
    widget->setGeometry(geometry);
    return widget;
}

}  // namespace kovra::kit
