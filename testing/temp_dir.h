// For tests of both programs: temporary folders that clean up after themselves, copies
// of data to edit, and small file readers and writers.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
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

// Copies a file, or a folder with everything in it, to `to` as std::filesystem::copy does
// (into `to` when it is a folder already), and lets the owner write every copy: the copy
// of a read-only data set can then be edited, and its folders written into, by any user,
// not only by root.
inline void copy_writable(const std::filesystem::path& from, const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    constexpr auto writable = fs::perms::owner_read | fs::perms::owner_write;
    if (fs::is_directory(from)) {
        fs::create_directories(to);
        fs::permissions(to, writable | fs::perms::owner_exec, fs::perm_options::add);
        for (const auto& entry : fs::directory_iterator(from))
            copy_writable(entry.path(), to / entry.path().filename());
        return;
    }
    const fs::path file = fs::is_directory(to) ? to / from.filename() : to;
    fs::copy_file(from, file);
    fs::permissions(file, writable, fs::perm_options::add);
}

// Writes `content` as the whole of `file`. Throws when the file cannot be written, so that
// a test whose edit of its data failed stops there instead of reading the file unedited.
inline void write_file(const std::filesystem::path& file, const std::string& content) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
    out.close();
    if (!out) throw std::runtime_error("cannot write the file " + file.string());
}

// The whole content of a file, bytes as they are ("" when it cannot be read).
inline std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// What a folder holds, all the way down: each file with its bytes, each folder as
// "folder", each link as "-> " and the name it points to.
inline std::map<std::filesystem::path, std::string> folder_content(
    const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::map<fs::path, std::string> held;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        held[e.path()] = e.is_symlink()     ? "-> " + fs::read_symlink(e.path()).string()
                         : e.is_directory() ? "folder"
                                            : read_file(e.path());
    return held;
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
