/*
 * Writes the picture as DXF text, as group-code and value pairs on CR LF lines gathered in one
 * Drawing. dxf_drawing fits the page to 270 mm, then writes the sections in a fixed order: HEADER,
 * TABLES, an empty BLOCKS, ENTITIES and EOF. TABLES defines the DASHED line type, layer 0 and the
 * STANDARD style, which later entities name, so it must come before ENTITIES. Each primitive is
 * visited to its own put overload, and every colour is reduced to the nearest AutoCAD colour
 * index.
 */
#include "dxf_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <sstream>
#include <variant>

#include "number_text.h"
#include "text_encoding.h"
#include "text_layout.h"

namespace kovra::devices {

namespace {

using namespace picture;

// Used as the DASHED pattern {2, -1}, so one cycle is 3 mm, the total length that line_type
// writes.
constexpr double dash_length = 2.0;  // millimetres
constexpr double gap_length = 1.0;

// The RGB values of the AutoCAD colour indices 1..255 (index 7 shows black or white).
std::array<Colour, 256> autocad_palette() {
    // Index 0 stays black and is never chosen, because the search in autocad_colour_index starts
    // at 1.
    std::array<Colour, 256> palette{};
    auto grey = [](int v) {
        const auto c = static_cast<std::uint8_t>(v);
        return Colour{c, c, c};
    };
    palette[1] = {255, 0, 0};
    palette[2] = {255, 255, 0};
    palette[3] = {0, 255, 0};
    palette[4] = {0, 255, 255};
    palette[5] = {0, 0, 255};
    palette[6] = {255, 0, 255};
    palette[7] = grey(255);
    palette[8] = grey(128);
    palette[9] = grey(192);
    // 10..249: 24 hues 15 degrees apart, each in five shades, full and pale.
    constexpr std::array<double, 5> shade = {255, 189, 129, 104, 79};
    for (int i = 10; i < 250; ++i) {
        // Integer division gives ten indices per hue. For example, i = 30 gives 20 / 10 = 2, which
        // is a hue of 30 degrees.
        const double hue = (i - 10) / 10 * 15.0;
        auto channel = [&](double n) {
            // A fully saturated hue-to-RGB channel, where n = 5, 3 and 1 give red, green and blue.
            // At hue 0, red gets k = 5 and 1 - max(0, -1) = 1, while green gets k = 3 and 1 - 1 =
            // 0.
            const double k = std::fmod(n + hue / 60.0, 6.0);
            return 1.0 - std::max(0.0, std::min({k, 4.0 - k, 1.0}));
        };
        // (i % 10) / 2 picks the shade. For i = 174, the hue is 16 × 15 = 240 degrees and the
        // level is shade[2] = 129; the index is even, so the result is (0, 0, 129).
        const double level = shade[static_cast<std::size_t>((i % 10) / 2)];
        // Odd indices mix a third of the hue with two thirds of the level, which moves them
        // towards grey.
        const bool pale = i % 2 == 1;
        auto value = [&](double c) {
            return static_cast<std::uint8_t>(std::lround(level * (pale ? 2.0 / 3.0 + c / 3.0 : c)));
        };
        palette[static_cast<std::size_t>(i)] = {value(channel(5)), value(channel(3)),
                                                value(channel(1))};
    }
    // Indices 250 to 255 are the six greys, from dark to white.
    constexpr std::array<int, 6> greys = {51, 80, 105, 130, 190, 255};
    for (int i = 0; i < 6; ++i) palette[static_cast<std::size_t>(250 + i)] = grey(greys[i]);
    return palette;
}

// A text value: control characters replaced, the caret written as the format wants it,
// characters beyond Windows-1252 as \U+XXXX, and percent signs kept from forming the
// format's %% control codes.
std::string text_value(const std::string& utf8) {
    std::string out;
    for (const char32_t c : decode_utf8(utf8)) {
        // Control characters, DEL and U+FFFD would break the line-based format or carry nothing,
        // so each becomes the replacement character.
        if (c < 0x20 || c == 0x7F || c == 0xFFFD) {
            out.push_back(replacement_character);
        } else if (c == '^') {
            out += "^ ";
        } else if (const auto byte = windows1252_byte(c)) {
            out.push_back(static_cast<char>(*byte));
        } else if (c <= 0xFFFF) {
            // Only characters up to U+FFFF reach here, so four hex digits are always enough;
            // anything above is replaced instead.
            static constexpr char hex[] = "0123456789ABCDEF";
            out += "\\U+";
            for (int shift = 12; shift >= 0; shift -= 4) out.push_back(hex[(c >> shift) & 0xF]);
        } else {
            out.push_back(replacement_character);
        }
    }
    // Percent signs are tripled only when the text holds "%%". For example, "50%%" becomes
    // "50%%%%%%", while a lone "50%" is kept as it is.
    if (out.find("%%") != std::string::npos) {
        std::string escaped;
        for (const char ch : out) escaped += ch == '%' ? "%%%" : std::string(1, ch);
        out = escaped;
    }
    return out;
}

class Drawing {
  public:
    // The classic locale keeps a '.' as the decimal point whatever the global locale is.
    explicit Drawing(const SurfaceMap& map) : map_(map) { out_.imbue(std::locale::classic()); }

