/*
 * Builds a placeable Windows metafile from a picture. `windows_metafile` sizes the surface and
 * maps the picture onto it. `Metafile`'s constructor writes the window and background records, and
 * `draw` sends each primitive to an overloaded `put`. Each `put` first brings the pen, brush,
 * font, text colour and alignment up to date; these are cached, so a record is written only when a
 * value changes. Objects take slots in a table that `replace_object` reuses. `finish` must come
 * last, because the placeable and standard headers in front need the record total, the largest
 * record and the peak number of live objects.
 */
#include "wmf_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <tuple>
#include <variant>
#include <vector>

#include "text_encoding.h"
#include "text_layout.h"

namespace kovra::devices {

namespace {

using namespace picture;

// Record functions.
constexpr std::uint16_t meta_eof = 0x0000;
constexpr std::uint16_t meta_setbkmode = 0x0102;
constexpr std::uint16_t meta_settextalign = 0x012E;
constexpr std::uint16_t meta_selectobject = 0x012D;
constexpr std::uint16_t meta_deleteobject = 0x01F0;
constexpr std::uint16_t meta_settextcolor = 0x0209;
constexpr std::uint16_t meta_setwindoworg = 0x020B;
constexpr std::uint16_t meta_setwindowext = 0x020C;
constexpr std::uint16_t meta_createpenindirect = 0x02FA;
constexpr std::uint16_t meta_createfontindirect = 0x02FB;
constexpr std::uint16_t meta_createbrushindirect = 0x02FC;
constexpr std::uint16_t meta_polyline = 0x0325;
constexpr std::uint16_t meta_ellipse = 0x0418;
constexpr std::uint16_t meta_rectangle = 0x041B;
constexpr std::uint16_t meta_textout = 0x0521;

constexpr std::uint16_t transparent = 1;
constexpr std::uint16_t ps_solid = 0, ps_dash = 1, ps_null = 5;
constexpr std::uint16_t bs_solid = 0;
constexpr std::uint16_t ta_baseline = 24, ta_left = 0, ta_centre = 6, ta_right = 2;
constexpr std::uint8_t ansi_charset = 0;
constexpr std::uint8_t variable_pitch_swiss = 0x22;
constexpr std::uint16_t fw_normal = 400;

// Points per record, so that a record's point count stays a 16-bit number.
constexpr std::size_t max_points = 8000;

// Goes through int16 so that a negative value keeps its two's-complement pattern; for example −300
// becomes 0xFED4.
std::uint16_t word(int value) {
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
}

std::uint16_t coordinate(double value) {
    return word(static_cast<int>(std::lround(std::clamp(value, -32768.0, 32767.0))));
}

// Little-endian: the low byte is written first.
void put16(std::string& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(value >> 16));
}

// Red sits in the low byte, green in the next and blue in bits 16–23, leaving the top byte zero;
// pure red is 0x0000FF.
std::uint32_t colour_ref(const Colour& c) {
    return c.red | (static_cast<std::uint32_t>(c.green) << 8) |
           (static_cast<std::uint32_t>(c.blue) << 16);
}

// The 32-bit colour goes into two parameter words, low word first.
void add_colour(std::vector<std::uint16_t>& params, const Colour& c) {
    const std::uint32_t ref = colour_ref(c);
    params.push_back(static_cast<std::uint16_t>(ref & 0xFFFF));
    params.push_back(static_cast<std::uint16_t>(ref >> 16));
}

// Bytes packed two to a word, low byte first, the last word padded with a zero byte.
void add_bytes(std::vector<std::uint16_t>& params, const std::string& bytes) {
    // For example, "Arial\0" (6 bytes) packs into 3 words, and a 5-byte string also takes 3 words,
    // its last high byte being 0.
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const auto lo = static_cast<unsigned char>(bytes[i]);
        const auto hi = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        params.push_back(static_cast<std::uint16_t>(lo | (hi << 8)));
    }
}

// Compared as a whole, so that a line in the same style and colour selects no new pen.
struct Pen {
    std::uint16_t style = ps_solid;
    Colour colour;
    friend bool operator==(const Pen&, const Pen&) = default;
};

// Height and width are in logical units and the escapement is in tenths of a degree; equality
// decides whether a new font record is needed.
struct Font {
    int height = 0;
    int width = 0;
    int escapement = 0;
    friend bool operator==(const Font&, const Font&) = default;
};

class Metafile {
  public:
    // The window extent's parameters are written height first, the same reversed order that the
    // rectangle and ellipse records use below.
    Metafile(int width, int height) : width_(width), height_(height) {
        record(meta_setwindoworg, {0, 0});
        record(meta_setwindowext, {word(height), word(width)});
        record(meta_setbkmode, {transparent});
    }

