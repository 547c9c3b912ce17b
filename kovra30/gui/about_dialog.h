// The about box: what KOVRA is and does, its version, the date it was built and the
// terms it comes with.
#pragma once

#include <QDialog>
#include <QIcon>

namespace kovra {

class AboutDialog : public QDialog {
    Q_OBJECT

  public:
    // `build_date` is the date the program was built, e.g. " 7 March 2001".
    AboutDialog(const QString& version, const QString& build_date, const QIcon& icon,
                QWidget* parent);

  protected:
    // Opens centred (see kit::centre_on_owner).
    void showEvent(QShowEvent* event) override;
};

}  // namespace kovra
