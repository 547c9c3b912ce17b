/*
 * Writes a recorded picture as a one-page PostScript Level 2 document with DSC comments.
 * place_on_paper chooses the orientation and fits the picture inside the paper's margins.
 * postscript_document then writes the header comments, a prolog that defines short operators and a
 * text procedure in its own dictionary, and a setup that builds a re-encoded Helvetica. After that
 * come the page transform and clip, and every primitive written through PageWriter. PageWriter
 * keeps the last colour and dash state, so it emits setrgbcolor and setdash only when they change.
 * Text positions come from place_text on the same SurfaceMap the other primitives use.
 */
#include "postscript_writer.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <optional>
#include <sstream>
#include <variant>

#include "number_text.h"
#include "text_encoding.h"
#include "text_layout.h"

namespace kovra::graphics {

namespace {

using namespace drawing;

// Line width and dash lengths are in points, in the page's user space after the translation to the
// placement.
constexpr double line_width = 0.5;  // points
constexpr const char* dash_pattern = "[6 3] 0";

// Helvetica in Latin-1: ISOLatin1Encoding with the ASCII apostrophe, hyphen and grave
// accent in their ASCII places (the standard vector has quoteright, minus and quoteleft).
constexpr const char* prolog = R"(/KovraPlotDict 24 dict def
KovraPlotDict begin
/M /moveto load def
/L /lineto load def
/S /stroke load def
/RGB /setrgbcolor load def
/ReEncode { findfont dup length dict begin
  { 1 index /FID ne { def } { pop pop } ifelse } forall
  /Encoding exch def currentdict end definefont pop } bind def
/Disc { newpath 0 360 arc closepath fill } bind def
/Plus { /r exch def /y exch def /x exch def newpath
  x r sub y M x r add y L x y r sub M x y r add L S } bind def
/T { gsave translate rotate /vs exch def /hf exch def /sy exch def /sx exch def
  /Helvetica-KovraPlot findfont [sx 0 0 sy 0 0] makefont setfont
  dup stringwidth pop hf mul neg vs M show grestore } bind def
end
)";

// Copies ISOLatin1Encoding, patches codes 39, 45 and 96, and defines Helvetica-KovraPlot. The T
// procedure finds that font by name, so this setup must run before the page.
constexpr const char* setup = R"(KovraPlotDict begin
/KovraPlotEncoding ISOLatin1Encoding dup length array copy def
KovraPlotEncoding 39 /quotesingle put
KovraPlotEncoding 45 /hyphen put
KovraPlotEncoding 96 /grave put
%%IncludeResource: font Helvetica
/Helvetica-KovraPlot KovraPlotEncoding /Helvetica ReEncode
end
)";

std::string num(double value) {
    // Coordinates, lengths and sizes all go through here with the same precision argument; colours
    // use 4 and angles 3.
    return number_text(value, 2);
}

