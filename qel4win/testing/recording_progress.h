// The progress of the engine tests: it records every report of a run and tells the run to
// stop at a given report, and it runs a check at each report, so that a test sees what
// the run had done when it was told to stop.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "analyses/run_progress.h"

namespace qel::test {

class RecordingProgress : public RunProgress {
  public:
    struct Report {
        std::int64_t done, total;
    };
    std::vector<Report> reports;
    // The report (from 1) at which the run is told to stop; 0 never.
    int stop_at = 0;
    // Called at each report, before the answer.
    std::function<void()> at_report;

    explicit RecordingProgress(int stop_at_report = 0) : stop_at(stop_at_report) {}

    bool go_on(std::int64_t done, std::int64_t total) override {
        reports.push_back({done, total});
        if (at_report) at_report();
        return stop_at == 0 || static_cast<int>(reports.size()) < stop_at;
    }

    // Whether the reports run from 0 of the total up to all of it, never back.
    bool complete_and_in_order() const {
        if (reports.empty() || reports.front().done != 0) return false;
        for (std::size_t i = 1; i < reports.size(); ++i)
            if (reports[i].done < reports[i - 1].done || reports[i].total != reports[0].total)
                return false;
        return reports.back().done == reports.back().total;
    }
};

}  // namespace qel::test
