// Full Results: the class-by-class report of the last VPA run on seven pages (class
// limits and means, catch in number and in weight by gear, VPA numbers and biomass,
// mortality rates, global results with the general biomass equation), built once when
// the window is created, with their text copy.
#pragma once

#include <vector>

#include "assessment_data.h"
#include "global_statistics.h"
#include "result_window.h"

class QLabel;
class QTabWidget;

namespace qel {

class StringGrid;

class FullResultsWindow : public TextCopyWindow {
    Q_OBJECT
  public:
    // Throws ComputeError when a class's mean number cannot be computed.
    FullResultsWindow(const AssessmentData& data, const GlobalStatistics& statistics,
                      QWidget* parent = nullptr);

    // Grids 1 to 9 in the order of the pages.
    StringGrid* grid(int number) const { return grids_.at(number - 1); }
    QTabWidget* pages() const { return tabs_; }
    QString biomass_balance_label() const;

  private:
    StringGrid* add_grid(int rows, int columns, int fixed_rows, int fixed_columns,
                         int column_width);
    void build_global_data();
    void build_catch_number();
    void build_catch_weight();
    void build_vpa_number();
    void build_vpa_weight();
    void build_mortality();
    void build_global_results();
    QString class_label(int i) const;
    // One row of a grid, and the same texts joined by tabs in the text copy.
    void put_row(StringGrid* grid, int row, const QStringList& cells);
    // `cells`, then the total and the value of each gear (times `scale`) in fixed(p, d).
    QStringList with_gears(QStringList cells, long double total, const Vector& gears, int precision,
                           int decimals, long double scale = 1) const;
    // `headings`, then `gear` followed by the number of each gear.
    QStringList gear_headings(QStringList headings, const QString& gear) const;

    const AssessmentData& d_;
    const GlobalStatistics& s_;
    QTabWidget* tabs_;
    QLabel* balance_label_ = nullptr;
    std::vector<StringGrid*> grids_;
};

}  // namespace qel
