// Summary: the global statistics of the last VPA run on two pages, "Population" and
// "Catch", built once when the window is created, with their text copy.
#pragma once

#include "assessment_data.h"
#include "global_statistics.h"
#include "result_window.h"

namespace qel {

class StringGrid;

class SummaryWindow : public TextCopyWindow {
    Q_OBJECT
  public:
    // Throws ComputeError when the statistics allow no summary (no recruits).
    SummaryWindow(const AssessmentData& data, const GlobalStatistics& statistics,
                  QWidget* parent = nullptr);

    StringGrid* population_grid() const { return population_; }
    StringGrid* catch_grid() const { return catch_; }
    StringGrid* per_recruit_grid() const { return per_recruit_; }

  private:
    StringGrid* population_;
    StringGrid* catch_;
    StringGrid* per_recruit_;
};

}  // namespace qel
