#include "output_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace kovra {

namespace {

// The folder a file name is taken in: the current directory for a bare name, which need
// not be the folder the user last saw. Empty when it cannot be told.
std::string folder_of(const std::string& name) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(name, ec);
    if (ec) return {};
    return full.parent_path().lexically_normal().string();
}

}  // namespace

ResultFile::ResultFile(std::string name) : name_(std::move(name)) {
    errno = 0;
    out_.open(name_, std::ios::binary | std::ios::trunc);
    if (!out_) fail();
}

void ResultFile::line(std::string_view record) {
    out_.write(record.data(), static_cast<std::streamsize>(record.size()));
    out_.write("\r\n", 2);
    if (!out_) fail();
}

void ResultFile::close() {
    if (!out_.is_open()) return;
    out_.flush();
    if (!out_) fail();
    out_.close();
    if (!out_) fail();
}

void ResultFile::fail() {
    const int err = errno;
    std::string why = err ? std::strerror(err) : "write failed";
    out_.close();
    const std::string folder = folder_of(name_);
    throw OutputFileError("Error writing file: " + name_ +
                          (folder.empty() ? std::string() : " in the folder " + folder) + " (" +
                          why + ")");
}

}  // namespace kovra
