/*
 * Looks up the table entry of a plot format, builds a file dialog filter's text, chooses the
 * format and file name of a save from the path a dialog returned, and sends the four vector
 * formats to their writers.
 */
#include "plot_file_types.h"

#include <algorithm>
#include <stdexcept>

#include "cgm_writer.h"
#include "dxf_writer.h"
#include "postscript_writer.h"
#include "wmf_writer.h"

namespace kovra::devices {

const PlotFileType& plot_file_type(PlotFileFormat format) {
    const auto it = std::find_if(plot_file_types.begin(), plot_file_types.end(),
                                 [format](const PlotFileType& t) { return t.format == format; });
    // Reached only for a value outside the enumeration.
    if (it == plot_file_types.end()) throw std::invalid_argument("unknown plot file format");
    return *it;
}

std::string dialog_filter(const PlotFileType& type) {
    return std::string(type.description) + " (*." + std::string(type.extension) + ")";
}

SaveTarget resolve_save_target(const std::filesystem::path& chosen, PlotFileFormat filter) {
    // A path with no file name, such as one ending in a separator, is returned unchanged with the
    // filter's format.
    if (!chosen.has_filename()) return {filter, chosen};
    std::string extension = chosen.extension().string();
    // Drop the leading dot and lower the case, so "PLOT.BMP" matches "bmp".
    if (!extension.empty()) extension.erase(0, 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& type : plot_file_types) {
        if (!extension.empty() && extension == type.extension) return {type.format, chosen};
    }
    std::string name = chosen.filename().string();
    // With the Windows Metafile filter, "plot" and "plot." both become "plot.wmf", and "plot.txt"
    // becomes "plot.txt.wmf".
    if (name.empty() || name.back() != '.') name += '.';
    name += plot_file_type(filter).extension;
    return {filter, chosen.parent_path() / name};
}

std::string vector_file_bytes(PlotFileFormat format, const picture::Picture& picture,
                              const PageOptions& page) {
    switch (format) {
        case PlotFileFormat::windows_metafile:
            return windows_metafile(picture, page);
        case PlotFileFormat::postscript:
            return postscript_document(picture, page);
        case PlotFileFormat::dxf:
            return dxf_drawing(picture, page);
        case PlotFileFormat::cgm:
            return cg_metafile(picture, page);
        case PlotFileFormat::bitmap:
        case PlotFileFormat::svg:
            break;
    }
    // Bitmap and SVG, and any value outside the enumeration, end here.
    throw std::invalid_argument("not a format written by the vector writers");
}

}  // namespace kovra::devices
