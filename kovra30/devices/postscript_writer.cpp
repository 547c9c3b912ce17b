/*
 * Writes a one-page PostScript Level 2 document of a picture with DSC comments. TextFonts first
 * scans every text for characters beyond Latin-1 and gives each a font number and a free code; its
 * setup goes into the document's setup section, and its operand encodes each text for the prolog's
 * T procedure. place_on_paper chooses the orientation and a centred, fitted rectangle;
 * postscript_document writes the header comments, the prolog and the setup, moves the origin onto
 * that rectangle and clips to it. PageWriter then emits each drawable item, skipping colour and
 * dash operators that repeat the current state.
 */
#include "postscript_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <locale>
#include <map>
#include <optional>
#include <sstream>
#include <variant>
#include <vector>

#include "glyph_names.h"
#include "number_text.h"
#include "text_encoding.h"
#include "text_layout.h"

namespace kovra::devices {

namespace {

using namespace picture;

constexpr double line_width = 0.5;  // points
// Six points drawn, then three points left blank, starting at the pattern's beginning.
constexpr const char* dash_pattern = "[6 3] 0";

// Helvetica in Latin-1: ISOLatin1Encoding with the ASCII apostrophe, hyphen and grave
// accent in their ASCII places (the standard vector has quoteright, minus and quoteleft).
// Characters beyond Latin-1 take the codes that Latin-1 leaves to control characters,
// which no text shows: each by the first of its glyph names that Helvetica has (Pick), in
// the first font, and in further fonts of the same kind when a picture has more of them
// than those codes (Fonts lists them).
//
// T writes a text: a string in the first font, or an array of strings each preceded by
// the number of its font; W measures it without drawing it, for the alignment.
constexpr const char* prolog = R"(/KovraPlotDict 32 dict def
KovraPlotDict begin
/M /moveto load def
/L /lineto load def
/S /stroke load def
/RGB /setrgbcolor load def
/ReEncode { findfont dup length dict begin
  { 1 index /FID ne { def } { pop pop } ifelse } forall
  /Encoding exch def currentdict end definefont pop } bind def
/Pick { dup 0 get exch { CS 1 index known { exch pop exit } if pop } forall } bind def
/Disc { newpath 0 360 arc closepath fill } bind def
/Plus { /r exch def /y exch def /x exch def newpath
  x r sub y M x r add y L x y r sub M x y r add L S } bind def
/F { Fonts exch get findfont [sx 0 0 sy 0 0] makefont setfont } bind def
/Piece { dup type /stringtype eq { show } { F } ifelse } bind def
/W { gsave nulldevice 0 0 M { Piece } forall currentpoint pop grestore } bind def
/T { gsave translate rotate /vs exch def /hf exch def /sy exch def /sx exch def
  0 F dup type /stringtype eq { 1 array astore } if
  dup W hf mul neg vs M { Piece } forall grestore } bind def
end
)";

// Coordinates and sizes carry two decimal places.
std::string num(double value) {
    return number_text(value, 2);
}

// A PostScript string literal of Latin-1 bytes, 7-bit clean, broken with backslash-newline
// so that no line of the document grows past 255 characters.
std::string string_literal(const std::string& bytes) {
    std::string out = "(";
    std::size_t line_start = 0;
    for (const char ch : bytes) {
        // Each byte adds at most four characters, so breaking at 160 keeps every line well under
        // 255; PostScript drops a backslash-newline inside a string.
        if (out.size() - line_start >= 160) {
            out += "\\\n";
            line_start = out.size();
        }
        const auto c = static_cast<unsigned char>(ch);
        // Parentheses and backslash would end or escape the literal, so they are escaped.
        if (c == '(' || c == ')' || c == '\\') {
            out.push_back('\\');
            out.push_back(ch);
        } else if (c >= 0x20 && c < 0x7F) {
            out.push_back(ch);
        } else {
            // Other bytes become three octal digits, keeping the document 7-bit: 0xE9 is written
            // as \351.
            static constexpr char octal[] = "01234567";
            out += '\\';
            out += octal[(c >> 6) & 7];
            out += octal[(c >> 3) & 7];
            out += octal[c & 7];
        }
    }
    out += ')';
    return out;
}

// A DSC comment value: printable ASCII only, at most 200 characters.
std::string comment_text(const std::string& utf8) {
    std::string out;
    // After conversion to Latin-1, every byte outside printable ASCII becomes
    // replacement_character; the check after each push stops at exactly 200.
    for (const char ch : to_latin1(utf8)) {
        const auto c = static_cast<unsigned char>(ch);
        out.push_back(c >= 0x20 && c < 0x7F ? ch : replacement_character);
        if (out.size() == 200) break;
    }
    return out;
}

// The codes of the first font's encoding, and of each further font's, that hold
// characters beyond Latin-1.
constexpr std::array<unsigned char, 64> kFreeCodes = [] {
    // 32 codes from 0x80 to 0x9F, 31 from 0x01 to 0x1F, then 0x7F, filling all 64; code 0 is never
    // used.
    std::array<unsigned char, 64> codes{};
    std::size_t n = 0;
    for (int c = 0x80; c <= 0x9F; ++c) codes[n++] = static_cast<unsigned char>(c);
    for (int c = 0x01; c <= 0x1F; ++c) codes[n++] = static_cast<unsigned char>(c);
    codes[n++] = 0x7F;
    return codes;
}();

bool printable_latin1(char32_t c) {
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF);
}

