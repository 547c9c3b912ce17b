#include "import_error.h"

namespace kovra::import {

std::string cut_message(std::string message) {
    if (message.size() > kMaxMessageLength) message.resize(kMaxMessageLength);
    return message;
}

void fail_check(std::string_view label, std::string_view file_name, std::string detail) {
    throw ImportError(kStatusCheckFailed, std::string(label) + std::string(file_name),
                      std::move(detail));
}

}  // namespace kovra::import
