// Result files are written whole into the current directory, one record per line
// ending in CR LF. A file that cannot be created or written raises OutputFileError,
// which ends the command that wrote it; the program and the text already shown are
// kept. Its message names the file, the folder it was to be written in and why:
// "Error writing file: kovra_sum.dat in the folder /home/ann/turbot (Permission denied)".
#pragma once

#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kovra {

class OutputFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class ResultFile {
  public:
    // Creates (or replaces) the file; throws OutputFileError when that fails.
    explicit ResultFile(std::string name);
    ResultFile(const ResultFile&) = delete;
    ResultFile& operator=(const ResultFile&) = delete;

    // Writes one record followed by CR LF.
    void line(std::string_view record);
    // Flushes and closes; throws OutputFileError when the data did not reach the file.
    void close();

  private:
    [[noreturn]] void fail();

    std::string name_;
    std::ofstream out_;
};

}  // namespace kovra
