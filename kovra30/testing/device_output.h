// For the writers' tests: running the independent readers (Ghostscript, libwmf, ezdxf) and
// reading what they give back. A reader that is missing fails the test with the package to
// install; scripts/setup.sh installs them all. And the Qt application object that the
// tests of the Qt devices need.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace kovra::testing {

struct CommandResult {
    int status = -1;     // exit status, -1 when the command could not be run
    std::string output;  // standard output and standard error together
};

inline std::string quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

inline CommandResult run_command(const std::string& command) {
    CommandResult result;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return result;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        result.output.append(buffer.data(), n);
    }
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline bool have_program(const std::string& program) {
    return run_command("command -v " + quoted(program)).status == 0;
}

// Fails the current test (and returns from it) when a reader program is missing.
#define REQUIRE_PROGRAM(program, package)                                                \
    do {                                                                                 \
        if (!::kovra::testing::have_program(program)) {                                  \
            FAIL() << "The program " << (program) << " is missing: install the package " \
                   << (package) << " (scripts/setup.sh does).";                          \
        }                                                                                \
    } while (false)

inline void write_bytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// A binary PPM image (P6, 8 bits a component), as Ghostscript's ppmraw device writes it.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    // The colour at column x, row y (row 0 at the top); white outside the image.
    std::array<int, 3> at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {255, 255, 255};
        const auto i = (static_cast<std::size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

inline Image read_ppm(const std::string& bytes) {
    Image image;
    std::size_t pos = 0;
    auto token = [&]() {
        while (pos < bytes.size() &&
               (std::isspace(static_cast<unsigned char>(bytes[pos])) || bytes[pos] == '#')) {
            if (bytes[pos] == '#') {
                while (pos < bytes.size() && bytes[pos] != '\n') ++pos;
            } else {
                ++pos;
            }
        }
        const std::size_t start = pos;
        while (pos < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[pos]))) ++pos;
        return bytes.substr(start, pos - start);
    };
    if (token() != "P6") return image;
    image.width = std::stoi(token());
    image.height = std::stoi(token());
    if (token() != "255") return {};
    ++pos;
    const std::size_t size = static_cast<std::size_t>(image.width) * image.height * 3;
    if (bytes.size() < pos + size) return {};
    image.rgb.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                     bytes.begin() + static_cast<std::ptrdiff_t>(pos + size));
    return image;
}

// A test environment holding a Qt application object of type App (QGuiApplication,
// QApplication) for the whole run: fonts, images and widgets need one. Registered with
// ::testing::AddGlobalTestEnvironment.
template <class App>
class QtApplication : public ::testing::Environment {
  public:
    explicit QtApplication(const std::string& name) : name_(name) {}
    void SetUp() override { app_ = std::make_unique<App>(argc_, argv_.data()); }
    void TearDown() override { app_.reset(); }

  private:
    int argc_ = 1;
    std::string name_;
    std::array<char*, 2> argv_{name_.data(), nullptr};
    std::unique_ptr<App> app_;
};

}  // namespace kovra::testing
