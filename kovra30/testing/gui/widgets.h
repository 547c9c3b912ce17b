// For tests of the windows: a child widget looked up by its object name (a control's
// resource id, as kit::place names it, or a name of its own). A child that is not there
// ends the test run with its name, rather than a crash further on.
#pragma once

#include <QObject>
#include <QString>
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

}  // namespace kovra::testing
