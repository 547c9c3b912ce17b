// A child window of the main frame whose tables have a plain-text copy, tab-separated,
// on which the tool bar's Copy and Print act.
#pragma once

#include <QStringList>
#include <QWidget>

namespace qel {

class TextCopyWindow : public QWidget {
    Q_OBJECT
  public:
    using QWidget::QWidget;
    // The text copy, one line per entry.
    QString text_copy() const { return lines_.join(QLatin1Char('\n')); }
    const QStringList& text_lines() const { return lines_; }

  protected:
    void append(const QString& line) { lines_.append(line); }
    // Fills the window with `pages` in a scroll box, so that a window smaller than the
    // pages' `minimum` size scrolls.
    void set_scrolled_pages(QWidget* pages, QSize minimum);

  private:
    QStringList lines_;
};

}  // namespace qel
