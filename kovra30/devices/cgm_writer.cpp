#include "cgm_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "text_encoding.h"
#include "text_layout.h"

namespace kovra::devices {

namespace {

using namespace picture;

// Element classes.
constexpr int delimiter = 0, metafile_descriptor = 1, picture_descriptor = 2, control = 3,
              primitive = 4, attribute = 5;

// The parameters of one element, big-endian, in the default precisions: 16-bit integers,
// indices, enumerations and VDC; reals fixed-point 16.16; direct colours 8 bits a component.
class Params {
  public:
    Params& integer(int value) {
        const auto word = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
        bytes_.push_back(static_cast<char>(word >> 8));
        bytes_.push_back(static_cast<char>(word & 0xFF));
        return *this;
    }
    Params& vdc(double value) {
        return integer(static_cast<int>(std::lround(std::clamp(value, -32768.0, 32767.0))));
    }
    Params& point(const DevicePoint& p) { return vdc(p.x).vdc(p.y); }
    Params& fixed_real(double value) {
        const double whole = std::floor(value);
        integer(static_cast<int>(whole));
        const auto fraction =
            static_cast<std::uint16_t>(std::min(65535.0, std::round((value - whole) * 65536.0)));
        bytes_.push_back(static_cast<char>(fraction >> 8));
        bytes_.push_back(static_cast<char>(fraction & 0xFF));
        return *this;
    }
    Params& floating_real(float value) {
        const auto bits = std::bit_cast<std::uint32_t>(value);
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes_.push_back(static_cast<char>((bits >> shift) & 0xFF));
        }
        return *this;
    }
    Params& colour(const Colour& c) {
        bytes_.push_back(static_cast<char>(c.red));
        bytes_.push_back(static_cast<char>(c.green));
        bytes_.push_back(static_cast<char>(c.blue));
        return *this;
    }
    // A string: one length byte, or for 255 bytes and more the byte 255 followed by
    // partitions of at most 32767 bytes, each after a word with its length and a
    // continuation flag.
    Params& string(const std::string& text) {
        if (text.size() < 255) {
            bytes_.push_back(static_cast<char>(text.size()));
            bytes_ += text;
            return *this;
        }
        bytes_.push_back(static_cast<char>(255));
        std::size_t start = 0;
        do {
            const std::size_t length = std::min<std::size_t>(32767, text.size() - start);
            const bool more = start + length < text.size();
            const auto word = static_cast<std::uint16_t>((more ? 0x8000 : 0) | length);
            bytes_.push_back(static_cast<char>(word >> 8));
            bytes_.push_back(static_cast<char>(word & 0xFF));
            bytes_ += text.substr(start, length);
            start += length;
        } while (start < text.size());
        return *this;
    }

    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_;
};

class Metafile {
  public:
    // An element: its header word (class, id, length, or 31 for the long form followed by
    // partitions of at most 32766 bytes), its parameters, and a pad byte to an even length.
    void element(int element_class, int id, const Params& params = {}) {
        const std::string& p = params.bytes();
        const auto head = static_cast<std::uint16_t>((element_class << 12) | (id << 5));
        if (p.size() <= 30) {
            word(static_cast<std::uint16_t>(head | p.size()));
            out_ += p;
        } else {
            word(static_cast<std::uint16_t>(head | 31));
            std::size_t start = 0;
            do {
                const std::size_t length = std::min<std::size_t>(32766, p.size() - start);
                const bool more = start + length < p.size();
                word(static_cast<std::uint16_t>((more ? 0x8000 : 0) | length));
                out_ += p.substr(start, length);
                start += length;
            } while (start < p.size());
        }
        if (out_.size() % 2 != 0) out_.push_back('\0');
    }

    const std::string& bytes() const { return out_; }

  private:
    void word(std::uint16_t w) {
        out_.push_back(static_cast<char>(w >> 8));
        out_.push_back(static_cast<char>(w & 0xFF));
    }

