// "YPR": the results of one yield-per-recruit analysis. The summary of the analysis runs
// across the top; below it the reference points, the series of points, or a page of
// points for each gear when the factor acts on each gear alone. The window keeps the
// options it was made with and its tables: opening another one, or choosing other
// options, leaves it as it is.
#pragma once

#include "analyses/yield_per_recruit.h"
#include "gui/result_window.h"

namespace qel {

class YprWindow : public ResultWindow {
    Q_OBJECT
  public:
    // `tables` are those of ypr_window_tables() for `options`.
    YprWindow(const YprOptions& options, ResultTables tables, QWidget* parent = nullptr);

    // Whether the window shows points over the effort factor, which a chart can take.
    bool shows_points() const { return options_.analysis == YprAnalysis::points; }

    // Against the effort factor, for a window of points; with the factor on each gear
    // alone, a refusal that says why.
    std::optional<GraphSource> graph_source() const override;

  private:
    YprOptions options_;
};

}  // namespace qel
