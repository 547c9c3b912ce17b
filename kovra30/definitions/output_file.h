// Result files are written whole into the current directory. A file that cannot be
// created or written raises OutputFileError, which ends the command that wrote it;
// the program and the text already shown are kept.
#pragma once

#include <stdexcept>
#include <string>

namespace kovra {

class OutputFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace kovra
