// The files of a data set, read once.
//
// A file named in the index file is read whole into memory when it is first needed
// (the header pass) and kept there; the data pass reads the same copy, so the two
// passes always see the same text, however the file changes on disk in between.
// Names are resolved against the index file's folder, with '/' and '\' both taken as
// folder separators, and only regular files of a sensible size are read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kovra::lowestoft {

// Larger files are no Lowestoft data files (the biggest real ones are a few kilobytes).
inline constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

// Drops trailing blanks, tabs and carriage returns: what a name or a title line ends
// with is not part of it.
std::string_view trim_trailing_blanks(std::string_view s);

// A text of a data file (a title, a series name) in UTF-8, the program's own encoding: as
// it stands when it is UTF-8 already, else read as Windows-1252, in which data sets made
// under Windows write their texts.
std::string utf8_text(std::string_view text);

// The first `n` characters of a UTF-8 text, and how many characters it has.
std::string_view first_characters(std::string_view utf8, std::size_t n);
std::size_t character_count(std::string_view utf8);

// The path of a file named in the index file: the name as written, with '\' read as a
// folder separator, taken relative to `folder` unless it is absolute.
std::filesystem::path resolve_data_file(const std::filesystem::path& folder, std::string_view name);

// True only when nothing exists under that path: the system finds no such file, or a
// plain file stands where one of its folders should be. A path that cannot be looked up
// (in a folder that may not be searched, through a loop of links) is not missing: loading
// it then says why it cannot be read.
bool path_missing(const std::filesystem::path& path);

// The part of a path after its last '/' or '\'.
std::string file_name_part(std::string_view path);

// One file's text, split into lines.
//
// The text is taken as UTF-8 or Windows-1252 (see utf8_text), or, after a byte order mark,
// as UTF-8 or UTF-16 in either byte order, which is converted to UTF-8. A line ends at LF,
// CR LF or a CR alone (the line ends of old Macs); CRs that stand before an LF are part of
// that one line end, as in a copy that added a CR to each CR LF. A missing final line end
// is fine.
class TextSource {
  public:
    TextSource() = default;
    TextSource(std::string name, std::string_view bytes);

    // Reads `path`; on failure returns false and says why in `reason`, in the system's
    // words where the system gives the reason.
    static bool load(const std::filesystem::path& path, std::string name, TextSource& out,
                     std::string& reason);

    // The name used in messages: the name as written in the index file.
    const std::string& name() const { return name_; }
    std::size_t line_count() const { return lines_.size(); }
    // Line i, counted from 0, without its line end.
    std::string_view line(std::size_t i) const { return lines_.at(i); }

  private:
    std::string name_;
    std::vector<std::string> lines_;
};

}  // namespace kovra::lowestoft
