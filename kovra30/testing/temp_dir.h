// For tests: a fresh temporary folder made the current directory for the scope.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kovra::testing {

// Copying is deleted because each object restores the previous directory and removes its folder on
// destruction, so two copies would do both twice.
class TempCurrentDir {
  public:
    // The previous directory is taken in the initialiser, before the constructor body changes it,
    // so the destructor can return there.
    TempCurrentDir() : previous_(std::filesystem::current_path()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kovra-test-XXXXXX").string();
        // mkdtemp writes the unique name over the XXXXXX in place, so the buffer must be the
        // string's own writable data.
        path_ = mkdtemp(pattern.data());
        std::filesystem::current_path(path_);
    }
    ~TempCurrentDir() {
        // The error_code overloads keep the destructor from throwing; the directory is left before
        // the folder is removed.
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempCurrentDir(const TempCurrentDir&) = delete;
    TempCurrentDir& operator=(const TempCurrentDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// The lines of a file written with CR LF ends, without their ends.
inline std::vector<std::string> read_crlf_lines(const std::filesystem::path& file) {
    // Binary mode keeps the CR bytes, which the split below looks for.
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string all = ss.str();
    std::vector<std::string> lines;
    std::size_t start = 0;
    // For "a\r\nb" this gives "a" then "b<no CR LF>"; a file ending in CR LF gives no empty last
    // line, and an empty file gives no lines.
    while (start < all.size()) {
        const auto end = all.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(all.substr(start) + "<no CR LF>");
            break;
        }
        lines.push_back(all.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

}  // namespace kovra::testing
