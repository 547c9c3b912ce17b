// Questions and messages put to the user. The windows implement this with message
// boxes; tests script the answers.
#pragma once

#include <string>

namespace kovra {

class Prompts {
  public:
    virtual ~Prompts() = default;
    // Yes/No question with a question icon and Yes as the default; true for Yes.
    virtual bool ask_yes_no(const std::string& title, const std::string& text) = 0;
    // An error the user must acknowledge (a stop icon and OK).
    virtual void show_error(const std::string& title, const std::string& text) = 0;
};

}  // namespace kovra
