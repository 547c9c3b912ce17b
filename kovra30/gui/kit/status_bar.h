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

    // A text wider than its part is cut at the part's edge, unless the part keeps its
    // text whole: then the part grows to show it, narrowing the parts that do not.
    void set_text(int part, const QString& text);
    void keep_whole(int part);
    QString text(int part) const;
    int parts() const { return static_cast<int>(labels_.size()); }
    QLabel* label(int part) const;

  private:
    void fit(int part);

    std::vector<QLabel*> labels_;
    std::vector<bool> whole_;
};

}  // namespace kovra::kit
