// The questions a computation puts to the user while it runs. The windows ask them in
// message boxes titled with the program's main window title; tests script the answers.
#pragma once

#include <string>

namespace kovra {

class Prompts {
  public:
    virtual ~Prompts() = default;
    // Yes/No question with a question icon and Yes as the default; true for Yes.
    virtual bool ask_yes_no(const std::string& text) = 0;
};

}  // namespace kovra
