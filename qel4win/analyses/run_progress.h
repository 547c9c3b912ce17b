// Progress of a long analysis, and the way to stop it.
//
// An analysis that can run for long (the transition, yield per recruit, sensitivity)
// takes an optional RunProgress. It tells it every so often how many of its steps are done
// out of how many, and asks it whether to go on; told to stop, it ends at once by throwing
// RunCancelled, which is no computing error. Since the analyses work on a copy of the data
// set, a run that is cancelled leaves the data set as it was.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace qel {

class RunProgress {
  public:
    virtual ~RunProgress() = default;
    // `done` of `total` steps are done (0 <= done <= total); false stops the run.
    virtual bool go_on(std::int64_t done, std::int64_t total) = 0;
};

// How a run that was told to stop ends.
class RunCancelled : public std::runtime_error {
  public:
    RunCancelled() : std::runtime_error("the run was cancelled") {}
};

// Counts the steps of a run and tells its progress (if any) after every `every` steps and
// at the end; throws RunCancelled when the progress says to stop. Steps that cost some
// microseconds each are told in blocks, so that telling costs nothing next to them.
class ProgressSteps {
  public:
    ProgressSteps(RunProgress* progress, std::int64_t total, std::int64_t every = 1)
        : progress_(progress), total_(total), every_(every > 0 ? every : 1), next_(every_) {
        tell();  // the run has started: nothing done yet
    }

    void step(std::int64_t steps = 1) {
        done_ += steps;
        if (done_ >= next_ || done_ >= total_) {
            next_ = done_ + every_;
            tell();
        }
    }

  private:
    void tell() const {
        if (progress_ && !progress_->go_on(done_ < total_ ? done_ : total_, total_))
            throw RunCancelled();
    }

    RunProgress* progress_;
    std::int64_t total_;
    std::int64_t every_;
    std::int64_t next_;
    std::int64_t done_ = 0;
};

}  // namespace qel