    // An undrawable primitive returns before any pen, brush or font change, which is why a broken
    // picture writes the same bytes as an empty one.
    void draw(const Primitive& item, const SurfaceMap& map) {
        if (!is_drawable(item)) return;
        std::visit([&](const auto& p) { put(p, map); }, item);
    }

    // The end-of-file record is added first, so that it counts towards the total size and the
    // largest record.
    std::string finish() {
        record(meta_eof, {});
        std::string out;
        // Placeable header: key, handle, bounding box, units per inch, reserved, checksum.
        std::vector<std::uint16_t> placeable = {
            0xCDD7, 0x9AC6, 0, 0, 0, word(width_), word(height_), wmf_units_per_inch, 0, 0};
        // The checksum is the XOR of the ten placeable words before it.
        std::uint16_t checksum = 0;
        for (const auto w : placeable) {
            put16(out, w);
            checksum ^= w;
        }
        put16(out, checksum);
        // Metafile header: in a file, 9 words, version 3.0, size in words.
        put16(out, 1);
        put16(out, 9);
        put16(out, 0x0300);
        // `records_` only ever grows by whole words, through `put16`, so halving its byte length
        // gives its size in words exactly.
        put32(out, static_cast<std::uint32_t>(9 + records_.size() / 2));
        put16(out, static_cast<std::uint16_t>(most_objects_));
        put32(out, max_record_);
        put16(out, 0);
        out += records_;
        return out;
    }

  private:
    // A record's size in words is 3, for its 32-bit size and its function, plus one for each
    // parameter.
    void record(std::uint16_t function, const std::vector<std::uint16_t>& params) {
        const auto size = static_cast<std::uint32_t>(3 + params.size());
        put32(records_, size);
        put16(records_, function);
        for (const auto w : params) put16(records_, w);
        max_record_ = std::max(max_record_, size);
    }

    // Creates an object in the lowest free slot of the object table, selects it into the
    // device and deletes the object of the same kind that it replaces.
    void replace_object(std::optional<int>& current, std::uint16_t function,
                        const std::vector<std::uint16_t>& params) {
        record(function, params);
        // Creation comes before the old object is deleted, so both are briefly live. A first pen
        // takes slot 0 and a brush slot 1; a second pen then takes slot 2, raising the peak to 3,
        // and frees slot 0 for the next object.
        const auto free = std::find(slots_.begin(), slots_.end(), false);
        const int index = static_cast<int>(free - slots_.begin());
        if (free == slots_.end()) {
            slots_.push_back(true);
        } else {
            *free = true;
        }
        most_objects_ =
            std::max(most_objects_,
                     static_cast<std::size_t>(std::count(slots_.begin(), slots_.end(), true)));
        record(meta_selectobject, {word(index)});
        if (current) {
            record(meta_deleteobject, {word(*current)});
            slots_[static_cast<std::size_t>(*current)] = false;
        }
        current = index;
    }

    void pen(const Pen& wanted) {
        if (pen_ == wanted) return;
        pen_ = wanted;
        // The new pen's parameters are its style, then 1 and 0, then the two colour words from
        // `add_colour`.
        std::vector<std::uint16_t> params = {wanted.style, 1, 0};
        add_colour(params, wanted.colour);
        replace_object(pen_slot_, meta_createpenindirect, params);
    }

    void brush(const Colour& colour) {
        if (brush_ == colour) return;
        brush_ = colour;
        std::vector<std::uint16_t> params = {bs_solid};
        add_colour(params, colour);
        params.push_back(0);
        replace_object(brush_slot_, meta_createbrushindirect, params);
    }

    void font(const Font& wanted) {
        if (font_ == wanted) return;
        font_ = wanted;
        std::vector<std::uint16_t> params = {word(wanted.height),
                                             word(wanted.width),
                                             word(wanted.escapement),
                                             word(wanted.escapement),
                                             fw_normal,
                                             0,  // not italic, not underlined
                                             static_cast<std::uint16_t>(ansi_charset << 8),
                                             0,  // default output and clipping precision
                                             static_cast<std::uint16_t>(variable_pitch_swiss << 8)};
        add_bytes(params, std::string("Arial\0", 6));
        replace_object(font_slot_, meta_createfontindirect, params);
    }

    // Logical coordinates: y downwards from the top edge.
    std::uint16_t lx(double x) const { return coordinate(x); }
    // The device map has y up, while logical coordinates run downwards; with height 1000, y = 250
    // becomes 750.
    std::uint16_t ly(double y) const { return coordinate(height_ - y); }

