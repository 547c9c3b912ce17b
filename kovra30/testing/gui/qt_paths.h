// For tests of the windows: a path of the file system as the Qt text that a dialog
// returns or a window shows.
#pragma once

#include <QString>
#include <filesystem>

namespace kovra::testing {

inline QString qt_path(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

}  // namespace kovra::testing
