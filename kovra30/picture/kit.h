// The drawing kit: a small state machine in the words of a presentation-graphics kit
// (graphics areas, user units, data ranges, plot margins, colours by palette number,
// line types, markers, text sizes, plot frame, axis titles and scales) that records
// everything it draws into a Picture. No Qt here: devices replay the picture.
//
// Coordinates:
// - the graphics area is a rectangle of the drawing surface in fractions 0..1, y up;
// - user (graphics) units span the current area, 0..100 in both directions by default;
// - data units are the data ranges of the plot, mapped onto the plot frame, which lies
//   inside the area at the plot margins (0.15, 0.15, 0.95, 0.85 of the area by default).
// Units, data ranges and margins are kept when the area changes, so a grid of panels can
// share one set of ranges; each is always relative to the current area.
//
// Lines, data sets, markers and labels given in data units are clipped to the frame, so
// that nothing of the data reaches outside it. A text never reaches outside its area: one
// too long for the room around its anchor is set smaller (measured with the widths of
// text_metrics.h, as the devices draw it).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "picture/picture.h"

namespace kovra::picture {

// Palette numbers of the colour names.
inline constexpr int kWhite = 0;
inline constexpr int kRed = 31;
inline constexpr int kYellow = 63;
inline constexpr int kGreen = 95;
inline constexpr int kCyan = 127;
inline constexpr int kBlue = 159;
inline constexpr int kMagenta = 191;
inline constexpr int kBlack = 223;

// The colour of a palette number 0..255: the named colours exactly, hues between them in
// between (31 red .. 191 magenta), white to red below, magenta to black above, greys up
// to 255. Numbers outside 0..255 are black.
Colour palette_colour(int number);

// The palette number of a colour name ("Black", "White", "Red", "Yellow", "Green",
// "Cyan", "Blue", "Magenta", in any letter case), or nothing.
std::optional<int> palette_number(std::string_view name);

// The text sizes of the plots: character width and height as fractions of the current
// graphics area.
struct TextSize {
    double width = 0.013333;
    double height = 0.04;
};

// Line types.
inline constexpr int kSolid = 0;
inline constexpr int kDashed = 1;

// Marker symbols.
inline constexpr int kSymbolPlus = 1;
inline constexpr int kSymbolDot = 14;

// An axis scale with tick marks and numbers, or numbers only.
enum class Scale { ticks_and_numbers, numbers };

// How a data set is drawn: a solid line in a palette colour joining its points, and a
// marker at every point when a marker colour is given.
struct DataSetStyle {
    int line_colour = kBlack;
    std::optional<int> marker_colour;
    int symbol = kSymbolPlus;
};

// The steps of a scale: any nice step, or whole numbers only, as on an axis of years.
enum class Steps { any, whole };

// Tick values of a nice scale (steps of 1, 2, 2.5 or 5 times a power of ten; with whole
// steps, 1 at least and never 2.5) inside lo..hi, at most about `max_ticks` of them; empty
// for an unusable range.
std::vector<double> nice_ticks(double lo, double hi, int max_ticks, Steps steps = Steps::any);

// The text of a scale number, with as many decimals as the step between ticks needs.
std::string scale_number(double value, double step);

class Kit {
  public:
    explicit Kit(Picture& out);

    // Areas, units and ranges.
    void area(double x1, double y1, double x2, double y2);  // an invalid range means 0..1
    void units(double x1, double y1, double x2, double y2);
    void clear_area();
    void data_area(double xmin, double ymin, double xmax, double ymax);
    void plot_margins(double left, double bottom, double right, double top);
    Rect current_area() const { return area_; }

    // Attributes.
    void text_font(double width, double height);
    void text_font(TextSize size) { text_font(size.width, size.height); }
    TextSize text_size() const { return text_; }
    void colour(std::string_view name);  // an unknown name leaves the colour as it is
    void colour_number(int palette);
    void line_type(int type);  // kSolid or kDashed

