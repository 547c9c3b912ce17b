/*
 * Writes a result file line by line, ending each line in a carriage return and line feed. The file
 * is opened in binary mode, so those endings are not translated. Any failure closes the file and
 * throws OutputFileError with the reason.
 */
#include "result_file.h"

#include <cerrno>
#include <cstring>

#include "definitions/output_file.h"

namespace kovra {

ResultFile::ResultFile(std::string name) : name_(std::move(name)) {
    // errno is cleared first, so a failure that sets no errno reports "write error".
    errno = 0;
    file_ = std::fopen(name_.c_str(), "wb");
    if (!file_) fail(errno);
}

ResultFile::~ResultFile() {
    if (file_) std::fclose(file_);
}

void ResultFile::line(std::string_view text) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() ||
        std::fputs("\r\n", file_) == EOF)
        fail(errno);
}

void ResultFile::close() {
    if (!file_) return;
    errno = 0;
    const bool flushed = std::fflush(file_) == 0;
    // The flush's errno is saved before fclose can overwrite it.
    const int flush_error = errno;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!flushed) fail(flush_error);
    if (!closed) fail(errno);
}

void ResultFile::fail(int error) {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    std::string reason = error ? std::strerror(error) : "write error";
    throw OutputFileError("Cannot write the file \"" + name_ + "\": " + reason);
}

}  // namespace kovra
