#include "graphics_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace kovra::devices {

namespace {

std::string system_reason(int error) {
    return std::strerror(error);
}

// Opens a new temporary file beside `file`, named after it and hidden.
int create_temporary(const std::filesystem::path& file, std::filesystem::path& temporary) {
    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::random_device seed;
    std::mt19937 random(seed());
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix;
        for (int i = 0; i < 8; ++i) suffix.push_back(letters[random() % (sizeof letters - 1)]);
        temporary = folder / ("." + file.filename().string() + "." + suffix + ".part");
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// The file that `file` names: itself, or where its symbolic links lead, link after link
// (a link's relative target counts from the link's folder). The last one need not exist
// yet. Fails with ELOOP for a chain of links that does not end.
bool final_file(const std::filesystem::path& file, std::filesystem::path& target) {
    target = file;
    for (int links = 0; links < 40; ++links) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(target, ec))) return true;
        const std::filesystem::path next = std::filesystem::read_symlink(target, ec);
        if (ec) {
            errno = ec.value();
            return false;
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    errno = ELOOP;
    return false;
}

}  // namespace

GraphicsFileError::GraphicsFileError(const std::filesystem::path& file, const std::string& reason)
    : std::runtime_error("Cannot write the file " + file.string() + ": " + reason) {}

void write_graphics_file(const std::filesystem::path& file, std::string_view bytes) {
    if (!file.has_filename()) throw GraphicsFileError(file, "no file name given");
    // Renaming over a symbolic link would put a plain file in its place.
    std::filesystem::path target;
    if (!final_file(file, target)) throw GraphicsFileError(file, system_reason(errno));

    struct stat existing {};
    const bool replaces = ::stat(target.c_str(), &existing) == 0;
    if (replaces && S_ISDIR(existing.st_mode)) throw GraphicsFileError(file, "it is a folder");
    if (replaces && ::access(target.c_str(), W_OK) != 0) {
        throw GraphicsFileError(file, system_reason(errno));
    }

    std::filesystem::path temporary;
    const int fd = create_temporary(target, temporary);
    if (fd < 0) throw GraphicsFileError(file, system_reason(errno));

    auto fail = [&](int error, bool open) {
        if (open) ::close(fd);
        ::unlink(temporary.c_str());
        throw GraphicsFileError(file, system_reason(error));
    };

    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno, true);
        }
        written += static_cast<std::size_t>(n);
    }
    if (replaces && ::fchmod(fd, existing.st_mode & 07777) != 0) fail(errno, true);
    if (::fsync(fd) != 0) fail(errno, true);
    if (::close(fd) != 0) fail(errno, false);
    if (::rename(temporary.c_str(), target.c_str()) != 0) fail(errno, false);
}

}  // namespace kovra::devices
