// Full Results: the class-by-class report of the last VPA run on seven pages (class
// limits and means, catch in number and in weight by gear, VPA numbers and biomass,
// mortality rates, global results with the general biomass equation).
#pragma once

#include "result_window.h"

class QLabel;

namespace qel {

class FullResultsWindow : public ResultWindow {
    Q_OBJECT
  public:
    // `tables` are those of full_results_tables().
    explicit FullResultsWindow(ResultTables tables, QWidget* parent = nullptr);

    QLabel* balance_label() const { return balance_; }

  private:
    QWidget* global_results_page();

    QLabel* balance_ = nullptr;
};

}  // namespace qel
