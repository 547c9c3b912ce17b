// General Information: the header facts of the current data set and the names of the
// data and parameter files last opened. Read-only; it follows the session, so it shows
// the data set as it is whenever it changes.
#pragma once

#include <QWidget>

class QFormLayout;
class QLabel;

namespace qel {

class Session;

class GeneralInfoWindow : public QWidget {
    Q_OBJECT
  public:
    explicit GeneralInfoWindow(const Session& session, QWidget* parent = nullptr);

    void refresh();
    // The field of that object name ("ETitle", "Enum_classes", ...).
    QLabel* field(const QString& name) const;

  private:
    void add_field(QFormLayout* layout, const QString& label, const QString& name, bool capitals);

    const Session& session_;
};

}  // namespace qel
