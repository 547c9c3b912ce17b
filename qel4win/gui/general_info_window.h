// General Information: the header facts of the current data set and the names of the
// data and parameter files last opened. Read-only; refreshed every time the window
// becomes the active child.
#pragma once

#include <QWidget>
#include <functional>

#include "assessment_data.h"

class QFormLayout;
class QLineEdit;

namespace qel {

// What the main window adds to the data set: the file names last chosen in File/Open
// (cleared by File/New).
struct GeneralInfoFacts {
    QString data_file;
    QString parameter_file;
};

class GeneralInfoWindow : public QWidget {
    Q_OBJECT
  public:
    GeneralInfoWindow(const AssessmentData& data, std::function<GeneralInfoFacts()> facts,
                      QWidget* parent = nullptr);

    void refresh();
    QString field(const QString& name) const;  // text of the field of that object name

  private:
    QLineEdit* add_field(QFormLayout* layout, const QString& label, const QString& name,
                         bool capitals);

    const AssessmentData& data_;
    std::function<GeneralInfoFacts()> facts_;
};

}  // namespace qel