bool beyond_latin1(char32_t c) {
    // U+FFFD gets no code, so operand writes it as replacement_character.
    return c > 0xFF && c != 0xFFFD;
}

// Where each character beyond Latin-1 of a picture is found: its font and code.
class TextFonts {
  public:
    explicit TextFonts(const Picture& picture) {
        for (const auto& item : picture.items) {
            const auto* text = std::get_if<Text>(&item);
            if (!text) continue;
            for (const char32_t c : decode_utf8(text->text)) {
                // Characters get codes in order of first appearance, and a repeat keeps its first
                // code.
                if (!beyond_latin1(c) || codes_.count(c)) continue;
                const std::size_t n = order_.size();
                // The n-th new character goes to font n / 64 at code kFreeCodes[n % 64]; the 65th,
                // n = 64, gets font 1, code 0x80.
                codes_[c] = {static_cast<int>(n / kFreeCodes.size()),
                             kFreeCodes[n % kFreeCodes.size()]};
                order_.push_back(c);
            }
        }
    }

    // The setup of the fonts: their encodings and the list of their names.
    std::string setup() const {
        // The base encoding restores the ASCII glyphs at 39, 45 and 96; CS holds Helvetica's glyph
        // table, or an empty dictionary, for Pick to test names against.
        std::string out = R"(KovraPlotDict begin
/KovraPlotEncoding ISOLatin1Encoding dup length array copy def
KovraPlotEncoding 39 /quotesingle put
KovraPlotEncoding 45 /hyphen put
KovraPlotEncoding 96 /grave put
%%IncludeResource: font Helvetica
/CS /Helvetica findfont dup /CharStrings known { /CharStrings get } { pop 0 dict } ifelse def
)";
        // Fonts fill in order, so the last character's font is the highest; a picture without such
        // characters still gets font 0.
        const int fonts = order_.empty() ? 1 : codes_.at(order_.back()).first + 1;
        std::string names;
        for (int f = 0; f < fonts; ++f) {
            const std::string encoding = "KovraPlotEncoding" + std::to_string(f);
            out += "/" + encoding + " KovraPlotEncoding dup length array copy def\n";
            for (const char32_t c : order_) {
                const auto [font, code] = codes_.at(c);
                if (font != f) continue;
                out += encoding + " " + std::to_string(code) + " [";
                // Pick takes the first listed name that Helvetica has, or else the first name of
                // the list.
                for (const std::string& name : glyph_names(c)) out += "/" + name;
                out += "] Pick put\n";
            }
            // Fonts are named Helvetica-KovraPlot, Helvetica-KovraPlot1 and so on, and Fonts lists
            // them by number so that F can index it.
            const std::string name = "/Helvetica-KovraPlot" + (f == 0 ? "" : std::to_string(f));
            out += name + " " + encoding + " /Helvetica ReEncode\n";
            names += (f == 0 ? "" : " ") + name;
        }
        return out + "/Fonts [" + names + "] def\nend\n";
    }

    // A text as T takes it. Control characters and malformed UTF-8 become '?'.
    std::string operand(const std::string& utf8) const {
        // Consecutive characters in one font form a run; Latin-1 and replaced characters stay in
        // the current run's font, since every font shares the Latin-1 codes.
        std::vector<std::pair<int, std::string>> runs;
        for (const char32_t c : decode_utf8(utf8)) {
            int font = runs.empty() ? 0 : runs.back().first;
            char byte = replacement_character;
            if (beyond_latin1(c)) {
                const auto [f, code] = codes_.at(c);
                font = f, byte = static_cast<char>(code);
            } else if (printable_latin1(c)) {
                byte = static_cast<char>(c);
            }
            if (runs.empty() || runs.back().first != font) runs.push_back({font, {}});
            runs.back().second.push_back(byte);
        }
        if (runs.empty()) return string_literal({});
        // Only text wholly in font 0 is a plain string; otherwise it is an array such as [0 (ab) 1
        // (\200)], whose numbers switch the font while T shows it.
        if (runs.size() == 1 && runs[0].first == 0) return string_literal(runs[0].second);
        std::string out = "[";
        for (const auto& [font, bytes] : runs)
            out +=
                (out.size() > 1 ? "\n" : "") + std::to_string(font) + " " + string_literal(bytes);
        return out + "]";
    }

  private:
    std::map<char32_t, std::pair<int, unsigned char>> codes_;
    std::vector<char32_t> order_;
};

