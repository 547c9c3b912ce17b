#include "picture/kit.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "model/missing.h"
#include "picture/text_metrics.h"

namespace kovra::picture {
namespace {

struct Named {
    const char* name;
    int number;
    Colour colour;
};

constexpr std::array<Named, 8> kNamed{{
    {"white", kWhite, {255, 255, 255}},
    {"red", kRed, {255, 0, 0}},
    {"yellow", kYellow, {255, 255, 0}},
    {"green", kGreen, {0, 255, 0}},
    {"cyan", kCyan, {0, 255, 255}},
    {"blue", kBlue, {0, 0, 255}},
    {"magenta", kMagenta, {255, 0, 255}},
    {"black", kBlack, {0, 0, 0}},
}};

std::uint8_t channel(double v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

Colour blend(Colour a, Colour b, double t) {
    auto mix = [t](std::uint8_t p, std::uint8_t q) {
        return channel(((1.0 - t) * p + t * q) / 255.0);
    };
    return {mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue)};
}

// A fully saturated colour of the given hue (degrees), at the given value.
Colour hue_colour(double hue, double value) {
    const double h = std::fmod(hue, 360.0) / 60.0;
    const double x = 1.0 - std::fabs(std::fmod(h, 2.0) - 1.0);
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
        case 0:
            r = 1, g = x;
            break;
        case 1:
            r = x, g = 1;
            break;
        case 2:
            g = 1, b = x;
            break;
        case 3:
            g = x, b = 1;
            break;
        case 4:
            r = x, b = 1;
            break;
        default:
            r = 1, b = x;
            break;
    }
    return {channel(r * value), channel(g * value), channel(b * value)};
}

// Across the left margin, as shares of the user units' width: the y numbers end this far
// left of the frame, the y title stands this far left of the widest of them, and at
// least this far right of the area's left edge.
constexpr double kYNumbersGap = 0.015;
constexpr double kYTitleGap = 0.01;
constexpr double kYTitleEdge = 0.002;

// The least room between two neighbouring numbers of an x scale at given positions, in
// mean character widths.
constexpr double kNumbersGap = 0.5;

// Whether v is a whole multiple of `step` (any v where there is no step).
bool is_multiple(double v, double step) {
    if (!(step > 0.0)) return true;
    const double q = v / step;
    return std::fabs(q - std::round(q)) < 1e-9 * std::max(1.0, std::fabs(q));
}

bool valid_range(double lo, double hi) {
    return std::isfinite(lo) && std::isfinite(hi) && lo < hi;
}

// Liang-Barsky: clips the segment p-q to the rectangle; false when nothing is left.
bool clip(Point& p, Point& q, const Rect& r) {
    const double dx = q.x - p.x, dy = q.y - p.y;
    double t0 = 0.0, t1 = 1.0;
    const std::array<double, 4> pk{-dx, dx, -dy, dy};
    const std::array<double, 4> qk{p.x - r.x1, r.x2 - p.x, p.y - r.y1, r.y2 - p.y};
    for (int i = 0; i < 4; ++i) {
        if (pk[i] == 0.0) {
            if (qk[i] < 0.0) return false;
            continue;
        }
        const double t = qk[i] / pk[i];
        if (pk[i] < 0.0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
    }
    const Point a{p.x + t0 * dx, p.y + t0 * dy};
    const Point b{p.x + t1 * dx, p.y + t1 * dy};
    p = a, q = b;
    return true;
}

// Keeps a text of the given length inside lo..hi along its direction, the share `free` of
// that room free at either end: the anchor stays where the text fits around it, else moves
// towards the middle as far as the text needs; a text longer than the whole room stands
// in its middle, and the factor by which it is to be set smaller is returned (else 1).
double fit_along(double& anchor, double length, double lo, double hi, HAlign align,
                 double free_share) {
    const double free = free_share * (hi - lo);
    lo += free, hi -= free;
    const double before = length * (align == HAlign::left    ? 0.0
                                    : align == HAlign::right ? 1.0
                                                             : 0.5);
    if (length >= hi - lo) {
        anchor = lo + (hi - lo) * before / length;
        return (hi - lo) / length;
    }
    anchor = std::clamp(anchor, lo + before, hi - (length - before));
    return 1.0;
}

// The box an upright text (angle 90, centred along and across) takes on the surface: its
// length up the surface's height, across it from the capitals to the descenders.
Rect upright_box(const Text& t) {
    const double up = advance_em(t.text) / kArialMeanAdvance * t.char_width * kPictureAspect;
    const double side = t.height / kPictureAspect;
    const double below = kArialDescent + kArialCapHeight / 2.0;  // to the right of the anchor
    return {t.at.x - (kArialDescent + kArialCapHeight - below) * side, t.at.y - up / 2,
            t.at.x + below * side, t.at.y + up / 2};
}

}  // namespace

Colour palette_colour(int n) {
    for (const auto& c : kNamed)
        if (c.number == n) return c.colour;
    if (n < 0 || n > 255) return {0, 0, 0};
    if (n < kRed) return blend({255, 255, 255}, {255, 0, 0}, n / double(kRed));
    if (n < kMagenta) {
        // Between two named hues: the hue in between, a little darker so that it
        // stands out on white.
        return hue_colour(60.0 * (n - kRed) / 32.0, 0.85);
    }
    if (n < kBlack)
        return blend({255, 0, 255}, {0, 0, 0}, (n - kMagenta) / double(kBlack - kMagenta));
    const double grey = 0.25 + 0.7 * (n - kBlack) / double(255 - kBlack);
    return {channel(grey), channel(grey), channel(grey)};
}

std::optional<int> palette_number(std::string_view name) {
    std::string lower;
    for (char ch : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    while (!lower.empty() && lower.back() == ' ') lower.pop_back();
    for (const auto& c : kNamed)
        if (lower == c.name) return c.number;
    return std::nullopt;
}

std::vector<double> nice_ticks(double lo, double hi, int max_ticks, Steps steps) {
    std::vector<double> ticks;
    if (!valid_range(lo, hi) || max_ticks < 1) return ticks;
    const double span = hi - lo;
    const double raw = span / max_ticks;
    double mag = std::pow(10.0, std::floor(std::log10(raw)));
    if (steps == Steps::whole) mag = std::max(mag, 1.0);
    double step = 10.0 * mag;
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (steps == Steps::whole && m * mag != std::floor(m * mag)) continue;
        if (span / (m * mag) <= max_ticks) {
            step = m * mag;
            break;
        }
    }
    const double eps = step * 1e-9;
    for (double k = std::ceil((lo - eps) / step);; k += 1.0) {
        double v = k * step;
        if (v > hi + eps) break;
        if (std::fabs(v) < eps) v = 0.0;
        ticks.push_back(v);
    }
    return ticks;
}

std::string scale_number(double value, double step) {
    int decimals = 0;
    double scaled = std::fabs(step);
    while (decimals < 9 && scaled > 0 && std::fabs(scaled - std::round(scaled)) > 1e-6 * scaled) {
        scaled *= 10.0;
        ++decimals;
    }
    char buf[64];
    if (std::fabs(value) >= 1e7) {
        std::snprintf(buf, sizeof buf, "%.3g", value);
    } else {
        std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    }
    std::string s = buf;
    // No "-0" or "-0.00".
    if (s.front() == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

Kit::Kit(Picture& out) : out_(out) {}

void Kit::area(double x1, double y1, double x2, double y2) {
    const bool ok = valid_range(x1, x2) && valid_range(y1, y2) && x1 >= 0.0 && y1 >= 0.0 &&
                    x2 <= 1.0 && y2 <= 1.0;
    area_ = ok ? Rect{x1, y1, x2, y2} : Rect{0.0, 0.0, 1.0, 1.0};
}

void Kit::units(double x1, double y1, double x2, double y2) {
    units_ = valid_range(x1, x2) && valid_range(y1, y2) ? Rect{x1, y1, x2, y2}
                                                        : Rect{0.0, 0.0, 100.0, 100.0};
}

void Kit::clear_area() {
    out_.items.push_back(Fill{area_, palette_colour(kWhite)});
}

void Kit::data_area(double xmin, double ymin, double xmax, double ymax) {
    // A range that is empty, inverted or not finite would map nothing sensibly: 0..1.
    range_.x1 = valid_range(xmin, xmax) ? xmin : 0.0;
    range_.x2 = valid_range(xmin, xmax) ? xmax : 1.0;
    range_.y1 = valid_range(ymin, ymax) ? ymin : 0.0;
    range_.y2 = valid_range(ymin, ymax) ? ymax : 1.0;
}

void Kit::plot_margins(double left, double bottom, double right, double top) {
    if (valid_range(left, right) && valid_range(bottom, top)) margins_ = {left, bottom, right, top};
    fitted_number_offset_.reset();
}

void Kit::text_font(double width, double height) {
    if (width > 0.0 && height > 0.0) text_ = {width, height};
}

void Kit::colour(std::string_view name) {
    if (const auto n = palette_number(name)) colour_ = *n;
}

void Kit::colour_number(int palette) {
    colour_ = palette;
}

void Kit::line_type(int type) {
    line_type_ = type == kDashed ? kDashed : kSolid;
}

Rect Kit::frame_graphics() const {
    const double w = units_.x2 - units_.x1, h = units_.y2 - units_.y1;
    return {units_.x1 + margins_.x1 * w, units_.y1 + margins_.y1 * h, units_.x1 + margins_.x2 * w,
            units_.y1 + margins_.y2 * h};
}

Point Kit::graphics_to_surface(double gx, double gy) const {
    return {area_.x1 + (gx - units_.x1) / (units_.x2 - units_.x1) * (area_.x2 - area_.x1),
            area_.y1 + (gy - units_.y1) / (units_.y2 - units_.y1) * (area_.y2 - area_.y1)};
}

Point Kit::plot_to_graphics(double x, double y) const {
    const Rect f = frame_graphics();
    return {f.x1 + (x - range_.x1) / (range_.x2 - range_.x1) * (f.x2 - f.x1),
            f.y1 + (y - range_.y1) / (range_.y2 - range_.y1) * (f.y2 - f.y1)};
}

Point Kit::graphics_to_data(double gx, double gy) const {
    const Rect f = frame_graphics();
    return {range_.x1 + (gx - f.x1) / (f.x2 - f.x1) * (range_.x2 - range_.x1),
            range_.y1 + (gy - f.y1) / (f.y2 - f.y1) * (range_.y2 - range_.y1)};
}

bool Kit::inside_frame(double x, double y) const {
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    const Point g = plot_to_graphics(x, y);
    const Rect f = frame_graphics();
    const double ex = (f.x2 - f.x1) * 1e-9, ey = (f.y2 - f.y1) * 1e-9;
    return g.x >= f.x1 - ex && g.x <= f.x2 + ex && g.y >= f.y1 - ey && g.y <= f.y2 + ey;
}

double Kit::text_height_units() const {
    return text_.height * (units_.y2 - units_.y1);
}

double Kit::char_width_units() const {
    return text_.width * (units_.x2 - units_.x1);
}

double Kit::text_length_units(std::string_view text) const {
    return advance_em(text) / kArialMeanAdvance * char_width_units();
}

void Kit::put_text(double gx, double gy, std::string text, double angle, HAlign h, VAlign v,
                   Units units, Point source, const std::optional<Rect>& room) {
    Text t;
    t.at = graphics_to_surface(gx, gy);
    t.text = std::move(text);
    t.height = text_.height * (area_.y2 - area_.y1);
    t.char_width = text_.width * (area_.x2 - area_.x1);
    // A text never reaches outside its area (or the room given) along its direction: one
    // too long for the room around its anchor moves towards the room's middle, and one
    // longer than the room is set smaller (a long series name). The devices stretch the
    // glyphs to the mean character width, so the text's length is its advance in mean
    // characters.
    const Rect r = room.value_or(area_);
    const double length = advance_em(t.text) / kArialMeanAdvance * t.char_width;
    double shrink = 1.0;
    if (angle == 0.0) {
        shrink = fit_along(t.at.x, length, r.x1, r.x2, h, 0.01);
    } else if (angle == 90.0) {
        // Upwards, the same length measured against the surface's height; a twentieth of
        // the room free at either end keeps the titles of panels one above the other apart.
        shrink = fit_along(t.at.y, length * kPictureAspect, r.y1, r.y2, h, 0.05);
    }
    t.height *= shrink;
    t.char_width *= shrink;
    t.angle = angle;
    t.h_align = h;
    t.v_align = v;
    t.colour = pen();
    t.units = units;
    t.source = source;
    out_.items.push_back(std::move(t));
}

void Kit::plot_frame() {
    make_room_for_y_scale();
    const Rect f = frame_graphics();
    polyline({{f.x1, f.y1}, {f.x2, f.y1}, {f.x2, f.y2}, {f.x1, f.y2}, {f.x1, f.y1}});
    widest_y_number_ = 0.0;
    y_title_box_.reset();
}

void Kit::plot_title(std::string_view text) {
    const Rect f = frame_graphics();
    const double x = (f.x1 + f.x2) / 2, y = (f.y2 + units_.y2) / 2;
    // Right of a y title that reaches up into the title's line, so that a long title of
    // either kind does not run into the other.
    Rect room = area_;
    const double line_bottom =
        graphics_to_surface(x, y).y -
        (kArialDescent + kArialCapHeight / 2.0) * text_.height * (area_.y2 - area_.y1);
    if (y_title_box_ && y_title_box_->y2 > line_bottom)
        room.x1 = std::min(y_title_box_->x2 + 0.01 * (area_.x2 - area_.x1), room.x2);
    put_text(x, y, std::string(text), 0.0, HAlign::centre, VAlign::middle, Units::graphics, {x, y},
             room);
}

void Kit::x_axis_title(std::string_view text) {
    const Rect f = frame_graphics();
    const double y = units_.y1 + 0.01 * (units_.y2 - units_.y1);
    put_text((f.x1 + f.x2) / 2, y, std::string(text), 0.0, HAlign::centre, VAlign::bottom,
             Units::graphics, {(f.x1 + f.x2) / 2, y});
}

double Kit::y_title_half_width() const {
    // The title runs upwards: its height lies across x. Half an em of the surface's height
    // counted in its width, which leaves room for the ascenders and descenders.
    return 0.5 * text_.height * (area_.y2 - area_.y1) / (area_.x2 - area_.x1) *
           (units_.x2 - units_.x1);
}

void Kit::y_axis_title(std::string_view text) {
    const Rect f = frame_graphics();
    const double uw = units_.x2 - units_.x1;
    // Left of the scale numbers.
    const double half_height = y_title_half_width();
    const double numbers_left = f.x1 - kYNumbersGap * uw - widest_y_number_;
    double x = std::max(numbers_left - kYTitleGap * uw - half_height,
                        units_.x1 + kYTitleEdge * uw + half_height);
    // No numbers in the room that fit_margins planned for them: the title keeps the place
    // the plan gave it, a hundredth of the area from its left edge, clear of the x title.
    if (fitted_number_offset_ && widest_y_number_ == 0.0) x = units_.x1 + 0.01 * uw + half_height;
    const double y = (f.y1 + f.y2) / 2;
    put_text(x, y, std::string(text), 90.0, HAlign::centre, VAlign::middle, Units::graphics,
             {x, y});
    y_title_box_ = upright_box(std::get<Text>(out_.items.back()));
}

void Kit::make_room_for_y_scale() {
    // Margins that fit_margins planned have room for everything already.
    if (fitted_number_offset_) return;
    const double uw = units_.x2 - units_.x1;
    double step = 1.0, widest = 0.0;
    for (double v : scale_ticks(false, step))
        widest = std::max(widest, text_length_units(scale_number(v, step)));
    const double room =
        (kYTitleEdge + kYTitleGap + kYNumbersGap) * uw + 2.0 * y_title_half_width() + widest;
    // Never more than half the area, whatever the numbers.
    margins_.x1 = std::clamp(room / uw, margins_.x1, std::max(margins_.x1, 0.5));
}

void Kit::tick_positions(std::vector<double> values) {
    tick_positions_ = std::move(values);
}

void Kit::x_axis_scale(Scale scale, Steps steps) {
    axis_scale(true, scale, steps);
}

void Kit::y_axis_scale(Scale scale) {
    axis_scale(false, scale, Steps::any);
}

std::vector<double> Kit::scale_ticks(bool x_axis, double& step, Steps steps) const {
    const Rect f = frame_graphics();
    const double lo = x_axis ? range_.x1 : range_.y1;
    const double hi = x_axis ? range_.x2 : range_.y2;
    std::vector<double> ticks;
    if (x_axis && !tick_positions_.empty()) {
        for (double v : tick_positions_)
            if (v >= lo && v <= hi) ticks.push_back(v);
        step = 1.0;
        for (std::size_t i = 1; i < ticks.size(); ++i)
            step = std::min(step, std::fabs(ticks[i] - ticks[i - 1]));
        return ticks;
    }
    // Room for a number every 2.5 text heights up the y axis, or every 8 characters
    // along the x axis; fewer where the numbers would come closer than a fifth of their
    // width (or height) apart, such as long decimals, and more where a range too short for
    // its step would show fewer than two, so that the scale can be read.
    const double length = x_axis ? f.x2 - f.x1 : f.y2 - f.y1;
    const double room =
        length / std::max(x_axis ? 8.0 * char_width_units() : 2.5 * text_height_units(), 1e-9);
    auto ticks_for = [&](int most, double& step_of) {
        std::vector<double> t = nice_ticks(lo, hi, most, steps);
        step_of = t.size() > 1 ? t[1] - t[0] : 1.0;
        return t;
    };
    auto apart = [&](const std::vector<double>& t, double step_of) {
        double size = text_height_units();
        if (x_axis)
            for (double v : t) size = std::max(size, text_length_units(scale_number(v, step_of)));
        return t.size() < 2 || length * step_of / (hi - lo) >= 1.2 * size;
    };
    int most = std::clamp(static_cast<int>(room), 3, 10);
    ticks = ticks_for(most, step);
    while (!apart(ticks, step) && most > 1) ticks = ticks_for(--most, step);
    for (int more = most + 1; ticks.size() < 2 && more <= 10; ++more) {
        double more_step = 1.0;
        std::vector<double> denser = ticks_for(more, more_step);
        if (denser.size() >= 2 && apart(denser, more_step)) ticks = denser, step = more_step;
    }
    return ticks;
}

double Kit::x_number_offset() const {
    // A twentieth of the area below the frame, or what fit_margins planned.
    return fitted_number_offset_.value_or(0.05) * (units_.y2 - units_.y1);
}

void Kit::axis_scale(bool x_axis, Scale scale, Steps steps) {
    const Rect f = frame_graphics();
    double step = 1.0;
    const std::vector<double> ticks = scale_ticks(x_axis, step, steps);
    const bool given = x_axis && !tick_positions_.empty();
    const double numbered_step = given ? numbered_step_of(ticks, step) : step;
    if (x_axis) tick_positions_.clear();
    const double uw = units_.x2 - units_.x1, uh = units_.y2 - units_.y1;
    for (double v : ticks) {
        const std::string label = scale_number(v, step);
        if (x_axis) {
            const double gx = plot_to_graphics(v, range_.y1).x;
            const double gy = f.y1 - x_number_offset();
            if (scale == Scale::ticks_and_numbers) polyline({{gx, f.y1 - 0.01 * uh}, {gx, f.y1}});
            if (given && !is_multiple(v, numbered_step)) continue;
            put_text(gx, gy, label, 0.0, HAlign::centre, VAlign::middle, Units::graphics, {gx, gy});
        } else {
            const double gy = plot_to_graphics(range_.x1, v).y;
            if (scale == Scale::ticks_and_numbers) polyline({{f.x1 - 0.01 * uw, gy}, {f.x1, gy}});
            const double gx = f.x1 - kYNumbersGap * uw;
            put_text(gx, gy, label, 0.0, HAlign::right, VAlign::middle, Units::graphics, {gx, gy});
            widest_y_number_ = std::max(widest_y_number_, text_length_units(label));
        }
    }
}

double Kit::numbered_step_of(const std::vector<double>& ticks, double step) const {
    double widest = 0.0;
    for (double v : ticks) widest = std::max(widest, text_length_units(scale_number(v, step)));
    const double per_step =
        std::fabs(plot_to_graphics(step, range_.y1).x - plot_to_graphics(0.0, range_.y1).x);
    for (double times : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0})
        if (times * per_step >= widest + kNumbersGap * char_width_units()) return times * step;
    return 100.0 * step;
}

void Kit::fit_margins(TextSize numbers, TextSize titles) {
    const TextSize in_force = text_;
    const double uw = units_.x2 - units_.x1;
    // Fractions of the area. Across: a title stands on the area's bottom edge (a hundredth
    // above it) with its descenders, a quarter of a number's height above it the x numbers
    // begin; half a y number may stand above the frame's top. Along: the y title and the y
    // numbers left of the frame; half an x number may stand beyond the frame's right edge.
    text_ = titles;
    const double title_depth = 0.01 + (kArialDescent + kArialCapHeight) * titles.height;
    const double title_width = 2.0 * y_title_half_width() / uw + 0.01;
    text_ = numbers;
    const double half_number = 0.5 * kArialCapHeight * numbers.height;
    const double below_number = kArialDescent * numbers.height + half_number;
    const double gap = 0.25 * numbers.height;
    // The x numbers' middle below the frame: a twentieth of the area, or for numbers so
    // large that they would reach up to it, or to a y number at the frame's bottom corner,
    // their own height with the descenders.
    const double offset = std::max(0.05, 0.01 + (kArialDescent + kArialCapHeight) * numbers.height);
    for (int pass = 0; pass < 3; ++pass) {
        double step = 1.0;
        double widest_x = 0.0, widest_y = 0.0;
        for (double v : scale_ticks(true, step))
            widest_x = std::max(widest_x, text_length_units(scale_number(v, step)) / uw);
        for (double v : scale_ticks(false, step))
            widest_y = std::max(widest_y, text_length_units(scale_number(v, step)) / uw);
        const double bottom = title_depth + gap + below_number + offset;
        const double top = 1.0 - half_number - 0.02;
        const double left = title_width + 0.01 + widest_y + 0.015;
        const double right = 1.0 - 0.5 * widest_x - 0.02;
        plot_margins(left, bottom, right, top);
        fitted_number_offset_ = offset;
    }
    text_ = in_force;
}

void Kit::draw_data_set(const std::vector<double>& x, const std::vector<double>& y) {
    const std::size_t n = std::min(x.size(), y.size());
    auto present = [&](std::size_t i) { return !is_missing(x[i]) && !is_missing(y[i]); };
    const int saved_colour = colour_, saved_type = line_type_;
    colour_ = data_set_.line_colour;
    line_type_ = kSolid;
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (present(i) && present(i + 1)) line(x[i], y[i], x[i + 1], y[i + 1]);
    if (data_set_.marker_colour) {
        colour_ = *data_set_.marker_colour;
        for (std::size_t i = 0; i < n; ++i)
            if (present(i)) data_symbol(x[i], y[i], data_set_.symbol);
    }
    colour_ = saved_colour, line_type_ = saved_type;
}

void Kit::line(double x1, double y1, double x2, double y2) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return;
    const Point p0 = plot_to_graphics(x1, y1), q0 = plot_to_graphics(x2, y2);
    Point p = p0, q = q0;
    if (!clip(p, q, frame_graphics())) return;
    Polyline l;
    l.points = {graphics_to_surface(p.x, p.y), graphics_to_surface(q.x, q.y)};
    l.colour = pen();
    l.style = style();
    l.units = Units::data;
    // An end that was not cut keeps the data coordinates it was given.
    l.source = {p == p0 ? Point{x1, y1} : graphics_to_data(p.x, p.y),
                q == q0 ? Point{x2, y2} : graphics_to_data(q.x, q.y)};
    // A segment that is joined on to the previous one of the same pen continues it.
    if (!out_.items.empty()) {
        if (auto* last = std::get_if<Polyline>(&out_.items.back());
            last && last->units == Units::data && last->colour == l.colour &&
            last->style == l.style && last->source.back() == l.source.front()) {
            last->points.push_back(l.points.back());
            last->source.push_back(l.source.back());
            return;
        }
    }
    out_.items.push_back(std::move(l));
}

void Kit::polyline(const std::vector<Point>& points) {
    if (points.size() < 2) return;
    Polyline l;
    for (const auto& p : points) l.points.push_back(graphics_to_surface(p.x, p.y));
    l.colour = pen();
    l.style = style();
    l.units = Units::graphics;
    l.source = points;
    out_.items.push_back(std::move(l));
}

void Kit::symbol(double gx, double gy, int symbol) {
    Marker m;
    m.at = graphics_to_surface(gx, gy);
    m.shape = symbol == kSymbolDot ? MarkerShape::filled_circle : MarkerShape::plus;
    m.size = 0.5 * text_.height * (area_.y2 - area_.y1);
    m.colour = pen();
    m.units = Units::graphics;
    m.source = {gx, gy};
    out_.items.push_back(m);
}

void Kit::text(double gx, double gy, std::string_view text) {
    put_text(gx, gy, std::string(text), 0.0, HAlign::centre, VAlign::middle, Units::graphics,
             {gx, gy});
}

void Kit::frame_text(std::string_view text) {
    const Rect f = frame_graphics();
    const Point low = graphics_to_surface(f.x1, f.y1), high = graphics_to_surface(f.x2, f.y2);
    // A twentieth of the frame's width free on either side, clear of its lines whatever
    // the font that sets the text.
    const double free = 0.05 * (high.x - low.x);
    const double gx = (f.x1 + f.x2) / 2, gy = (f.y1 + f.y2) / 2;
    put_text(gx, gy, std::string(text), 0.0, HAlign::centre, VAlign::middle, Units::graphics,
             {gx, gy}, Rect{low.x + free, low.y, high.x - free, high.y});
}

namespace {
std::string integer_field(int value, int digits) {
    std::string s = std::to_string(value);
    if (digits > 0 && static_cast<int>(s.size()) > digits) return std::string(digits, '*');
    return s;
}
}  // namespace

double Kit::integer_text_width(int value, int digits) const {
    return text_length_units(integer_field(value, digits));
}

void Kit::integer_text(double gx, double gy, int value, int digits) {
    put_text(gx, gy, integer_field(value, digits), 0.0, HAlign::centre, VAlign::middle,
             Units::graphics, {gx, gy});
}

void Kit::data_symbol(double x, double y, int symbol) {
    if (!inside_frame(x, y)) return;
    const Point g = plot_to_graphics(x, y);
    this->symbol(g.x, g.y, symbol);
    auto& m = std::get<Marker>(out_.items.back());
    m.units = Units::data;
    m.source = {x, y};
}

void Kit::data_integer_text(double x, double y, int value, int digits) {
    if (!inside_frame(x, y)) return;
    const Point g = plot_to_graphics(x, y);
    put_text(g.x, g.y, integer_field(value, digits), 0.0, HAlign::centre, VAlign::middle,
             Units::data, {x, y});
}

}  // namespace kovra::picture