    // A null pen leaves only the brush to paint, so the rectangle gets no outline.
    void put(const Fill& fill, const SurfaceMap& map) {
        pen({ps_null, fill.colour});
        brush(fill.colour);
        const DevicePoint a = map({fill.rect.x1, fill.rect.y1});
        const DevicePoint b = map({fill.rect.x2, fill.rect.y2});
        record(meta_rectangle, {ly(a.y), lx(b.x), ly(b.y), lx(a.x)});
    }

    void put(const Polyline& line, const SurfaceMap& map) {
        pen({line.style == LineStyle::dashed ? ps_dash : ps_solid, line.colour});
        // Chunks of at most 8000 points overlap by one point so the line stays joined. For 10000
        // points this gives [0, 8000) and then [7999, 10000), 2001 points; a line of fewer than
        // two points writes no polyline.
        for (std::size_t start = 0; start + 1 < line.points.size(); start += max_points - 1) {
            const std::size_t end = std::min(line.points.size(), start + max_points);
            std::vector<std::uint16_t> params = {word(static_cast<int>(end - start))};
            for (std::size_t i = start; i < end; ++i) {
                const DevicePoint p = map(line.points[i]);
                params.push_back(lx(p.x));
                params.push_back(ly(p.y));
            }
            record(meta_polyline, params);
        }
    }

    void put(const Marker& marker, const SurfaceMap& map) {
        pen({ps_solid, marker.colour});
        const DevicePoint c = map(marker.at);
        // The radius scales with the surface height only, as the text em does.
        const double r = marker.size * map.height / 2.0;
        if (marker.shape == MarkerShape::plus) {
            record(meta_polyline, {2, lx(c.x - r), ly(c.y), lx(c.x + r), ly(c.y)});
            record(meta_polyline, {2, lx(c.x), ly(c.y - r), lx(c.x), ly(c.y + r)});
        } else {
            // Shapes other than plus are drawn as an ellipse filled with a brush in the marker's
            // colour.
            brush(marker.colour);
            record(meta_ellipse, {ly(c.y - r), lx(c.x + r), ly(c.y + r), lx(c.x - r)});
        }
    }

    void put(const Text& text, const SurfaceMap& map) {
        const PlacedText placed = place_text(text, map);
        // A negative height gives the font's character height, which is the em `place_text`
        // computed. The escapement is the angle in tenths of a degree, so 450° gives 900.
        font({-static_cast<int>(std::lround(std::min(placed.em, 32767.0))),
              static_cast<int>(std::lround(std::min(text.char_width * map.width, 32767.0))),
              static_cast<int>(std::lround(std::fmod(text.angle, 360.0) * 10.0))});
        if (text_colour_ != text.colour) {
            text_colour_ = text.colour;
            std::vector<std::uint16_t> params;
            add_colour(params, text.colour);
            record(meta_settextcolor, params);
        }
        // The vertical alignment is already folded into `placed.baseline`, so the record always
        // uses baseline alignment and adds only the horizontal choice.
        const std::uint16_t align = ta_baseline | (text.h_align == HAlign::left     ? ta_left
                                                   : text.h_align == HAlign::centre ? ta_centre
                                                                                    : ta_right);
        if (text_align_ != align) {
            text_align_ = align;
            record(meta_settextalign, {align});
        }
        std::string bytes = to_windows1252(text.text);
        // Truncating to 32000 bytes keeps the count a positive 16-bit number.
        if (bytes.size() > 32000) bytes.resize(32000);
        std::vector<std::uint16_t> params = {word(static_cast<int>(bytes.size()))};
        add_bytes(params, bytes);
        params.push_back(ly(placed.baseline.y));
        params.push_back(lx(placed.baseline.x));
        record(meta_textout, params);
    }

    int width_;
    int height_;
    std::string records_;
    std::uint32_t max_record_ = 0;
    // True marks a slot that holds a live object.
    std::vector<bool> slots_;
    std::size_t most_objects_ = 0;
    // These caches start empty, so the first primitive always writes its pen, brush or font.
    std::optional<Pen> pen_;
    std::optional<Colour> brush_;
    std::optional<Font> font_;
    std::optional<int> pen_slot_, brush_slot_, font_slot_;
    std::optional<Colour> text_colour_;
    std::optional<std::uint16_t> text_align_;
};

}  // namespace

std::string windows_metafile(const Picture& picture, const PageOptions& page) {
    // The extent is rounded to whole units, and the map places the picture's lower left corner at
    // the window's origin, so the picture fills the whole window.
    const Extent extent = fit_extent(page.aspect, wmf_long_side);
    const int width = static_cast<int>(std::lround(extent.width));
    const int height = static_cast<int>(std::lround(extent.height));
    Metafile metafile(width, height);
    const SurfaceMap map{{0.0, 0.0}, static_cast<double>(width), static_cast<double>(height)};
    for (const auto& item : picture.items) metafile.draw(item, map);
    return metafile.finish();
}

}  // namespace kovra::devices
