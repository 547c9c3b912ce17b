#include "gui/file_dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace qel {

OpenFileDialog::OpenFileDialog(QWidget* parent, const QString& filter)
    : QFileDialog(parent, QString(), QString(), filter) {
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
}

QString OpenFileDialog::chosen_file() const {
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

void OpenFileDialog::accept() {
    // The name field of Qt's own dialog; a dialog of the desktop has none.
    if (auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        const QString typed = field->text().trimmed();
        const QFileInfo file(QDir::cleanPath(directory().absoluteFilePath(typed)));
        // The file typed, and nothing else, is the selection (a list of names in quotes,
        // or a folder to enter, is left to the dialog).
        if (!typed.isEmpty() && !typed.contains(QLatin1Char('"')) && file.isFile()) {
            // Selecting it shows its folder: a path typed relative to the folder shown
            // before, such as "data/hake.dat", is then the file's bare name.
            selectFile(file.absoluteFilePath());
            field->setText(file.fileName());
        }
    }
    QFileDialog::accept();
}

}  // namespace qel
