// For tests: looking into a recorded picture.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "picture/picture.h"
#include "picture/text_metrics.h"

namespace kovra::testing {

// The primitives of one kind, in drawing order.
template <class T>
std::vector<T> all(const picture::Picture& p) {
    std::vector<T> v;
    for (const auto& item : p.items)
        if (const auto* x = std::get_if<T>(&item)) v.push_back(*x);
    return v;
}

// The texts, in drawing order.
inline std::vector<std::string> texts(const picture::Picture& p) {
    std::vector<std::string> v;
    for (const auto& t : all<picture::Text>(p)) v.push_back(t.text);
    return v;
}

// The plot frames: the closed outlines of five points in graphics units.
inline std::vector<picture::Rect> frame_rects(const picture::Picture& p) {
    std::vector<picture::Rect> v;
    for (const auto& l : all<picture::Polyline>(p))
        if (l.units == picture::Units::graphics && l.points.size() == 5)
            v.push_back({l.points[0].x, l.points[0].y, l.points[2].x, l.points[2].y});
    return v;
}
inline int frames(const picture::Picture& p) {
    return static_cast<int>(frame_rects(p).size());
}

// The box a recorded text takes on a surface of the plots' shape, in normalised
// coordinates, by the widths of its characters (picture/text_metrics.h): along its direction its
// advance, across it from the descenders to the capitals. Texts run across (0 degrees) or
// upwards (90).
inline picture::Rect text_box(const picture::Text& t) {
    using namespace picture;
    const double length = advance_em(t.text) / kArialMeanAdvance * t.char_width;
    const double before = t.h_align == HAlign::left ? 0.0 : t.h_align == HAlign::right ? 1.0 : 0.5;
    const double below = t.v_align == VAlign::bottom   ? 0.0
                         : t.v_align == VAlign::middle ? kArialDescent + kArialCapHeight / 2.0
                                                       : kArialDescent + kArialCapHeight;
    const double across = (kArialDescent + kArialCapHeight) * t.height;
    if (t.angle == 0.0)
        return {t.at.x - before * length, t.at.y - below * t.height,
                t.at.x + (1.0 - before) * length, t.at.y - below * t.height + across};
    // Upwards: the length in the surface's height, the glyphs' height across its width.
    const double up = length * kPictureAspect, side = 1.0 / kPictureAspect;
    return {t.at.x - (across - below * t.height) * side, t.at.y - before * up,
            t.at.x + below * t.height * side, t.at.y + (1.0 - before) * up};
}

inline bool overlap(const picture::Rect& a, const picture::Rect& b) {
    return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

// The pairs of texts whose boxes overlap, as "first / second", in drawing order. Labels at
// data points are left out: they stand where the data are and may crowd there.
inline std::vector<std::string> overlapping_texts(const picture::Picture& p) {
    std::vector<picture::Text> t;
    for (const auto& x : all<picture::Text>(p))
        if (x.units == picture::Units::graphics) t.push_back(x);
    std::vector<std::string> pairs;
    for (std::size_t i = 0; i < t.size(); ++i)
        for (std::size_t k = i + 1; k < t.size(); ++k)
            if (overlap(text_box(t[i]), text_box(t[k])))
                pairs.push_back("\"" + t[i].text + "\" / \"" + t[k].text + "\"");
    return pairs;
}

// The numbers of the x scales whose axis title is one of `titles`, as written: the texts
// across that read as a number and stand between a frame's bottom and its axis title (the
// nearest of `titles` below the frame, within its width).
inline std::vector<std::string> x_axis_numbers(const picture::Picture& p,
                                               const std::vector<std::string>& titles) {
    std::vector<picture::Text> across;
    for (const auto& t : all<picture::Text>(p))
        if (t.angle == 0.0) across.push_back(t);
    auto within = [](const picture::Text& t, const picture::Rect& f) {
        return t.at.x >= f.x1 - 1e-9 && t.at.x <= f.x2 + 1e-9 && t.at.y < f.y1;
    };
    auto number = [](const std::string& text) {
        const char* begin = text.c_str();
        char* end = nullptr;
        std::strtod(begin, &end);
        if (end == begin) return false;
        while (*end == ' ') ++end;
        return *end == '\0';
    };
    std::vector<std::string> numbers;
    for (const auto& f : frame_rects(p)) {
        const picture::Text* title = nullptr;
        for (const auto& t : across)
            if (within(t, f) && std::find(titles.begin(), titles.end(), t.text) != titles.end() &&
                (!title || t.at.y > title->at.y))
                title = &t;
        if (!title) continue;
        for (const auto& t : across)
            if (within(t, f) && t.at.y > title->at.y && number(t.text)) numbers.push_back(t.text);
    }
    return numbers;
}

}  // namespace kovra::testing
