// Summary: the global statistics of the last VPA run on two pages, "Population" and
// "Catch".
#pragma once

#include "gui/result_window.h"

namespace qel {

class SummaryWindow : public ResultWindow {
    Q_OBJECT
  public:
    // `tables` are those of summary_tables().
    explicit SummaryWindow(ResultTables tables, QWidget* parent = nullptr);
};

}  // namespace qel
