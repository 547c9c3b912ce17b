// The dialog that asks for a file to open: for a data, parameter or transition file.
#pragma once

#include <QFileDialog>

namespace qel {

// Qt's file dialog for one existing file, of the types of `filter` ("Data files
// (*.dat)"), starting in the current folder. The name typed in its field decides what
// opens: a bare name in the folder shown, a path relative to it ("data/hake.dat",
// "../data/hake.dat") or a path to a file in any folder.
//
// Qt's own dialog, when a typed full path runs through the folder it shows, selects that
// folder beside the file; pressing Return or Open then enters the folder again, empties
// the field and opens nothing. This dialog opens the file typed instead. (A dialog of the
// desktop, where Qt uses one, reads the typed name itself.)
class OpenFileDialog : public QFileDialog {
    Q_OBJECT
  public:
    OpenFileDialog(QWidget* parent, const QString& filter);

    // The file chosen, after the dialog was accepted.
    QString chosen_file() const;

    void accept() override;
};

}  // namespace qel
