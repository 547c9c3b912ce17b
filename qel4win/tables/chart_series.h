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
    std::string title;  // legend title: the whole text of its item, or "Lower 95%" and
                        // "Upper 95%" for the limits
    std::vector<ChartPoint> points;
    bool bound = false;  // a 95% limit, drawn as a dashed line beside its series
};

// An item of the graph assistant's check list and what it draws: its own line first,
// named in the legend by the item's whole text (the texts of one chart differ, often only
// in their last characters: "Catch (Nb) per gear 1" and "Catch (Nb) per gear 2"), then,
// for a stochastic result, the line's lower and upper 95% limits. The lines are made when
// the item is drawn: the thousands of items of a window of the largest data set, each of
// thousands of points, are not all held at once.
struct ChartItem {
    std::string text;
    std::function<std::vector<ChartSeries>()> series;
};

}  // namespace qel
