/*
 * Checks write_graphics_file in a temporary folder: a whole replacement that keeps permissions,
 * writing through symbolic links, and failures that name the file and leave nothing behind. It
 * also pins down resolve_save_target's choice of format and the Latin-1 and Windows-1252
 * conversions of UTF-8 text. Each file check ends by listing the folder, because the writer first
 * creates a hidden temporary file beside the target, and that file must not survive.
 */
#include "graphics_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "full_disk.h"
#include "plot_file_types.h"
#include "temp_dir.h"
#include "text_encoding.h"

namespace kovra::devices {
namespace {

namespace fs = std::filesystem;

// Sorted so that comparisons do not depend on directory order. directory_iterator lists hidden
// names too, so a leftover temporary file would show up here.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(GraphicsFile, ReplacesAnOlderFileWholeKeepingItsPermissions) {
    test_helpers::TempDir dir("graphics-file");
    const fs::path file = dir / "year effects.wmf";
    write_graphics_file(file, "first");
    EXPECT_EQ(test_helpers::read_file(file), "first");
    ::chmod(file.c_str(), 0640);
    // The length 18 keeps the embedded zero byte, which shows that the bytes are written by count,
    // not up to the first zero.
    write_graphics_file(file, std::string("second\0with a zero", 18));
    EXPECT_EQ(test_helpers::read_file(file), std::string("second\0with a zero", 18));
    // The 0640 set above survives the replacement because the new file takes the older file's mode
    // before the rename.
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"year effects.wmf"});
}

// A name that is a symbolic link stays a link; the file it leads to takes the bytes and
// keeps its permissions, wherever it lies and however many links lead there.
TEST(GraphicsFile, ASymbolicLinkStaysAndTheFileItNamesIsWritten) {
    test_helpers::TempDir dir("graphics-file");
    fs::create_directory(dir / "plots");
    fs::create_directory(dir / "elsewhere");
    const struct {
        const char* link;
        fs::path to;       // as the link holds it
        const char* file;  // the file it leads to, from the folder
        bool file_exists;
    } cases[] = {
        {"plots/ssb.wmf", "ssb-2024.wmf", "plots/ssb-2024.wmf", true},
        {"plots/tsb.ps", dir / "elsewhere" / "tsb.ps", "elsewhere/tsb.ps", true},
        {"plots/cohorts.svg", "../elsewhere/cohorts.svg", "elsewhere/cohorts.svg", true},
        {"plots/chain.cgm", "ssb.wmf", "plots/ssb-2024.wmf", true},  // a link to a link
        {"plots/new.dxf", "new-target.dxf", "plots/new-target.dxf", false},
    };
    // The fourth case runs after the first has created ssb-2024.wmf, so it skips the write and
    // resolves two links to a file whose mode is already 0640.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const fs::path link = dir / c.link, file = dir / c.file;
        if (c.file_exists && !fs::exists(file)) {
            test_helpers::write_file(file, "older plot");
            ::chmod(file.c_str(), 0640);
        }
        // The new.dxf link leads to a file that does not exist yet; it is created in plots, the
        // link's own folder.
        fs::create_symlink(c.to, link);
        write_graphics_file(link, c.link);
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
        EXPECT_EQ(test_helpers::read_file(file), c.link);
        if (c.file_exists) {
            EXPECT_EQ(fs::status(file).permissions(),
                      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        }
    }
    // The five links plus the two files created through them, with no temporary file left in
    // either folder.
    EXPECT_EQ(names_in(dir / "plots"),
              (std::vector<std::string>{"chain.cgm", "cohorts.svg", "new-target.dxf", "new.dxf",
                                        "ssb-2024.wmf", "ssb.wmf", "tsb.ps"}));
    EXPECT_EQ(names_in(dir / "elsewhere"), (std::vector<std::string>{"cohorts.svg", "tsb.ps"}));

    // Links that lead round in a circle: said so, and nothing is written.
    fs::create_symlink("loop-b.bmp", dir / "plots" / "loop-a.bmp");
    fs::create_symlink("loop-a.bmp", dir / "plots" / "loop-b.bmp");
    EXPECT_THROW(write_graphics_file(dir / "plots" / "loop-a.bmp", "x"), GraphicsFileError);
    // Nine: the seven names above and the two looping links, so the failed call created nothing.
    EXPECT_EQ(names_in(dir / "plots").size(), 9u);
}

