// A status bar split into parts of fixed relative widths, each showing one text.
#pragma once

#include <QStatusBar>
#include <vector>

namespace kovra::kit {

// Relative widths in units where the whole bar is 9999; a width of -1 takes the rest.
inline constexpr int kStatusBarSpan = 9999;

class PartsRow;

class PartStatusBar {
  public:
    // Splits `bar` into parts of the given widths. Parts are numbered from 1; each is a
    // label named "part" and its number ("part1", "part2", ...).
    PartStatusBar(QStatusBar& bar, const std::vector<int>& widths);

    // A text wider than its part is cut in the middle ("/home/…/data"), and the whole
    // text is then the part's tooltip. Two kinds of part do better: one that keeps its
    // text whole grows to show it, narrowing the parts that do not; one that widens to
    // its text takes the room it needs from the parts that show nothing, and is cut only
    // beyond that.
    void set_text(int part, const QString& text);
    void keep_whole(int part);
    void widen_to_text(int part);

  private:
    PartsRow* row_;
};

}  // namespace kovra::kit
