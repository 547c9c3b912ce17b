#include "output_file.h"

#include <cerrno>
#include <cstring>

namespace kovra {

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
    throw OutputFileError("Error writing file: " + name_ + " (" + why + ")");
}

}  // namespace kovra
