// Where the program's text lines go. The text output window implements it; tests
// collect the lines in memory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kovra {

class TextOutput {
  public:
    virtual ~TextOutput() = default;
    // Appends one line; it shows soon, at the latest at the next flush().
    virtual void text(std::string_view line) = 0;
    // Makes the text window current and brings it to the front.
    virtual void select() {}
    // Shows every line written so far; called before long work, during which the
    // window could not show lines that are still waiting to be painted.
    virtual void flush() {}
};

// Collects lines in memory, for tests and for building output off screen.
class LineBuffer : public TextOutput {
  public:
    void text(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

}  // namespace kovra
