// The small modal dialog that asks whether New, Open or Save means the data file or
// the parameter file.
#pragma once

#include <QDialog>
#include <optional>

#include "gui/prompter.h"

class QRadioButton;

namespace qel {

class FileTypeChooser : public QDialog {
    Q_OBJECT
  public:
    FileTypeChooser(const QString& caption, QWidget* parent);
    // The choice after OK; nothing after Cancel or closing the dialog.
    std::optional<FileKind> choice() const { return choice_; }

  private:
    QRadioButton* data_;
    std::optional<FileKind> choice_;
};

}  // namespace qel
