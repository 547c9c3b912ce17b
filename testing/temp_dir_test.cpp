/*
 * Tests two helpers of temp_dir.h. The first test builds a read-only tree inside a TempDir, copies
 * it and one of its files with copy_writable, checks that every copy has the owner's write bit,
 * then writes into a copy. The second test makes write_file fail in two ways and expects it to
 * throw.
 */
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Reads only the owner's write bit, not whether the running user could actually write.
bool owner_writable(const fs::path& p) {
    return (fs::status(p).permissions() & fs::perms::owner_write) != fs::perms::none;
}

// A read-only folder (as the shared data sets are) copied for a test to edit: every copy
// is writable by its owner, whoever runs the test.
TEST(CopyWritable, CopiesOfReadOnlyFilesAndFoldersCanBeWritten) {
    const test_helpers::TempDir dir("copy-writable");
    const fs::path data = dir / "data";
    fs::create_directories(data / "sub");
    test_helpers::write_file(data / "index.txt", "Turbot\n");
    test_helpers::write_file(data / "sub" / "canum.txt", "1 2 3\n");
    // The default perm_options::replace leaves every file readable by everyone but writable by no
    // one.
    for (const fs::path& p : {data / "index.txt", data / "sub" / "canum.txt"})
        fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Folders keep their exec bits so they can still be entered and read, as copy_writable needs.
    for (const fs::path& p : {data / "sub", data})
        fs::permissions(p, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read |
                               fs::perms::others_exec);

    const struct {
        fs::path from, to;
        std::vector<fs::path> copies;
    } cases[] = {
        {data, dir / "folder", {"", "index.txt", "sub", "sub/canum.txt"}},
        {data / "index.txt", dir / "file.txt", {""}},
    };
    for (const auto& c : cases) {
        test_helpers::copy_writable(c.from, c.to);
        for (const fs::path& copy : c.copies) {
            // An empty entry stands for the destination itself.
            const fs::path p = copy.empty() ? c.to : c.to / copy;
            // ASSERT stops the test here, since checking the bits of a missing path means nothing.
            ASSERT_TRUE(fs::exists(p)) << p;
            EXPECT_TRUE(owner_writable(p)) << p;
        }
    }
    EXPECT_EQ(test_helpers::read_file(dir / "folder" / "sub" / "canum.txt"), "1 2 3\n");
    // An actual write shows that the added bit works, not just that it is set.
    test_helpers::write_file(dir / "folder" / "index.txt", "Brill\n");
    EXPECT_EQ(test_helpers::read_file(dir / "folder" / "index.txt"), "Brill\n");
    // Without owner write on these folders, TempDir's remove_all could not delete their files, and
    // it would fail silently.
    fs::permissions(data / "sub", fs::perms::owner_all, fs::perm_options::add);
    fs::permissions(data, fs::perms::owner_all, fs::perm_options::add);
}

// An edit that cannot be made stops the test that asked for it.
TEST(WriteFile, AFileThatCannotBeWrittenThrows) {
    const test_helpers::TempDir dir("write-file");
    // The parent folder does not exist, so the stream cannot open.
    EXPECT_THROW(test_helpers::write_file(dir / "missing" / "index.txt", "x"), std::runtime_error);
    fs::create_directory(dir / "a folder");
    // A folder cannot be opened as a file for writing.
    EXPECT_THROW(test_helpers::write_file(dir / "a folder", "x"), std::runtime_error);
}

}  // namespace
