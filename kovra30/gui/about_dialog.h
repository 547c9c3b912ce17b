// The about box: what KOVRA is, its version, the date the run started and whom to
// contact.
#pragma once

#include <QDialog>
#include <QIcon>

namespace kovra {

class AboutDialog : public QDialog {
    Q_OBJECT

  public:
    // `run_date` is the run's date text, e.g. " 7 March 2001".
    AboutDialog(const QString& version, const QString& run_date, const QIcon& icon,
                QWidget* parent);
};

}  // namespace kovra
