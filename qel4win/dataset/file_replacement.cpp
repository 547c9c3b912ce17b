/*
 * Replaces a file whole by writing a hidden new file in the same folder and renaming it over the
 * old one. linked_file resolves symbolic links, so the constructor checks the file a link names,
 * keeps its mode, owner and group, and creates the new file exclusively. Calls go constructor,
 * write (and last_bytes) any number of times, then commit. A failure removes the new file and
 * makes ok() false, after which each later call gives up; the destructor removes a new file left
 * uncommitted.
 */
#include "dataset/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace qel {

namespace {

// As many links as the system itself follows before it gives up with ELOOP.
constexpr int kMostLinks = 40;
// The longest file name that a new file's name repeats, so that it stays a name the
// system takes.
constexpr std::size_t kMostNameBytes = 200;

std::string system_reason(int error) {
    return std::strerror(error);
}

}  // namespace

LinkedFile linked_file(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    fs::path file = path;
    for (int links = 0;; ++links) {
        struct stat status {};
        if (::lstat(file.c_str(), &status) != 0) {
            // A file not yet made (or in a folder not yet made) is where it would be made;
            // the folder tells more when the file is made.
            if (errno == ENOENT || errno == ENOTDIR) return {file, 0};
            return {file, errno};
        }
        if (!S_ISLNK(status.st_mode)) return {file, 0};
        // After kMostLinks links have been read, a path that is still a link stops the walk, and
        // the name first asked for is reported rather than the last link.
        if (links == kMostLinks) return {path, ELOOP};
        std::error_code error;
        const fs::path target = fs::read_symlink(file, error);
        if (error) return {file, error.value()};
        // A relative target counts from the link's own folder: a link dir/out holding ../x gives
        // dir/../x, which is left unnormalised.
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
}

FileReplacement::FileReplacement(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    const LinkedFile linked = linked_file(path);
    file_ = linked.path;
    if (linked.error != 0) {
        fail_with(linked.error);
        return;
    }
    if (!file_.has_filename()) {
        fail("no file name is given");
        return;
    }
    struct stat existing {};
    if (::stat(file_.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) {
            fail("it is a folder");
            return;
        }
        // Only the permission bits decide here, so the refusal holds even where the access check
        // below would let this user write.
        if ((existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
            fail("it is read-only");
            return;
        }
        if (::faccessat(AT_FDCWD, file_.c_str(), W_OK, AT_EACCESS) != 0) {
            fail_with(errno);
            return;
        }
        replaces_ = true;
        // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type, for
        // fchmod in commit. With no existing file, replaces_ stays false and the new file keeps
        // the 0666 of open, less the umask.
        mode_ = existing.st_mode & 07777;
        owner_ = existing.st_uid;
        group_ = existing.st_gid;
    }

    // The new file, hidden beside the file and named after it.
    const fs::path folder = file_.has_parent_path() ? file_.parent_path() : fs::path(".");
    // The dot, the eight-letter suffix and ".part" add 15 bytes to a name cut to at most 200.
    const std::string name = file_.filename().string().substr(0, kMostNameBytes);
    std::random_device seed;
    std::mt19937 random(seed());
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // Up to 100 names are tried; only EEXIST, a name already taken, moves on to a new suffix, and
    // any other error stops at once.
    for (int attempt = 0; attempt < 100 && descriptor_ < 0; ++attempt) {
        std::string suffix;
        for (int i = 0; i < 8; ++i) suffix.push_back(kLetters[random() % (sizeof kLetters - 1)]);
        temporary_ = folder / ("." + name + "." + suffix + ".part");
        descriptor_ = ::open(temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor_ < 0 && errno != EEXIST) break;
    }
    if (descriptor_ < 0) {
        const int error = errno;
        // Cleared so that the discard inside fail does not unlink a name this object did not
        // create.
        temporary_.clear();
        std::error_code ignored;
        fail("no file can be made in the folder " + fs::absolute(folder, ignored).string() + ": " +
             system_reason(error));
    }
}

FileReplacement::~FileReplacement() {
    discard();
}

void FileReplacement::discard() {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

void FileReplacement::fail(const std::string& reason) {
    if (failure_.empty()) failure_ = reason;
    discard();
}

void FileReplacement::fail_with(int error) {
    fail(system_reason(error));
}

// A short write leaves the rest of bytes for the next pass; EINTR retries, and any other error
// fails the replacement, which makes ok() false and ends the loop.
bool FileReplacement::write(std::string_view bytes) {
    while (ok() && !bytes.empty()) {
        const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno != EINTR) fail_with(errno);
            continue;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return ok();
}

std::string FileReplacement::last_bytes(std::size_t count) const {
    struct stat status {};
    if (!ok() || ::fstat(descriptor_, &status) != 0) return {};
    const auto size = static_cast<std::size_t>(status.st_size);
    // With a 10-byte file and count 4, start is 6 and the four bytes from offset 6 are read; with
    // count 20, start is 0 and all 10 are. pread leaves the file position alone, so later writes
    // still append.
    const std::size_t start = size > count ? size - count : 0;
    std::string bytes(size - start, '\0');
    std::size_t read = 0;
    while (read < bytes.size()) {
        const ssize_t n = ::pread(descriptor_, bytes.data() + read, bytes.size() - read,
                                  static_cast<off_t>(start + read));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        read += static_cast<std::size_t>(n);
    }
    bytes.resize(read);
    return bytes;
}

bool FileReplacement::commit() {
    if (!ok()) return false;
    if (replaces_) {
        // The owner and group where the user may give them; then the permissions, which a
        // change of owner may have cut.
        [[maybe_unused]] const int kept = ::fchown(descriptor_, owner_, group_);
        // The fchown result is not checked, so a user who may not give the owner still commits;
        // only a failing fchmod stops the commit.
        if (::fchmod(descriptor_, static_cast<mode_t>(mode_)) != 0) {
            fail_with(errno);
            return false;
        }
    }
    if (::fsync(descriptor_) != 0) {
        fail_with(errno);
        return false;
    }
    const int descriptor = descriptor_;
    // descriptor_ is reset before close, so discard does not close a failed descriptor again, yet
    // still unlinks the new file.
    descriptor_ = -1;
    if (::close(descriptor) != 0) {
        fail_with(errno);
        return false;
    }
    if (::rename(temporary_.c_str(), file_.c_str()) != 0) {
        fail_with(errno);
        return false;
    }
    temporary_.clear();
    return true;
}

}  // namespace qel
