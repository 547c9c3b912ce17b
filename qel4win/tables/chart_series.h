// Series that the charts draw, as the analyses give them: plain points, without any
// chart component.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qel {

struct ChartPoint {
    long double x = 0;
    long double y = 0;
};

struct ChartSeries {
    std::string title;  // legend title
    std::vector<ChartPoint> points;
    bool bound = false;  // a 95% limit, drawn as a dashed line beside its series
};

// The legend title of a series chosen in the graph assistant: its item text cut to its
// first 20 characters.
inline std::string legend_title(const std::string& item_text) {
    return item_text.substr(0, 20);
}

// An item of the graph assistant's check list and what it draws: its own line first,
// then, for a stochastic result, the line's lower and upper 95% limits. The lines are made
// when the item is drawn: the thousands of items of a window of the largest data set,
// each of thousands of points, are not all held at once.
struct ChartItem {
    std::string text;
    std::function<std::vector<ChartSeries>()> series;
};

}  // namespace qel
