#include "output_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "temp_dir.h"

namespace kovra {
namespace {

namespace fs = std::filesystem;

// A result file that cannot be written names the folder it was to go in: the current
// directory for the bare names the analyses use, which the user may not have in mind.
TEST(ResultFile, AFileThatCannotBeWrittenIsNamedWithItsFolder) {
    const test_helpers::TempCurrentDir dir("kovra-result-file");
    const std::string here = fs::current_path().string();
    fs::create_directory("kovra_sum.dat");  // a folder in the way
    const struct {
        const char* name;
        std::string message;
    } cases[] = {
        {"kovra_sum.dat",
         "Error writing file: kovra_sum.dat in the folder " + here + " (Is a directory)"},
        {"missing/kovravar.dat", "Error writing file: missing/kovravar.dat in the folder " + here +
                                     "/missing (No such file or directory)"},
    };
    for (const auto& c : cases) {
        try {
            ResultFile file(c.name);
            ADD_FAILURE() << c.name << " was written";
        } catch (const OutputFileError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

}  // namespace
}  // namespace kovra
