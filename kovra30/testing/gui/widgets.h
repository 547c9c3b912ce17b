// For tests of the windows: a child widget looked up by its object name (a control's
// resource id, as kit::place names it, or a name of its own). A child that is not there
// ends the test run with its name, rather than a crash further on. And the paints of a
// widget, counted.
#pragma once

#include <QEvent>
#include <QObject>
#include <QString>
#include <QWidget>
#include <QtGlobal>

namespace kovra::testing {

template <class W>
W* child(const QObject& parent, const QString& name) {
    W* widget = parent.findChild<W*>(name);
    if (!widget)
        qFatal("%s has no %s named \"%s\"", parent.metaObject()->className(),
               W::staticMetaObject.className(), qPrintable(name));
    return widget;
}

template <class W>
W* child(const QObject& parent, int id) {
    return child<W>(parent, QString::number(id));
}

// Counts the paint events of a widget from the moment it is made.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

}  // namespace kovra::testing
