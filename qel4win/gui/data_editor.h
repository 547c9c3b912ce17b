// The data editor: the header and the catch by class and gear of the session's data set,
// on two pages, "Header" and "Frequency". After a data file was read it shows the data
// read-only; for a new data set the user types the header, and leaving the "Header" page
// makes the arrays (keeping the values typed so far when the numbers of classes or gears
// change), then the catch in the grid. Every accepted value goes into the data set as it
// is typed (a number of classes or gears below 0 or beyond its limit is refused there);
// the editor follows the data set when something else changes it.
#pragma once

#include <QHash>

#include "gui/data_set_editor.h"

class QButtonGroup;
class QPushButton;

namespace qel {

class DataEditor : public DataSetEditor {
    Q_OBJECT
  public:
    DataEditor(Session& session, Prompter& prompter, QWidget* parent = nullptr);

    // The header fields are field("ETitle"), "Enum_classes", "Enum_gears", "Elo_limit" and
    // "Eclass_int"; the grid is "StringGrid1", the class type "Rclass_code" (Age 0, Size 1),
    // the plus class "Rplus_class" (no plus class 0, plus class 1), the buttons
    // "Bcreate_ds", "BGnrl_info" and "BSave_ds".

    // "Create data": the header into the data set, with the catch typed in the grid; the
    // results of the last run no longer belong to it. False when the header is refused.
    bool create_data();

    QSize sizeHint() const override { return {497, 354}; }

  signals:
    void general_information_requested();
    void save_requested();

  private:
    void build();
    void refresh() override;
    void set_read_only(bool read_only);
    // The title of the data set as its field shows it.
    static QString shown_title(const AssessmentData& d);
    // What the header fields say is stored as it is typed.
    void header_typed();
    // The largest number of classes or of gears, with the rule that gives it.
    struct CountLimit {
        int most;
        QString rule;
    };
    CountLimit count_limit(const QLineEdit* field) const;
    // A number of classes or gears typed: false, with the field given back the text it
    // had and the user told the rule, when it is below 0 or beyond its limit.
    bool count_typed(QLineEdit* field);
    void header_changed();
    // The checks of the header before the "Header" page is left; false (and the user
    // told) when one fails.
    bool header_acceptable();
    // Leaving the "Header" page: the header into the data set and its arrays made.
    bool store_header();
    void page_changed(int index);
    void fill_grid();

    NumberGrid* grid_ = nullptr;
    QButtonGroup* class_type_ = nullptr;
    QButtonGroup* plus_class_ = nullptr;
    QPushButton* create_ = nullptr;
    QPushButton* general_info_ = nullptr;
    QPushButton* save_ = nullptr;
    bool read_only_ = false;
    // The grid and the data set hold the same catch table (no header change since).
    bool in_sync_ = false;
    int current_page_ = 0;
    // The text of each count field as last accepted.
    QHash<const QLineEdit*, QString> count_texts_;
};

}  // namespace qel
