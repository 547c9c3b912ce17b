/*
 * Formats each GSL error into a text line and appends it, under a mutex, to one process-wide list
 * that take_library_messages drains.
 */
#include "gsl_messages.h"

#include <gsl/gsl_errno.h>

#include <mutex>

namespace kovra::numerics {
namespace {

std::mutex& message_mutex() {
    static std::mutex m;
    return m;
}

std::vector<std::string>& messages() {
    static std::vector<std::string> list;
    return list;
}

void record_error(const char* reason, const char* file, int line, int gsl_errno) {
    // The text is built before the lock is taken, so the lock covers only the append.
    std::string text = "GSL error " + std::to_string(gsl_errno) + " (" + gsl_strerror(gsl_errno) +
                       ") at " + (file ? file : "?") + ":" + std::to_string(line) + ": " +
                       (reason ? reason : "");
    std::lock_guard lock(message_mutex());
    messages().push_back(std::move(text));
}

}  // namespace

void install_error_handler() {
    static std::once_flag once;
    // call_once sets the handler exactly once, even when several threads make their first call
    // together.
    std::call_once(once, [] { gsl_set_error_handler(&record_error); });
}

std::vector<std::string> take_library_messages() {
    std::lock_guard lock(message_mutex());
    std::vector<std::string> taken;
    // Swapping hands back the recorded list and leaves the shared one empty in one step under the
    // lock.
    taken.swap(messages());
    return taken;
}

}  // namespace kovra::numerics
