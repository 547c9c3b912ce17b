/*
 * Builds the texts of import failures and throws them: fixed labels joined with file names, an
 * optional "line n: " prefix, and messages cut to the length limit.
 */
#include "import_error.h"

namespace kovra::lowestoft {

std::string cut_message(std::string message) {
    // Longer messages keep their first kMaxMessageLength bytes; shorter ones pass unchanged.
    if (message.size() > kMaxMessageLength) message.resize(kMaxMessageLength);
    return message;
}

std::string at_line(std::size_t line) {
    return "line " + std::to_string(line) + ": ";
}

std::string range_text(int first, int last) {
    return std::to_string(first) + " to " + std::to_string(last);
}

void fail_value(std::string_view file_name, std::size_t line, std::string what) {
    throw ImportError(kStatusBadValue, std::string(kReadErrorLabel) + std::string(file_name),
                      (line > 0 ? at_line(line) : std::string()) + what);
}

void fail_check(std::string_view label, std::string_view file_name, std::string detail) {
    throw ImportError(kStatusCheckFailed, std::string(label) + std::string(file_name),
                      std::move(detail));
}

}  // namespace kovra::lowestoft
