/*
 * Reads the local clock into a LocalDateTime and sets the current directory, both through Qt.
 */
#include "environment.h"

#include <QDateTime>
#include <QDir>

namespace kovra::kit {

LocalDateTime local_now() {
    // Date and time are read from one QDateTime, so both belong to the same instant.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

bool change_directory(const QString& folder) {
    return QDir::setCurrent(folder);
}

}  // namespace kovra::kit
