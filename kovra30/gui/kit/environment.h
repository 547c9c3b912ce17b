// Local date and time, and the current directory.
#pragma once

#include <QString>
#include <functional>

namespace kovra::kit {

// A moment of the local clock, to the second.
struct LocalDateTime {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Where the program reads the time; tests inject a fixed moment.
using Clock = std::function<LocalDateTime()>;

// The system's local date and time.
LocalDateTime local_now();

// Makes `folder` the process's current directory; false when it cannot.
bool change_directory(const QString& folder);

}  // namespace kovra::kit
