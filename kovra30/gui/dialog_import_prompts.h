// The import's questions as the program puts them: the file dialog for the index file,
// the series-selection dialog, and a message box for an array that cannot be created.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "gui/kit/dialogs.h"
#include "import/lowestoft_import.h"

namespace kovra::import {

class DialogImportPrompts : public ImportPrompts {
  public:
    using SeriesQuestion = std::function<SeriesSettings(const SeriesDialogSetup&, QWidget*)>;

    // The dialogs are centred on `parent`; `series` shows the series-selection dialog
    // (SeriesDialog::ask unless a test scripts it).
    DialogImportPrompts(kit::Dialogs& dialogs, QWidget* parent, SeriesQuestion series = {});

    std::optional<std::filesystem::path> choose_index_file() override;
    SeriesSettings choose_series(const SeriesDialogSetup& setup) override;
    bool allocation_failed(const std::string& message) override;

  private:
    kit::Dialogs& dialogs_;
    QPointer<QWidget> parent_;
    SeriesQuestion series_;
};

}  // namespace kovra::import
