/*
 * Builds the modal dialog that asks whether a command means the data or the parameter file: two
 * radio buttons in a group, then OK and Cancel. choice_ is written only in the button box's
 * handlers, so after OK it holds the kind checked, and after Cancel or closing the window it stays
 * empty.
 */
#include "gui/file_type_chooser.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qel {

FileTypeChooser::FileTypeChooser(const QString& caption, QWidget* parent) : QDialog(parent) {
    setWindowTitle(caption);
    auto* group = new QGroupBox(tr("File type"));
    data_ = new QRadioButton(tr("&Data"));
    auto* parameters = new QRadioButton(tr("&Parameters"));
    // Data starts checked, so OK always yields a kind; the buttons exclude each other as children
    // of the same group box.
    data_->setChecked(true);
    auto* group_layout = new QHBoxLayout(group);
    group_layout->addWidget(data_);
    group_layout->addWidget(parameters);

    auto* buttons = new QDialogButtonBox;
    auto* ok = buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        choice_ = data_->isChecked() ? FileKind::data : FileKind::parameters;
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        choice_.reset();
        reject();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    resize(283, 102);
}

}  // namespace qel
