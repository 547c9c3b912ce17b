/*
 * Adds the name of a replaced data set to a window's caption and output; nothing is added before
 * mark_replaced.
 */
#include "gui/results_origin.h"

#include <QObject>

namespace qel {

QString ResultsOrigin::shown_name() const {
    // An empty name, as for a data set without a file, shows as untitled.
    return earlier_name_->isEmpty() ? QObject::tr("untitled") : *earlier_name_;
}

QString ResultsOrigin::caption(const QString& base) const {
    if (!replaced()) return base;
    return base + QObject::tr(" [earlier data set: %1]").arg(shown_name());
}

QString ResultsOrigin::note() const {
    if (!replaced()) return {};
    return QObject::tr("Results of an earlier data set (%1), not of the data set now open")
        .arg(shown_name());
}

}  // namespace qel
