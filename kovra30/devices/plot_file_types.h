// The graphics file types in which a plot page can be saved, in the order of the save
// dialog's filter list, and the choice of type and file name from what the dialog returns.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "page.h"
#include "picture/picture.h"

namespace kovra::devices {

enum class PlotFileFormat { windows_metafile, postscript, bitmap, svg, dxf, cgm };

struct PlotFileType {
    PlotFileFormat format;
    std::string_view description;  // the filter's text
    std::string_view extension;    // without the dot, lower case
};

inline constexpr std::array<PlotFileType, 6> plot_file_types{{
    {PlotFileFormat::windows_metafile, "Windows Metafile", "wmf"},
    {PlotFileFormat::postscript, "Postscript", "ps"},
    {PlotFileFormat::bitmap, "Bitmap", "bmp"},
    {PlotFileFormat::svg, "Scalable vector graphics", "svg"},
    {PlotFileFormat::dxf, "AutoCAD DXF", "dxf"},
    {PlotFileFormat::cgm, "CG Metafile", "cgm"},
}};

const PlotFileType& plot_file_type(PlotFileFormat format);

// A filter entry as a file dialog shows it: "Windows Metafile (*.wmf)".
std::string dialog_filter(const PlotFileType& type);

struct SaveTarget {
    PlotFileFormat format;
    std::filesystem::path file;
};

// The format and file of a save: a name whose extension is one of the six (in any case)
// is written in that format under the name as typed; any other name is written in the
// format of the chosen filter, with the filter's extension added.
SaveTarget resolve_save_target(const std::filesystem::path& chosen, PlotFileFormat filter);

// The bytes of a picture in one of the formats written here (Windows Metafile, PostScript,
// DXF, CGM). Throws std::invalid_argument for the bitmap and SVG formats, which the
// picture's painter writes, and for a shape out of range.
std::string vector_file_bytes(PlotFileFormat format, const picture::Picture& picture,
                              const PageOptions& page = {});

}  // namespace kovra::devices
