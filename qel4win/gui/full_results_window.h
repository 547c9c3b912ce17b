// Full Results: the class-by-class report of the last VPA run on seven pages (class
// limits and means, catch in number and in weight by gear, VPA numbers and biomass,
// mortality rates, global results with the general biomass equation).
#pragma once

#include "gui/result_window.h"

class QLabel;

namespace qel {

class FullResultsWindow : public ResultWindow {
    Q_OBJECT
  public:
    // `tables` are those of full_results_tables().
    explicit FullResultsWindow(ResultTables tables, QWidget* parent = nullptr);

    // Against the class: its limits and means, natural mortality, maturity, catch, VPA
    // numbers and biomass, and the mortality rates, as this window's tables hold them.
    std::optional<GraphSource> graph_source() const override;

  private:
    QWidget* global_results_page();

    QLabel* balance_ = nullptr;
};

}  // namespace qel
