// Messages of the numerical library.
//
// The library's own error handler aborts the program on any error it detects. Ours,
// installed once before the first library call, only records the message and lets
// the call return its error status, which the caller turns into a result code. The
// fit and the regressions take the recorded messages and write them to their
// message file.
#pragma once

#include <string>
#include <vector>

namespace kovra::numerics {

// Installs the recording error handler; later calls do nothing.
void install_error_handler();

// The messages recorded since the last call, oldest first; the record is emptied.
std::vector<std::string> take_library_messages();

}  // namespace kovra::numerics