TEST(GraphicsFile, AFailedWriteSaysWhichFileAndWhyAndLeavesNothingBehind) {
    test_helpers::TempDir dir("graphics-file");
    const fs::path missing_folder = dir / "no such folder" / "plot.ps";
    try {
        // The folder does not exist, so the temporary file cannot be opened, and strerror's text
        // for the failed open ends the message.
        write_graphics_file(missing_folder, "x");
        FAIL() << "no error";
    } catch (const GraphicsFileError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot write the file " + missing_folder.string() +
                                             ": No such file or directory");
    }

    fs::create_directory(dir / "plot.cgm");
    // A folder under the name is refused before any temporary file is made.
    EXPECT_THROW(write_graphics_file(dir / "plot.cgm", "x"), GraphicsFileError);

    // A write cut short (here by the file size limit) keeps the older file as it was.
    const fs::path file = dir / "plot.dxf";
    write_graphics_file(file, "older drawing");
    std::string message;
    {
        const test_helpers::FullDisk full(4096);
        try {
            // 100000 bytes run past the limit that FullDisk sets, so a write fails and the
            // temporary file is unlinked before the error is thrown.
            write_graphics_file(file, std::string(100000, 'x'));
        } catch (const GraphicsFileError& e) {
            message = e.what();
        }
    }
    EXPECT_EQ(message, "Cannot write the file " + file.string() + ": File too large");
    EXPECT_EQ(test_helpers::read_file(file), "older drawing");
    // Only the folder and the older file remain: the missing folder was never created and the
    // cut-short temporary file was removed.
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"plot.cgm", "plot.dxf"}));
}

// Any of the six extensions, in any letter case, decides the format; otherwise the filter's
// extension is added. A bare trailing point is dropped first ("ssb." becomes "ssb.dxf"), and only
// the last extension counts ("plot.svg.bak" gets ".bmp").
TEST(SaveTarget, ATypedExtensionOfTheSixChoosesTheFormatElseTheFilterDoes) {
    using F = PlotFileFormat;
    const struct {
        const char* chosen;
        F filter;
        F format;
        const char* file;
    } cases[] = {
        {"/data/year effects", F::windows_metafile, F::windows_metafile, "/data/year effects.wmf"},
        {"/data/ssb.svg", F::windows_metafile, F::svg, "/data/ssb.svg"},
        {"/data/SSB.CGM", F::bitmap, F::cgm, "/data/SSB.CGM"},
        {"/data/ssb.Ps", F::dxf, F::postscript, "/data/ssb.Ps"},
        {"/data/ssb.bmp", F::cgm, F::bitmap, "/data/ssb.bmp"},
        {"/data/ssb.dxf", F::cgm, F::dxf, "/data/ssb.dxf"},
        {"/data/ssb.wmf", F::cgm, F::windows_metafile, "/data/ssb.wmf"},
        {"/data/ssb.", F::dxf, F::dxf, "/data/ssb.dxf"},
        {"/data/run 2.5", F::postscript, F::postscript, "/data/run 2.5.ps"},
        {"/data/notes.txt", F::cgm, F::cgm, "/data/notes.txt.cgm"},
        {"/data/plot.svg.bak", F::bitmap, F::bitmap, "/data/plot.svg.bak.bmp"},
        {"residuals", F::svg, F::svg, "residuals.svg"},
    };
    for (const auto& c : cases) {
        const SaveTarget target = resolve_save_target(c.chosen, c.filter);
        EXPECT_EQ(target.format, c.format) << c.chosen;
        EXPECT_EQ(target.file, fs::path(c.file)) << c.chosen;
    }
}

// Each character outside the target set, each control character (tab and DEL here) and each
// undecodable unit gives one question mark: a cut-short sequence gives one, the overlong pair
// gives two, and the surrogate gives one.
TEST(TextEncoding, CharactersOutsideTheSetAndMalformedUtf8BecomeQuestionMarks) {
    const struct {
        const char* utf8;
        const char* latin1;
        const char* windows1252;
    } cases[] = {
        {"Mean Z ( 2- 4)", "Mean Z ( 2- 4)", "Mean Z ( 2- 4)"},
        {"\xC3\x98resund \xC2\xB1", "\xD8resund \xB1", "\xD8resund \xB1"},  // Ø, ±
        {"\xE2\x82\xAC \xE2\x80\x93 \xC5\x92", "? ? ?", "\x80 \x96 \x8C"},  // €, en dash, Œ
        {"\xE2\x89\xA5 \xF0\x9F\x90\x9F", "? ?", "? ?"},                    // ≥, a fish
        {"a\tb\x7F", "a?b?", "a?b?"},                                       // control characters
        {"\xC3", "?", "?"},                                                 // cut short
        {"\xC0\xAF|\xED\xA0\x80|\xFF", "??|?|?", "??|?|?"},                 // overlong, surrogate
    };
    for (const auto& c : cases) {
        EXPECT_EQ(to_latin1(c.utf8), c.latin1) << c.utf8;
        EXPECT_EQ(to_windows1252(c.utf8), c.windows1252) << c.utf8;
    }
}

}  // namespace
}  // namespace kovra::devices