// Writes items in the coordinates of its map; colour_ and dashed_ start empty, so the first item
// always sets both.
class PageWriter {
  public:
    PageWriter(std::ostringstream& out, const SurfaceMap& map, const TextFonts& fonts)
        : out_(out), map_(map), fonts_(fonts) {}

    void draw(const Primitive& item) {
        if (!is_drawable(item)) return;
        std::visit([this](const auto& p) { put(p); }, item);
    }

  private:
    void colour(const Colour& c) {
        // Repeated colours are skipped; components go out as fractions with four decimals, so 255
        // becomes 1.
        if (colour_ == c) return;
        colour_ = c;
        out_ << number_text(c.red / 255.0, 4) << ' ' << number_text(c.green / 255.0, 4) << ' '
             << number_text(c.blue / 255.0, 4) << " RGB\n";
    }

    void dashed(bool on) {
        if (dashed_ == on) return;
        dashed_ = on;
        out_ << (on ? dash_pattern : "[] 0") << " setdash\n";
    }

    void point(const DevicePoint& p) { out_ << num(p.x) << ' ' << num(p.y); }

    void put(const Fill& fill) {
        colour(fill.colour);
        const DevicePoint a = map_({fill.rect.x1, fill.rect.y1});
        const DevicePoint b = map_({fill.rect.x2, fill.rect.y2});
        point(a);
        // rectfill takes the mapped corner a and the signed width and height from a to b.
        out_ << ' ' << num(b.x - a.x) << ' ' << num(b.y - a.y) << " rectfill\n";
    }

    void put(const Polyline& line) {
        colour(line.colour);
        dashed(line.style == LineStyle::dashed);
        out_ << "newpath ";
        for (std::size_t i = 0; i < line.points.size(); ++i) {
            // A break every six points keeps long polylines on short lines.
            if (i > 0 && i % 6 == 0) out_ << '\n';
            point(map_(line.points[i]));
            out_ << (i == 0 ? " M " : " L ");
        }
        out_ << "S\n";
    }

    void put(const Marker& marker) {
        colour(marker.colour);
        // Plus strokes its arms, so a dash left from a previous line is cleared.
        dashed(false);
        // The size is a fraction of the surface height, halved to a radius: size 0.02 on a height
        // of 500 gives radius 5.
        const double radius = marker.size * map_.height / 2.0;
        point(map_(marker.at));
        out_ << ' ' << num(radius) << (marker.shape == MarkerShape::plus ? " Plus\n" : " Disc\n");
    }

    void put(const Text& text) {
        colour(text.colour);
        const PlacedText placed = place_text(text, map_);
        // The operands follow T's order: text, horizontal and vertical font scale, fraction of the
        // width before the anchor, baseline offset, angle, then the anchor point, which T
        // translates to before rotating.
        out_ << fonts_.operand(text.text) << ' ' << num(placed.em * placed.stretch) << ' '
             << num(placed.em) << ' ' << number_text(advance_before_anchor(text.h_align), 2) << ' '
             << num(baseline_offset_em(text.v_align) * placed.em) << ' '
             << number_text(text.angle, 3) << ' ';
        point(map_(text.at));
        out_ << " T\n";
    }

    std::ostringstream& out_;
    SurfaceMap map_;
    const TextFonts& fonts_;
    std::optional<Colour> colour_;
    std::optional<bool> dashed_;
};

}  // namespace

