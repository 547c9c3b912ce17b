// The group box of radio buttons of the program's windows and dialogs.
#pragma once

#include <QStringList>
#include <Qt>

class QButtonGroup;
class QGroupBox;

namespace qel {

// A group box titled `title` with a radio button for each text, in a column (or in a row),
// added to `group` with the ids first_id, first_id + 1, … in their order; the first one is
// chosen.
QGroupBox* radio_box(const QString& title, const QStringList& texts, QButtonGroup* group,
                     int first_id = 0, Qt::Orientation orientation = Qt::Vertical);

}  // namespace qel
