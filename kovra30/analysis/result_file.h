// A text file written whole into the current directory, one record per line, each
// line ending in a carriage return and a line feed. Creating or writing it raises
// OutputFileError with the file's name and the reason; the file is closed first.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace kovra {

class ResultFile {
  public:
    // Creates the file, replacing one of the same name.
    explicit ResultFile(std::string name);
    ~ResultFile();
    ResultFile(const ResultFile&) = delete;
    ResultFile& operator=(const ResultFile&) = delete;

    void line(std::string_view text);
    // Writes out what is buffered and closes the file.
    void close();

  private:
    [[noreturn]] void fail(int error);

    std::string name_;
    std::FILE* file_ = nullptr;
};

}  // namespace kovra