// A PostScript string literal of Latin-1 bytes, 7-bit clean, broken with backslash-newline
// so that no line of the document grows past 255 characters.
std::string string_literal(const std::string& bytes) {
    std::string out = "(";
    std::size_t line_start = 0;
    for (const char ch : bytes) {
        // The break is checked before each byte, and one byte adds at most four characters, so
        // each line of the literal stays near 160 characters, well under 255.
        if (out.size() - line_start >= 160) {
            out += "\\\n";
            line_start = out.size();
        }
        const auto c = static_cast<unsigned char>(ch);
        // Parentheses and backslash must be escaped inside a literal. Printable ASCII passes
        // through, and every other byte becomes a three-digit octal escape (e.g. 0xD8 becomes
        // \330), which keeps the Clean7Bit claim true.
        if (c == '(' || c == ')' || c == '\\') {
            out.push_back('\\');
            out.push_back(ch);
        } else if (c >= 0x20 && c < 0x7F) {
            out.push_back(ch);
        } else {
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
    // Converts to Latin-1 first, then replaces each byte outside printable ASCII, and stops at 200
    // characters.
    for (const char ch : to_latin1(utf8)) {
        const auto c = static_cast<unsigned char>(ch);
        out.push_back(c >= 0x20 && c < 0x7F ? ch : replacement_character);
        if (out.size() == 200) break;
    }
    return out;
}

// Writes primitives into out_, mapped through map_. colour_ and dashed_ start empty, so the first
// primitive that sets them always writes both.
class PageWriter {
  public:
    PageWriter(std::ostringstream& out, const SurfaceMap& map) : out_(out), map_(map) {}

    void draw(const Primitive& item) {
        if (!is_drawable(item)) return;
        // Primitives that is_drawable rejects are skipped; the visit then dispatches to the put
        // overload for each kind.
        std::visit([this](const auto& p) { put(p); }, item);
    }

  private:
    void colour(const Colour& c) {
        if (colour_ == c) return;
        colour_ = c;
        // Components 0..255 are scaled to 0..1, e.g. 128 becomes 128/255, about 0.502.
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
        // rectfill takes a corner plus a width and height; with y upwards these are positive when
        // x2 > x1 and y2 > y1.
        out_ << ' ' << num(b.x - a.x) << ' ' << num(b.y - a.y) << " rectfill\n";
    }

    void put(const Polyline& line) {
        colour(line.colour);
        dashed(line.style == LineStyle::dashed);
        out_ << "newpath ";
        for (std::size_t i = 0; i < line.points.size(); ++i) {
            // A line break after every sixth point keeps long polylines off a single line. The
            // first point is a moveto and the rest are linetos.
            if (i > 0 && i % 6 == 0) out_ << '\n';
            point(map_(line.points[i]));
            out_ << (i == 0 ? " M " : " L ");
        }
        out_ << "S\n";
    }

    void put(const Marker& marker) {
        colour(marker.colour);
        // Plus strokes its two bars, so any dash left over from a dashed line is turned off first.
        dashed(false);
        // Example: a size of 0.02 on a placement 400 points high gives a radius of 4 points.
        const double radius = marker.size * map_.height / 2.0;
        point(map_(marker.at));
        out_ << ' ' << num(radius) << (marker.shape == MarkerShape::plus ? " Plus\n" : " Disc\n");
    }

    void put(const Text& text) {
        colour(text.colour);
        const PlacedText placed = place_text(text, map_);
        // The operands of T, in order: the string, the horizontal scale (em times stretch), the
        // vertical scale (em), the fraction of the string's width that lies before the anchor, the
        // baseline offset in points, the angle, and the anchor point. T moves left by that
        // fraction of the width before it calls show.
        out_ << string_literal(to_latin1(text.text)) << ' ' << num(placed.em * placed.stretch)
             << ' ' << num(placed.em) << ' ' << number_text(advance_before_anchor(text.h_align), 2)
             << ' ' << num(baseline_offset_em(text.v_align) * placed.em) << ' '
             << number_text(text.angle, 3) << ' ';
        point(map_(text.at));
        out_ << " T\n";
    }

    std::ostringstream& out_;
    SurfaceMap map_;
    std::optional<Colour> colour_;
    std::optional<bool> dashed_;
};

}  // namespace

PostScriptPlacement place_on_paper(double aspect, const PostScriptPaper& paper) {
    PostScriptPlacement placement;
    // A wider-than-high picture goes landscape, and the paper's sides are swapped for the fit. The
    // tighter of the two room ratios sets the scale, and the result is centred. Example: A4 595 x
    // 842 with a 36-point margin gives a room of 770 x 523; if fit_extent returns 1.49 x 1, the
    // scale is 516.8, so the picture is 770 x 516.8 at x 36, y 39.1.
    placement.landscape = aspect > 1.0;
    const double page_width = placement.landscape ? paper.height : paper.width;
    const double page_height = placement.landscape ? paper.width : paper.height;
    const double room_width = page_width - 2.0 * paper.margin;
    const double room_height = page_height - 2.0 * paper.margin;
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
    const PostScriptPlacement placement = place_on_paper(page.aspect, paper);

    // The bounding box in the default (portrait) coordinates of the page.
    double x1 = placement.x, y1 = placement.y;
    double x2 = placement.x + placement.width, y2 = placement.y + placement.height;
    // The page transform (90 rotate, then translate by minus the paper width) sends a user point
    // (u, v) to (width - v, u), so the box corners are converted the same way.
    if (placement.landscape) {
        const double px1 = paper.width - y2, px2 = paper.width - y1;
        y1 = x1, y2 = x2, x1 = px1, x2 = px2;
    }
    std::ostringstream box;
    // BoundingBox needs integers: the lower corner is floored and the upper corner ceiled so the
    // box encloses the drawing. The classic locale keeps '.' as the decimal point.
    box.imbue(std::locale::classic());
    box << static_cast<int>(std::floor(x1)) << ' ' << static_cast<int>(std::floor(y1)) << ' '
        << static_cast<int>(std::ceil(x2)) << ' ' << static_cast<int>(std::ceil(y2));
    std::ostringstream hires_box;
    hires_box << num(x1) << ' ' << num(y1) << ' ' << num(x2) << ' ' << num(y2);
    const std::string orientation = placement.landscape ? "Landscape" : "Portrait";
    const std::string media = num(paper.width) + " " + num(paper.height);

    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "%!PS-Adobe-3.0\n";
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
        << setup << "%%EndSetup\n"
        << "%%Page: 1 1\n"
        << "%%PageOrientation: " << orientation << '\n'
        << "%%PageBoundingBox: " << box.str() << '\n'
        << "KovraPlotDict begin\ngsave\n";
    // The rotation must come before the translation to the placement, and rectclip keeps any
    // drawing outside the placement off the paper. setpagedevice sits inside stopped above, so a
    // device that refuses the page size does not abort the job.
    if (placement.landscape) out << "90 rotate 0 " << num(-paper.width) << " translate\n";
    out << num(placement.x) << ' ' << num(placement.y) << " translate\n"
        << "0 0 " << num(placement.width) << ' ' << num(placement.height) << " rectclip\n"
        << number_text(line_width, 2) << " setlinewidth 1 setlinejoin 0 setlinecap\n";

    // The map's origin is the translated corner with y upwards, so primitives land in 0..width by
    // 0..height with no flip.
    const SurfaceMap map{{0.0, 0.0}, placement.width, placement.height};
    PageWriter writer(out, map);
    for (const auto& item : picture.items) writer.draw(item);

    // grestore and end close the gsave and the dictionary begin that opened the page.
    out << "grestore\nend\nshowpage\n"
        << "%%Trailer\n"
        << "%%EOF\n";
    return out.str();
}

}  // namespace kovra::graphics
