// For tests of both programs: temporary folders that clean up after themselves, and small
// file readers.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_helpers {

// A fresh, empty folder under the system's temporary folder, removed with its content at
// the end of the scope.
class TempDir {
  public:
    explicit TempDir(const std::string& prefix = "fish-test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::filesystem::filesystem_error(
                "cannot make a temporary folder", pattern,
                std::error_code(errno, std::generic_category()));
        }
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// A TempDir that is the current directory for the scope; the previous one comes back at
// the end.
class TempCurrentDir {
  public:
    explicit TempCurrentDir(const std::string& prefix = "fish-test")
        : previous_(std::filesystem::current_path()), dir_(prefix) {
        std::filesystem::current_path(dir_.path());
    }
    ~TempCurrentDir() {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
    }
    TempCurrentDir(const TempCurrentDir&) = delete;
    TempCurrentDir& operator=(const TempCurrentDir&) = delete;

    const std::filesystem::path& path() const { return dir_.path(); }

  private:
    std::filesystem::path previous_;
    TempDir dir_;  // destroyed after the current directory has moved away from it
};

// The whole content of a file, bytes as they are ("" when it cannot be read).
inline std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The lines of a file written with CR LF ends, without their ends; a last line without
// CR LF is marked "<no CR LF>".
inline std::vector<std::string> read_crlf_lines(const std::filesystem::path& file) {
    const std::string all = read_file(file);
    std::vector<std::string> lines;
    std::size_t start = 0;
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

}  // namespace test_helpers