    void group(int code, const std::string& value) {
        // The code is right-aligned in three columns, so 0 gives "  0", 62 gives " 62" and 100 or
        // more is written unpadded.
        out_ << (code < 10 ? "  " : code < 100 ? " " : "") << code << "\r\n" << value << "\r\n";
    }
    void group(int code, double value) { group(code, number_text(value, 4)); }
    void group(int code, int value) { group(code, std::to_string(value)); }
    // The x, y and z values go to code, code + 10 and code + 20. For example, 10 gives 10, 20 and
    // 30, and 11 gives 11, 21 and 31.
    void point(int code, const DevicePoint& p) {
        group(code, p.x);
        group(code + 10, p.y);
        group(code + 20, 0.0);
    }

    void draw(const Primitive& item) {
        // Items that is_drawable rejects write nothing at all.
        if (!is_drawable(item)) return;
        std::visit([this](const auto& p) { put(p); }, item);
    }

    std::string text() const { return out_.str(); }

  private:
    // Every entity lies on layer 0. Group 6 is written only for dashed lines; otherwise the
    // layer's CONTINUOUS line type applies.
    void start(const char* entity, const Colour& colour, bool dashed = false) {
        group(0, entity);
        group(8, "0");
        if (dashed) group(6, "DASHED");
        group(62, autocad_colour_index(colour));
    }

    void line(const DevicePoint& a, const DevicePoint& b, const Colour& colour, bool dashed) {
        start("LINE", colour, dashed);
        point(10, a);
        point(11, b);
    }

    void vertex(const DevicePoint& p, double bulge = 0.0) {
        group(0, "VERTEX");
        group(8, "0");
        point(10, p);
        // A bulge of 1 makes the segment up to the next vertex a half circle.
        if (bulge != 0.0) group(42, bulge);
    }

    void sequence_end() {
        group(0, "SEQEND");
        group(8, "0");
    }

    void put(const Fill&) {}

    void put(const Polyline& polyline) {
        const bool dashed = polyline.style == LineStyle::dashed;
        // A two-point polyline becomes a single LINE. Longer ones become a POLYLINE header (66 =
        // 1, vertices follow), their VERTEX entities and a closing SEQEND.
        if (polyline.points.size() == 2) {
            line(map_(polyline.points[0]), map_(polyline.points[1]), polyline.colour, dashed);
            return;
        }
        start("POLYLINE", polyline.colour, dashed);
        group(66, 1);
        point(10, {0.0, 0.0});
        group(70, dashed ? 128 : 0);  // the dash pattern runs on across the vertices
        for (const auto& p : polyline.points) vertex(map_(p));
        sequence_end();
    }

    void put(const Marker& marker) {
        const DevicePoint c = map_(marker.at);
        // The marker size is a fraction of the surface height, so r is half of it in millimetres.
        const double r = marker.size * map_.height / 2.0;
        if (marker.shape == MarkerShape::plus) {
            line({c.x - r, c.y}, {c.x + r, c.y}, marker.colour, false);
            line({c.x, c.y - r}, {c.x, c.y + r}, marker.colour, false);
            return;
        }
        // A donut without hole: a closed polyline of two half circles around the centre,
        // r / 2 from it, as wide as r.
        start("POLYLINE", marker.colour);
        group(66, 1);
        point(10, {0.0, 0.0});
        group(70, 1);
        group(40, r);
        group(41, r);
        vertex({c.x - r / 2.0, c.y}, 1.0);
        vertex({c.x + r / 2.0, c.y}, 1.0);
        sequence_end();
    }

    void put(const Text& text) {
        const PlacedText placed = place_text(text, map_);
        const DevicePoint anchor = map_(text.at);
        // Where the baseline starts, as a reader that ignores the alignment places it.
        const double advance =
            picture::advance_em(text.text) / arial_mean_advance * text.char_width * map_.width;
        const double before = advance_before_anchor(text.h_align) * advance;
        // The baseline is stepped back along the text direction by the part of the length before
        // the anchor. Point 10 then suits readers that ignore alignment, while point 11 carries
        // the anchor for readers that use groups 72 and 73.
        const DevicePoint first{placed.baseline.x - before * placed.along.x,
                                placed.baseline.y - before * placed.along.y};
        start("TEXT", text.colour);
        point(10, first);
        // The height is the capital height, arial_cap_height of the em, rather than the em itself.
        group(40, arial_cap_height * placed.em);
        group(1, text_value(text.text));
        // Group 50 is written only for turned text; a reader takes 0 when it is absent.
        if (text.angle != 0.0) group(50, text.angle);
        group(41, placed.stretch);
        group(7, "STANDARD");
        // Horizontal alignment is 0 for left, 1 for centre and 2 for right; group 73 uses 1, 2 and
        // 3 for bottom, middle and top.
        group(72, text.h_align == HAlign::left ? 0 : text.h_align == HAlign::centre ? 1 : 2);
        point(11, anchor);
        group(73, text.v_align == VAlign::bottom ? 1 : text.v_align == VAlign::middle ? 2 : 3);
    }

