// The recorded picture as a PostScript document (language level 2, one page, DSC comments).
//
// The picture is fitted into the paper less its margins, keeping its shape, and centred; a
// picture wider than high lies across the page (landscape: drawn turned a quarter turn on
// the portrait page, "%%Orientation: Landscape"). On the default A4 paper with 36 pt
// margins a plot of shape 1.49 is 770 x 516.8 pt. Texts are set in Helvetica in the Latin-1
// set, characters beyond it by their glyph names (the Adobe Glyph List's, else uniXXXX) in
// the codes that Latin-1 leaves to control characters; lines are 0.5 pt wide, dashed ones
// 6 pt on, 3 pt off.
#pragma once

#include <string>

#include "page.h"
#include "picture/picture.h"

namespace kovra::devices {

struct PostScriptPaper {
    double width = 595.0;   // points, portrait
    double height = 842.0;  // points
    double margin = 36.0;   // points, on every side
    std::string name = "A4";
};

// Where the picture lies on the paper, in points, as seen with the page turned the way the
// picture stands (for a landscape page: x along the long side).
struct PostScriptPlacement {
    bool landscape = false;
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
};

PostScriptPlacement place_on_paper(double aspect, const PostScriptPaper& paper = {});

// The whole document. Throws std::invalid_argument for a shape out of range.
std::string postscript_document(const picture::Picture& picture, const PageOptions& page = {},
                                const PostScriptPaper& paper = {});

}  // namespace kovra::devices
