// For tests: looking into a recorded picture.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "drawing/picture.h"

namespace kovra::drawing {

// The primitives of one kind, in drawing order.
template <class T>
std::vector<T> all(const Picture& p) {
    std::vector<T> v;
    for (const auto& item : p.items)
        if (const auto* x = std::get_if<T>(&item)) v.push_back(*x);
    return v;
}

// The texts, in drawing order.
inline std::vector<std::string> texts(const Picture& p) {
    std::vector<std::string> v;
    for (const auto& t : all<Text>(p)) v.push_back(t.text);
    return v;
}

// The plot frames: the closed outlines of five points in graphics units.
inline std::vector<Rect> frame_rects(const Picture& p) {
    std::vector<Rect> v;
    for (const auto& l : all<Polyline>(p))
        if (l.units == Units::graphics && l.points.size() == 5)
            v.push_back({l.points[0].x, l.points[0].y, l.points[2].x, l.points[2].y});
    return v;
}
inline int frames(const Picture& p) {
    return static_cast<int>(frame_rects(p).size());
}

}  // namespace kovra::drawing
