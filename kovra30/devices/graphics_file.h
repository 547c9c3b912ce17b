// Writing a finished graphics file under the name the user chose. The bytes go first to a
// temporary file in the same folder, which takes the chosen name only once it is complete:
// a write that fails leaves neither a half-written file under that name nor a damaged older
// file, and the temporary file is removed. A name that is a symbolic link stays one: the
// file it leads to is written, in its own folder.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kovra::devices {

// A graphics file that could not be written; what() reads
// "Cannot write the file <name>: <reason>".
class GraphicsFileError : public std::runtime_error {
  public:
    GraphicsFileError(const std::filesystem::path& file, const std::string& reason);
};

// Writes `bytes` as the whole content of `file`, replacing a file of that name (whose
// permissions the new file keeps), or of the file that a symbolic link of that name leads
// to. Throws GraphicsFileError, naming `file`, when it cannot.
void write_graphics_file(const std::filesystem::path& file, std::string_view bytes);

}  // namespace kovra::devices
