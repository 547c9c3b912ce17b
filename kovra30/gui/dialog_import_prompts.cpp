/*
 * Puts the import's questions to the user through `kit::Dialogs`: a file dialog for the index
 * file, the series question, and an OK/Cancel box when an array cannot be created. A chosen index
 * file's folder is kept in `chosen_folder_`, so the caller can reopen the next file dialog there
 * after a failed import.
 */
#include "dialog_import_prompts.h"

#include <QDir>
#include <QFileInfo>

#include "series_dialog.h"

namespace kovra::lowestoft {

DialogImportPrompts::DialogImportPrompts(kit::Dialogs& dialogs, QWidget* parent,
                                         SeriesQuestion series, QString start_folder)
    : dialogs_(dialogs),
      parent_(parent),
      series_(std::move(series)),
      start_folder_(std::move(start_folder)) {
    // An empty function means no script was given, so the real series dialog is used.
    if (!series_) series_ = &SeriesDialog::ask;
}

std::optional<std::filesystem::path> DialogImportPrompts::choose_index_file() {
    const auto chosen =
        dialogs_.open_file_name(parent_, QStringLiteral("Select Lowestoft index file"),
                                start_folder_.isEmpty() ? QDir::currentPath() : start_folder_,
                                {kit::all_files_filter(QStringLiteral("Lowestoft index files"))});
    // Cancelled: `chosen_folder_` keeps its earlier value.
    if (!chosen) return std::nullopt;
    chosen_folder_ = QFileInfo(*chosen).absolutePath();
    return std::filesystem::path(chosen->toStdString());
}

SeriesSettings DialogImportPrompts::choose_series(const SeriesDialogSetup& setup) {
    return series_(setup, parent_);
}

bool DialogImportPrompts::allocation_failed(const std::string& message) {
    const kit::Answer answer =
        dialogs_.message_box(parent_, {QStringLiteral("Error"), QString::fromStdString(message),
                                       kit::Buttons::ok_cancel, kit::Icon::stop, kit::Answer::ok});
    // Only Cancel returns false, which tells the import to stop.
    return answer != kit::Answer::cancel;
}

}  // namespace kovra::lowestoft
