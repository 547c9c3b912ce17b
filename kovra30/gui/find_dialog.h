// The text window's Find and Replace dialog. It stays open beside the window; each
// button asks the window to act through a signal.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kovra {

class FindDialog : public QDialog {
    Q_OBJECT

  public:
    explicit FindDialog(QWidget* parent);

    // Shows the dialog for finding only, or for finding and replacing.
    void open_for(bool replace);

    QString find_text() const { return find_->text(); }
    QString replace_text() const { return replace_->text(); }
    bool match_case() const { return match_case_->isChecked(); }
    void set_find_text(const QString& text) { find_->setText(text); }

  signals:
    void find_next_requested();
    void replace_requested();
    void replace_all_requested();

  private:
    QLineEdit* find_;
    QLineEdit* replace_;
    QLabel* replace_label_;
    QCheckBox* match_case_;
    QPushButton* find_next_;
    QPushButton* replace_one_;
    QPushButton* replace_all_;
};

}  // namespace kovra
