// The parts of a window that are drawn over one another: a window made smaller than its
// layout needs must scroll or keep a least size, never lay one control over another.
#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QList>
#include <QRect>
#include <QStringList>
#include <QWidget>

namespace qel::test {

// The part of `w` in view, in the coordinates of `window`: its rectangle cut by those of
// its parents up to `window` (a part scrolled out of view has none).
inline QRect rect_in_view(const QWidget* w, const QWidget* window) {
    QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        r &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    return r & window->rect();
}

// A widget as a message names it: its class and its object name or text.
inline QString part_name(const QWidget* w) {
    QString name = w->objectName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        name = button->text();
    else if (const auto* label = qobject_cast<const QLabel*>(w))
        name = label->text();
    return QString("%1 \"%2\"").arg(w->metaObject()->className(), name);
}

// The pairs of widgets shown in `window`, neither inside the other, whose parts in view
// overlap: "first / second", each with where it stands.
inline QStringList overlapping_parts(const QWidget* window) {
    QList<const QWidget*> shown;
    QList<QRect> rects;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(window)) continue;
        const QRect r = rect_in_view(w, window);
        if (r.isEmpty()) continue;
        shown << w;
        rects << r;
    }
    const auto where = [](const QRect& r) {
        return QString("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    QStringList out;
    for (qsizetype i = 0; i < shown.size(); ++i)
        for (qsizetype k = i + 1; k < shown.size(); ++k) {
            if (shown[i]->isAncestorOf(shown[k]) || shown[k]->isAncestorOf(shown[i])) continue;
            if (rects[i].intersects(rects[k]))
                out << part_name(shown[i]) + " " + where(rects[i]) + " / " + part_name(shown[k]) +
                           " " + where(rects[k]);
        }
    return out;
}

}  // namespace qel::test