    std::string out_;
};

// The character sets of the texts, by their index in the character set list: ASCII with
// the upper half of Latin-1 as its alternate, and UTF-8 for texts with characters beyond.
constexpr int latin1_set = 1, utf8_set = 3;

// Printable characters in UTF-8; control characters and malformed UTF-8 become '?'.
std::string to_utf8(std::string_view text) {
    std::string out;
    for (const char32_t c : decode_utf8(text)) {
        if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xFFFD) {
            out.push_back(replacement_character);
        } else if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// The attribute elements, each written only when its value changes.
class PictureWriter {
  public:
    PictureWriter(Metafile& cgm, const SurfaceMap& map) : cgm_(cgm), map_(map) {}

    void draw(const Primitive& item) {
        if (!is_drawable(item)) return;
        std::visit([this](const auto& p) { put(p); }, item);
    }

  private:
    template <typename T>
    bool changed(std::optional<T>& state, const T& value) {
        if (state == value) return false;
        state = value;
        return true;
    }

    void line(const Colour& colour, bool dashed) {
        if (changed(line_type_, dashed ? 2 : 1)) {
            cgm_.element(attribute, 2, Params().integer(*line_type_));
        }
        if (changed(line_colour_, colour)) cgm_.element(attribute, 4, Params().colour(colour));
    }

    void solid_fill(const Colour& colour) {
        if (changed(interior_solid_, true)) {
            cgm_.element(attribute, 22, Params().integer(1));  // interior style solid
            cgm_.element(attribute, 30, Params().integer(0));  // edge visibility off
        }
        if (changed(fill_colour_, colour)) cgm_.element(attribute, 23, Params().colour(colour));
    }

    void put(const Fill& fill) {
        solid_fill(fill.colour);
        cgm_.element(primitive, 11,
                     Params()
                         .point(map_({fill.rect.x1, fill.rect.y1}))
                         .point(map_({fill.rect.x2, fill.rect.y2})));
    }

    void put(const Polyline& polyline) {
        line(polyline.colour, polyline.style == LineStyle::dashed);
        Params points;
        for (const auto& p : polyline.points) points.point(map_(p));
        cgm_.element(primitive, 1, points);
    }

    void put(const Marker& marker) {
        const DevicePoint c = map_(marker.at);
        const double r = marker.size * map_.height / 2.0;
        if (marker.shape == MarkerShape::plus) {
            line(marker.colour, false);
            cgm_.element(primitive, 1, Params().point({c.x - r, c.y}).point({c.x + r, c.y}));
            cgm_.element(primitive, 1, Params().point({c.x, c.y - r}).point({c.x, c.y + r}));
            return;
        }
        solid_fill(marker.colour);
        cgm_.element(primitive, 12, Params().point(c).vdc(std::max(1.0, r)));
    }

    void put(const Text& text) {
        const PlacedText placed = place_text(text, map_);
        if (changed(text_colour_, text.colour)) {
            cgm_.element(attribute, 14, Params().colour(text.colour));
        }
        const int height = std::max(
            1, static_cast<int>(std::lround(std::min(arial_cap_height * placed.em, 32767.0))));
        if (changed(character_height_, height)) {
            cgm_.element(attribute, 15, Params().integer(height));
        }
        const double expansion =
            std::round(std::clamp(placed.stretch, 0.01, 100.0) * 65536.0) / 65536.0;
        if (changed(expansion_, expansion)) {
            cgm_.element(attribute, 12, Params().fixed_real(expansion));
        }
        // Up and base vectors of equal length, so the glyphs keep their proportions.
        const DevicePoint up{std::round(1000.0 * placed.up.x), std::round(1000.0 * placed.up.y)};
        const DevicePoint base{std::round(1000.0 * placed.along.x),
                               std::round(1000.0 * placed.along.y)};
        if (changed(orientation_, std::array<double, 4>{up.x, up.y, base.x, base.y})) {
            cgm_.element(attribute, 16, Params().point(up).point(base));
        }
        const int horizontal = text.h_align == HAlign::left     ? 1
                               : text.h_align == HAlign::centre ? 2
                                                                : 3;
        const int vertical = text.v_align == VAlign::bottom   ? 5
                             : text.v_align == VAlign::middle ? 3
                                                              : 2;  // bottom, half, cap
        if (changed(alignment_, std::array<int, 2>{horizontal, vertical})) {
            cgm_.element(
                attribute, 18,
                Params().integer(horizontal).integer(vertical).fixed_real(0).fixed_real(0));
        }
        // Latin-1 where the text holds nothing else, else UTF-8.
        std::string bytes = to_latin1(text.text);
        int character_set = latin1_set;
        for (const char32_t c : decode_utf8(text.text)) {
            if (c > 0xFF && c != 0xFFFD) {
                bytes = to_utf8(text.text), character_set = utf8_set;
                break;
            }
        }
        if (changed(character_set_, character_set)) {
            cgm_.element(attribute, 19, Params().integer(character_set));
        }
        if (bytes.size() > 32000) bytes.resize(32000);
        cgm_.element(primitive, 4, Params().point(map_(text.at)).integer(1).string(bytes));
    }

    Metafile& cgm_;
    SurfaceMap map_;
    std::optional<int> line_type_;
    std::optional<Colour> line_colour_;
    std::optional<bool> interior_solid_;
    std::optional<Colour> fill_colour_;
    std::optional<Colour> text_colour_;
    std::optional<int> character_height_;
    std::optional<double> expansion_;
    std::optional<std::array<double, 4>> orientation_;
    std::optional<std::array<int, 2>> alignment_;
    std::optional<int> character_set_ = latin1_set;
};

}  // namespace

std::string cg_metafile(const Picture& picture, const PageOptions& page) {
    const Extent extent = fit_extent(page.aspect, cgm_long_side);
    const double width = std::round(extent.width), height = std::round(extent.height);
    const std::string title = page.title.empty() ? std::string("kovra30 plot") : page.title;

    Metafile cgm;
    cgm.element(delimiter, 1, Params().string(to_latin1(title)));  // BEGIN METAFILE
    cgm.element(metafile_descriptor, 1, Params().integer(1));      // version 1
    cgm.element(metafile_descriptor, 2, Params().string("kovra30 plot"));
    cgm.element(metafile_descriptor, 3, Params().integer(0));  // VDC type integer
    // The default precisions, stated: 16-bit integers and indices, fixed-point reals of
    // 16 + 16 bits, colour components of 8 bits from 0 to 255.
    cgm.element(metafile_descriptor, 4, Params().integer(16));
    cgm.element(metafile_descriptor, 5, Params().integer(1).integer(16).integer(16));
    cgm.element(metafile_descriptor, 6, Params().integer(16));
    cgm.element(metafile_descriptor, 7, Params().integer(8));
    cgm.element(metafile_descriptor, 10, Params().colour({0, 0, 0}).colour({255, 255, 255}));
    cgm.element(metafile_descriptor, 11,
                Params().integer(1).integer(-1).integer(0));             // drawing set
    cgm.element(metafile_descriptor, 13, Params().string("Helvetica"));  // font list
    // Character sets: ASCII (94-character set "B"), the upper half of Latin-1
    // (96-character set "A") and UTF-8 (complete code "%/I", as WebCGM names it), announced
    // as basic 8-bit coding: texts choose their set by the character set index.
    cgm.element(metafile_descriptor, 14,
                Params().integer(0).string("B").integer(1).string("A").integer(4).string("%/I"));
    cgm.element(metafile_descriptor, 15, Params().integer(1));

    cgm.element(delimiter, 3, Params().string("plot"));  // BEGIN PICTURE
    cgm.element(picture_descriptor, 1,
                Params().integer(1).floating_real(static_cast<float>(cgm_millimetres_per_unit)));
    cgm.element(picture_descriptor, 2, Params().integer(1));  // direct colour
    cgm.element(picture_descriptor, 6, Params().point({0.0, 0.0}).point({width, height}));
    cgm.element(picture_descriptor, 7, Params().colour({255, 255, 255}));
    cgm.element(delimiter, 4);                                 // BEGIN PICTURE BODY
    cgm.element(control, 1, Params().integer(16));             // VDC integer precision
    cgm.element(attribute, 19, Params().integer(latin1_set));  // character set: ASCII
    cgm.element(attribute, 20, Params().integer(2));           // alternate: Latin-1
    cgm.element(attribute, 10, Params().integer(1));           // font: Helvetica
    cgm.element(attribute, 11, Params().integer(2));           // text precision: stroke
    cgm.element(attribute, 3, Params().fixed_real(1.0));       // nominal line width

    PictureWriter writer(cgm, SurfaceMap{{0.0, 0.0}, width, height});
    for (const auto& item : picture.items) writer.draw(item);

    cgm.element(delimiter, 5);  // END PICTURE
    cgm.element(delimiter, 2);  // END METAFILE
    return cgm.bytes();
}

}  // namespace kovra::devices