    SurfaceMap map_;
    std::ostringstream out_;
};

// A section of the file: what `body` writes between its name and its end.
template <class Body>
void section(Drawing& d, const char* name, Body body) {
    d.group(0, "SECTION");
    d.group(2, name);
    body();
    d.group(0, "ENDSEC");
}

// A table of the TABLES section: its name, its number of entries and the entries.
template <class Entries>
void table(Drawing& d, const char* name, int count, Entries entries) {
    d.group(0, "TABLE");
    d.group(2, name);
    d.group(70, count);
    entries();
    d.group(0, "ENDTAB");
}

// The start of one entry of a table, with no flags set.
void table_entry(Drawing& d, const char* type, const char* name) {
    d.group(0, type);
    d.group(2, name);
    d.group(70, 0);
}

// A line type: its pattern of dash lengths (positive) and gap lengths (negative).
void line_type(Drawing& d, const char* name, const char* description,
               std::initializer_list<double> pattern) {
    table_entry(d, "LTYPE", name);
    d.group(3, description);
    d.group(72, 65);  // 'A': aligned
    d.group(73, static_cast<int>(pattern.size()));
    // The pattern length is the sum of the absolute element lengths: {2, -1} gives 3, and the
    // empty CONTINUOUS pattern gives 0.
    double length = 0.0;
    for (const double element : pattern) length += std::abs(element);
    d.group(40, length);
    for (const double element : pattern) d.group(49, element);
}

void header(Drawing& d, const Extent& extent) {
    section(d, "HEADER", [&] {
        d.group(9, "$ACADVER");
        // AC1009 marks release 12, and ANSI_1252 matches the bytes that text_value writes.
        d.group(1, "AC1009");
        d.group(9, "$DWGCODEPAGE");
        d.group(3, "ANSI_1252");
        d.group(9, "$INSBASE");
        d.point(10, {0.0, 0.0});
        d.group(9, "$EXTMIN");
        d.point(10, {0.0, 0.0});
        d.group(9, "$EXTMAX");
        d.point(10, {extent.width, extent.height});
        d.group(9, "$LIMMIN");
        d.group(10, 0.0);
        d.group(20, 0.0);
        d.group(9, "$LIMMAX");
        d.group(10, extent.width);
        d.group(20, extent.height);
        d.group(9, "$LTSCALE");
        d.group(40, 1.0);
    });
}

void tables(Drawing& d) {
    section(d, "TABLES", [&] {
        table(d, "LTYPE", 2, [&] {
            line_type(d, "CONTINUOUS", "Solid line", {});
            line_type(d, "DASHED", "Dashed __ __ __ __", {dash_length, -gap_length});
        });
        table(d, "LAYER", 1, [&] {
            table_entry(d, "LAYER", "0");
            // Layer 0 has colour 7 and a solid line type, the defaults that entities without group
            // 6 inherit.
            d.group(62, 7);
            d.group(6, "CONTINUOUS");
        });
        table(d, "STYLE", 1, [&] {
            table_entry(d, "STYLE", "STANDARD");
            // A fixed height of 0 leaves each TEXT entity's own group 40 height in force.
            d.group(40, 0.0);
            d.group(41, 1.0);
            d.group(50, 0.0);
            d.group(71, 0);
            d.group(42, 2.5);
            d.group(3, "txt");
            d.group(4, "");
        });
    });
}

}  // namespace

int autocad_colour_index(const Colour& colour) {
    // Black and white are caught before the search, which skips index 7; a near-white such as
    // (250, 250, 250) therefore maps to a palette entry, not to 7.
    if (colour == Colour{0, 0, 0} || colour == Colour{255, 255, 255}) return 7;
    static const std::array<Colour, 256> palette = autocad_palette();
    int best = 1;
    long best_distance = -1;
    for (int i = 1; i < 256; ++i) {
        if (i == 7) continue;
        const Colour& c = palette[static_cast<std::size_t>(i)];
        const long dr = c.red - colour.red, dg = c.green - colour.green, db = c.blue - colour.blue;
        const long distance = dr * dr + dg * dg + db * db;
        // The comparison is strict, so on a tie the lower index wins.
        if (best_distance < 0 || distance < best_distance) best = i, best_distance = distance;
    }
    return best;
}

std::string dxf_drawing(const Picture& picture, const PageOptions& page) {
    // fit_extent throws for a shape out of range. A shape of 1.49 gives 270 × 181.2 mm.
    const Extent extent = fit_extent(page.aspect, dxf_long_side);
    Drawing d(SurfaceMap{{0.0, 0.0}, extent.width, extent.height});
    header(d, extent);
    tables(d);
    // The BLOCKS section is written even though it is empty.
    section(d, "BLOCKS", [] {});
    section(d, "ENTITIES", [&] {
        for (const auto& item : picture.items) d.draw(item);
    });
    d.group(0, "EOF");
    return d.text();
}

}  // namespace kovra::devices
