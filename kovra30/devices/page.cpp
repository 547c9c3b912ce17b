/*
 * Checks page shapes and picture items before a writer uses them: fit_extent turns a shape and a
 * longer side into a width and height, and is_drawable rejects items whose coordinates or sizes
 * are not finite and positive where needed.
 */
#include "page.h"

#include <cmath>
#include <stdexcept>
#include <variant>

#include "text_layout.h"

namespace kovra::devices {

// For aspect 1.5 and long side 600 the result is 600 by 400; for 0.5 it is 300 by 600.
Extent fit_extent(double aspect, double long_side) {
    if (!std::isfinite(aspect) || aspect < 0.05 || aspect > 20.0) {
        throw std::invalid_argument("picture shape out of range: " + std::to_string(aspect));
    }
    if (aspect >= 1.0) return {long_side, long_side / aspect};
    return {long_side * aspect, long_side};
}

namespace {

bool finite(const picture::Point& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

bool is_drawable(const picture::Primitive& item) {
    using namespace picture;
    if (const auto* fill = std::get_if<Fill>(&item)) {
        return finite({fill->rect.x1, fill->rect.y1}) && finite({fill->rect.x2, fill->rect.y2});
    }
    if (const auto* line = std::get_if<Polyline>(&item)) {
        if (line->points.size() < 2) return false;
        for (const auto& p : line->points) {
            if (!finite(p)) return false;
        }
        return true;
    }
    if (const auto* marker = std::get_if<Marker>(&item)) {
        return finite(marker->at) && std::isfinite(marker->size) && marker->size > 0.0;
    }
    // Any item that is not a Fill, a Polyline or a Marker is taken as a Text here; the angle only
    // has to be finite.
    const auto& text = std::get<Text>(item);
    return finite(text.at) && std::isfinite(text.height) && text.height > 0.0 &&
           std::isfinite(text.char_width) && text.char_width > 0.0 && std::isfinite(text.angle) &&
           !text.text.empty();
}

}  // namespace kovra::devices
