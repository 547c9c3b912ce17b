// How the Lowestoft import reports what went wrong.
//
// Every early end of an import carries a status for the main program (0 nothing to
// report, 1 a content check failed, -1 a read met the end of a file, -2 a file named in
// the index file does not exist, another positive value a read that failed), a message
// of a fixed text followed by the file's name, and, where it helps the user find the
// fault, a detail that names the line and what was wrong with it.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace kovra::lowestoft {

inline constexpr int kStatusCheckFailed = 1;
inline constexpr int kStatusEndOfFile = -1;
inline constexpr int kStatusMissingFile = -2;
// A value that a read needs and cannot take: not a number, an empty item, a slash,
// or a line that ends too soon.
inline constexpr int kStatusBadValue = 5010;
// A file that exists but cannot be read: not a regular file, too large, no permission.
inline constexpr int kStatusCannotRead = 5000;

// Labels that the read failures and the data passes put before a file's name; each is
// 33 characters long so that the names line up.
inline constexpr std::string_view kEndOfFileLabel = "End of file encountered:         ";
inline constexpr std::string_view kReadErrorLabel = "Error reading file:              ";
inline constexpr std::string_view kNoErrorsLabel = "No errors in reading file:       ";

// Messages are texts of at most 255 characters.
inline constexpr std::size_t kMaxMessageLength = 255;

std::string cut_message(std::string message);

// An early end of the import, thrown by the stage that finds it and turned into the
// import's result by the driver.
class ImportError : public std::runtime_error {
  public:
    ImportError(int status, std::string message, std::string detail = {})
        : std::runtime_error(cut_message(std::move(message))),
          status_(status),
          detail_(std::move(detail)) {}
    int status() const { return status_; }
    std::string message() const { return what(); }
    const std::string& detail() const { return detail_; }

  private:
    int status_;
    std::string detail_;
};

// Pieces of a detail: "line n: " before what is wrong on line n of a file, and a range
// of ages or years as "first to last".
std::string at_line(std::size_t line);
std::string range_text(int first, int last);

// A value read from line `line` of a file (counted from 1) that the import cannot use,
// because what it computes from it cannot be represented: refused as a bad number.
[[noreturn]] void fail_value(std::string_view file_name, std::size_t line, std::string what);

// A content check that failed: status 1, label and file name.
[[noreturn]] void fail_check(std::string_view label, std::string_view file_name,
                             std::string detail = {});

}  // namespace kovra::lowestoft
