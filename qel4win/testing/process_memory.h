// The memory that the running test process holds, as the system counts it.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <fstream>

namespace qel::test {

// The resident set of this process in bytes; 0 where the system does not tell it.
inline std::size_t resident_bytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace qel::test
