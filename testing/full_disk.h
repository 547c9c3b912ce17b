// For tests of both programs: a disk that fills up, for the writes that must leave an
// older file as it was when they cannot be made whole.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace test_helpers {

// While it lives, no file of the process grows beyond `bytes`: a write past that fails
// (with EFBIG) as on a disk that is full, and the process goes on.
class FullDisk {
  public:
    explicit FullDisk(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        ignored_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, ignored_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

  private:
    rlimit before_{};
    void (*ignored_)(int) = nullptr;
};

}  // namespace test_helpers