PostScriptPlacement place_on_paper(double aspect, const PostScriptPaper& paper) {
    PostScriptPlacement placement;
    // A shape wider than tall turns the page across. For 595 x 842 pt paper with a 36 pt margin
    // and shape 1.49, the room is 770 x 523, the picture 770 x 516.8 at x 36, y 39.1.
    placement.landscape = aspect > 1.0;
    const double page_width = placement.landscape ? paper.height : paper.width;
    const double page_height = placement.landscape ? paper.width : paper.height;
    const double room_width = page_width - 2.0 * paper.margin;
    const double room_height = page_height - 2.0 * paper.margin;
    // fit_extent gives the shape and throws for one out of range; the smaller scale keeps both
    // sides inside the room.
    const Extent extent = fit_extent(aspect, 1.0);
    const double scale = std::min(room_width / extent.width, room_height / extent.height);
    placement.width = extent.width * scale;
    placement.height = extent.height * scale;
    placement.x = (page_width - placement.width) / 2.0;
    placement.y = (page_height - placement.height) / 2.0;
    return placement;
}

std::string postscript_document(const Picture& picture, const PageOptions& page,
                                const PostScriptPaper& paper) {
    const TextFonts fonts(picture);
    const PostScriptPlacement placement = place_on_paper(page.aspect, paper);

    // The bounding box in the default (portrait) coordinates of the page.
    double x1 = placement.x, y1 = placement.y;
    double x2 = placement.x + placement.width, y2 = placement.y + placement.height;
    if (placement.landscape) {
        // After the landscape rotation a point (x, y) lies at (paper width - y, x) in portrait
        // coordinates, so the ranges swap.
        const double px1 = paper.width - y2, px2 = paper.width - y1;
        y1 = x1, y2 = x2, x1 = px1, x2 = px2;
    }
    std::ostringstream box;
    // The classic locale keeps decimal points and drops digit grouping in the numbers.
    box.imbue(std::locale::classic());
    // Flooring the lower corner and ceiling the upper keeps the whole-point box around the precise
    // one.
    box << static_cast<int>(std::floor(x1)) << ' ' << static_cast<int>(std::floor(y1)) << ' '
        << static_cast<int>(std::ceil(x2)) << ' ' << static_cast<int>(std::ceil(y2));
    std::ostringstream hires_box;
    hires_box << num(x1) << ' ' << num(y1) << ' ' << num(x2) << ' ' << num(y2);
    const std::string orientation = placement.landscape ? "Landscape" : "Portrait";
    const std::string media = num(paper.width) + " " + num(paper.height);

    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "%!PS-Adobe-3.0\n";
    // The title comment is written only when a title is set.
    if (!page.title.empty()) out << "%%Title: " << comment_text(page.title) << '\n';
    out << "%%Creator: kovra30\n"
        << "%%LanguageLevel: 2\n"
        << "%%BoundingBox: " << box.str() << '\n'
        << "%%HiResBoundingBox: " << hires_box.str() << '\n'
        << "%%Orientation: " << orientation << '\n'
        << "%%DocumentData: Clean7Bit\n"
        << "%%DocumentNeededResources: font Helvetica\n"
        << "%%DocumentMedia: " << comment_text(paper.name) << ' ' << media << " 0 () ()\n"
        << "%%Pages: 1\n"
        << "%%EndComments\n"
        << "%%BeginProlog\n"
        << prolog << "%%EndProlog\n"
        << "%%BeginSetup\n"
        << "[{\n%%BeginFeature: *PageSize " << comment_text(paper.name) << "\n<< /PageSize ["
        << media << "] >> setpagedevice\n%%EndFeature\n} stopped cleartomark\n"
        << fonts.setup() << "%%EndSetup\n"
        << "%%Page: 1 1\n"
        << "%%PageOrientation: " << orientation << '\n'
        << "%%PageBoundingBox: " << box.str() << '\n'
        << "KovraPlotDict begin\ngsave\n";
    // Turns the portrait page so the landscape coordinates of place_on_paper apply.
    if (placement.landscape) out << "90 rotate 0 " << num(-paper.width) << " translate\n";
    out << num(placement.x) << ' ' << num(placement.y) << " translate\n"
        << "0 0 " << num(placement.width) << ' ' << num(placement.height) << " rectclip\n"
        << number_text(line_width, 2) << " setlinewidth 1 setlinejoin 0 setlinecap\n";

    // The map spans the placed rectangle from the new origin, so picture coordinates land inside
    // the clip.
    const SurfaceMap map{{0.0, 0.0}, placement.width, placement.height};
    PageWriter writer(out, map, fonts);
    for (const auto& item : picture.items) writer.draw(item);

    // grestore and end undo the gsave and the dictionary begin of the page before showpage.
    out << "grestore\nend\nshowpage\n"
        << "%%Trailer\n"
        << "%%EOF\n";
    return out.str();
}

}  // namespace kovra::devices
