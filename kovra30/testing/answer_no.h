// Test support: prompts that answer No to every question, so that a fit that converges
// slowly is not run again.
#pragma once

#include <string>

#include "report/prompts.h"

namespace kovra::testing {

struct AnswerNo : Prompts {
    bool ask_yes_no(const std::string&) override { return false; }
};

}  // namespace kovra::testing