    // Frame, titles and scales of a plot. The frame is drawn at the plot margins; where
    // the numbers of the y scale (at the text size in force, for the data ranges set) and
    // a y title left of them would not fit in the left margin, it is widened first, unless
    // fit_margins planned the margins. The y title stands left of the y numbers (where
    // fit_margins planned room for numbers that are not drawn, where they would leave it),
    // and a plot title drawn after it keeps clear of it.
    void plot_frame();
    void plot_title(std::string_view text);
    void x_axis_title(std::string_view text);
    void y_axis_title(std::string_view text);
    void x_axis_scale(Scale scale, Steps steps = Steps::any);
    void y_axis_scale(Scale scale);
    // Tick values for the next x-axis scale in place of nice ones. Each gets its tick; where
    // their numbers would run into each other, only every 2nd, 5th, 10th, ... value (by the
    // least distance between them) is numbered.
    void tick_positions(std::vector<double> values);
    // Sets the plot margins so that the numbers of both scales, written at `numbers`, and
    // the two axis titles, at `titles`, fit inside the current area around the frame
    // without touching each other or the frame; for plots in small areas whose texts are
    // large beside them. The data ranges must be set; the text size in force is kept.
    void fit_margins(TextSize numbers, TextSize titles);

    // Data sets, in data units: consecutive points are joined, and a point whose x or y
    // is the missing value breaks the line on both of its sides (it is no point).
    void data_set_style(const DataSetStyle& style) { data_set_ = style; }
    void draw_data_set(const std::vector<double>& x, const std::vector<double>& y);

    // Primitives.
    void line(double x1, double y1, double x2, double y2);   // data units, clipped
    void polyline(const std::vector<Point>& points);         // graphics units
    void symbol(double gx, double gy, int symbol);           // graphics units
    void text(double gx, double gy, std::string_view text);  // graphics units, centred
    // A text centred in the frame, set smaller where the frame is too narrow for it.
    void frame_text(std::string_view text);
    void integer_text(double gx, double gy, int value, int digits);
    // A marker or an integer label at a point given in data units; skipped when the point
    // lies outside the frame.
    void data_symbol(double x, double y, int symbol);
    void data_integer_text(double x, double y, int value, int digits);

    // How wide integer_text writes `value` in `digits`, in user units along x at the text
    // size in force, before any shrinking to fit its area; and a mean character's width.
    double integer_text_width(int value, int digits) const;
    double char_width() const { return char_width_units(); }

    // Conversions.
    Point plot_to_graphics(double x, double y) const;
    Point graphics_to_surface(double gx, double gy) const;

    // The frame in graphics units.
    Rect frame_graphics() const;

  private:
    Point graphics_to_data(double gx, double gy) const;
    // A text inside `room` (surface coordinates; the area when none is given).
    void put_text(double gx, double gy, std::string text, double angle, HAlign h, VAlign v,
                  Units units, Point source, const std::optional<Rect>& room = std::nullopt);
    // Widens the left margin where the numbers of a y scale at the text size in force, with
    // a y title left of them, would not fit between the area's left edge and the frame.
    void make_room_for_y_scale();
    void axis_scale(bool x_axis, Scale scale, Steps steps);
    // The values of a scale with the frame, ranges and text size in force, and the step
    // between them.
    std::vector<double> scale_ticks(bool x_axis, double& step, Steps steps = Steps::any) const;
    // The step between the numbered values of an x scale at given positions `ticks` whose
    // least distance is `step`: `step` itself while their numbers stand apart, else 2, 5,
    // 10, ... times it.
    double numbered_step_of(const std::vector<double>& ticks, double step) const;
    double x_number_offset() const;    // from the frame's bottom down to the x numbers' middle
    double text_height_units() const;  // the text height in user units along y
    double char_width_units() const;   // the mean character width in user units along x
    double text_length_units(std::string_view text) const;  // along x, at the size in force
    double y_title_half_width() const;  // half the room a y-axis title takes across x
    Colour pen() const { return palette_colour(colour_); }
    LineStyle style() const { return line_type_ == kDashed ? LineStyle::dashed : LineStyle::solid; }
    bool inside_frame(double x, double y) const;

    Picture& out_;
    Rect area_{0.0, 0.0, 1.0, 1.0};
    Rect units_{0.0, 0.0, 100.0, 100.0};
    Rect range_{0.0, 0.0, 1.0, 1.0};
    Rect margins_{0.15, 0.15, 0.95, 0.85};
    TextSize text_;
    int colour_ = kBlack;
    int line_type_ = kSolid;
    DataSetStyle data_set_;
    std::vector<double> tick_positions_;
    double widest_y_number_ = 0.0;  // user units of the widest number of the last y scale
    std::optional<double> fitted_number_offset_;  // share of the area, set by fit_margins
    std::optional<Rect> y_title_box_;             // the y title of the frame, on the surface
};

}  // namespace kovra::picture
