// The import's questions as the program puts them: the file dialog for the index file,
// the series-selection dialog, and a message box for an array that cannot be created.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "gui/kit/dialogs.h"
#include "import/lowestoft_import.h"

namespace kovra::lowestoft {

class DialogImportPrompts : public ImportPrompts {
  public:
    using SeriesQuestion = std::function<SeriesSettings(const SeriesDialogSetup&, QWidget*)>;

    // The dialogs are centred on `parent`; `series` shows the series-selection dialog
    // (SeriesDialog::ask unless a test scripts it). The file dialog starts in
    // `start_folder`, or in the current directory when it is empty.
    DialogImportPrompts(kit::Dialogs& dialogs, QWidget* parent, SeriesQuestion series = {},
                        QString start_folder = {});

    std::optional<std::filesystem::path> choose_index_file() override;
    SeriesSettings choose_series(const SeriesDialogSetup& setup) override;
    bool allocation_failed(const std::string& message) override;

    // The folder of the index file chosen, empty while none is.
    const QString& chosen_folder() const { return chosen_folder_; }

  private:
    kit::Dialogs& dialogs_;
    QPointer<QWidget> parent_;
    SeriesQuestion series_;
    QString start_folder_, chosen_folder_;
};

}  // namespace kovra::lowestoft
