// A status bar split into parts of fixed relative widths, each showing one text.
#pragma once

#include <QLabel>
#include <QStatusBar>
#include <vector>

namespace kovra::kit {

// Relative widths in units where the whole bar is 9999; a width of -1 takes the rest.
inline constexpr int kStatusBarSpan = 9999;

class PartStatusBar {
  public:
    // Splits `bar` into parts of the given widths. Parts are numbered from 1.
    PartStatusBar(QStatusBar& bar, const std::vector<int>& widths);

    void set_text(int part, const QString& text);
    QString text(int part) const;
    int parts() const { return static_cast<int>(labels_.size()); }
    QLabel* label(int part) const;

  private:
    std::vector<QLabel*> labels_;
};

}  // namespace kovra::kit
