// A file written whole or not at all, as Save and Print write theirs.
//
// The file that a name stands for is found by following its symbolic links, also to a
// file not yet made: a link stays, and the file it names is written. The bytes go to a new
// file beside that one, which takes its place only once it is complete and on the disk,
// with the permissions (and, where the user may give them, the owner and group) of the file
// it replaces. A write that fails, or that is given up, leaves the earlier file as it was
// and no new file behind.
//
// A file no one may write ("it is read-only") is refused, also to a user who could write
// it all the same (root): the read-only mark is its owner's wish. A file this user may not
// write, and a folder where no file can be made, are refused with the system's reason.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace qel {

// The file that `path` names once its symbolic links are followed: `path` itself when it
// is no link, and also when it does not exist. `error` is the system's error number that
// stopped the walk (ELOOP for a ring of links), else 0.
struct LinkedFile {
    std::filesystem::path path;
    int error = 0;
};
LinkedFile linked_file(const std::filesystem::path& path);

class FileReplacement {
  public:
    // Finds the file that `path` names, checks that it may be replaced and opens a new
    // file beside it; failure() says why when it cannot.
    explicit FileReplacement(const std::filesystem::path& path);
    // A replacement not committed removes its new file.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Empty while all goes well; else why the file cannot be written: "it is a folder",
    // "it is read-only", "no file can be made in the folder F: <the system's reason>" or the
    // system's reason ("Permission denied", "No space left on device").
    const std::string& failure() const { return failure_; }
    bool ok() const { return failure_.empty(); }

    // The file written, its links followed.
    const std::filesystem::path& file() const { return file_; }
    // The new file, open for reading and writing while all goes well; -1 otherwise.
    int descriptor() const { return descriptor_; }

    // Adds `bytes` to the new file; false, and failure() says why, when it cannot.
    bool write(std::string_view bytes);
    // The last `count` bytes of the new file as they stand on the disk (fewer in a shorter
    // file; none after a failure).
    std::string last_bytes(std::size_t count) const;
    // Gives the replacement up with `reason`: the new file goes, the earlier one stays.
    void fail(const std::string& reason);
    // Puts the new file on the disk and in place of the file; false, and failure() says
    // why, when it cannot (the earlier file then stays as it was).
    bool commit();

  private:
    void fail_with(int error);
    void discard();

    std::filesystem::path file_;
    std::filesystem::path temporary_;
    int descriptor_ = -1;
    bool replaces_ = false;           // a file of that name exists
    unsigned mode_ = 0;               // and has these permissions,
    unsigned owner_ = 0, group_ = 0;  // this owner and group
    std::string failure_;
};

}  // namespace qel
