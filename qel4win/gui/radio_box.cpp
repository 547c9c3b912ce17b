/*
 * Builds a titled group box that stacks radio buttons top to bottom or left to right, one per
 * text, registers each in the caller's group under consecutive ids, and checks the first.
 */
#include "gui/radio_box.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>

namespace qel {

QGroupBox* radio_box(const QString& title, const QStringList& texts, QButtonGroup* group,
                     int first_id, Qt::Orientation orientation) {
    auto* box = new QGroupBox(title);
    auto* layout = new QBoxLayout(
        orientation == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, box);
    int id = first_id;
    for (const QString& text : texts) {
        auto* button = new QRadioButton(text);
        group->addButton(button, id++);
        layout->addWidget(button);
    }
    // Looked up by id. With no texts, the lookup can come back null and the check is skipped.
    if (QAbstractButton* first = group->button(first_id)) first->setChecked(true);
    return box;
}

}  // namespace qel
