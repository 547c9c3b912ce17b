// The about box: what QELwin is and does, its version, credits, two references and
// three pictures. Clicking the version shows the date the program was built; clicking
// the last credit line shows a short joke.
#pragma once

#include <QDialog>
#include <QImage>
#include <QLabel>

namespace qel {

// The about box's picture, a JPEG drawing kept in the program's resources.
QByteArray about_picture_data();

// Decodes JPEG data with Qt's image reader into an RGB image; a null image, and `error`
// set, when the data is no picture or a damaged one.
QImage image_from_jpeg(const QByteArray& data, QString* error);

// The date the program was built, "14 December 2025".
QString build_date_text();

// A static text that reacts to a click of the left mouse button.
class ClickableLabel : public QLabel {
    Q_OBJECT
  public:
    explicit ClickableLabel(const QString& text, QWidget* parent = nullptr);
  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class AboutBox : public QDialog {
    Q_OBJECT
  public:
    // `picture`: the JPEG shown at the top; the program's own drawing by default.
    explicit AboutBox(QWidget* parent = nullptr, const QByteArray& picture = about_picture_data());

  private:
    // An information box over the about box: the build date or the joke.
    void show_message(const QString& text);

    QLabel* picture_ = nullptr;
    ClickableLabel* version_ = nullptr;
    ClickableLabel* joke_ = nullptr;
};

}  // namespace qel
