#include "full_results_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <tuple>

#include "grid.h"
#include "qmath.h"

namespace qel {

namespace {

constexpr int kColumnWidth = 80;
constexpr int kWideColumn = 100;
constexpr int kRowHeight = 25;
const QString kNoValue = QStringLiteral("---");

// Puts a grid on a new page of `tabs`.
void add_page(QTabWidget* tabs, QWidget* content, const QString& caption) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(content);
    tabs->addTab(page, caption);
}

}  // namespace

FullResultsWindow::FullResultsWindow(const AssessmentData& data, const GlobalStatistics& statistics,
                                     QWidget* parent)
    : TextCopyWindow(parent), d_(data), s_(statistics) {
    setWindowTitle(tr("Full Results"));
    tabs_ = new QTabWidget;
    build_global_data();
    build_catch_number();
    build_catch_weight();
    build_vpa_number();
    build_vpa_weight();
    build_mortality();
    build_global_results();
    tabs_->setCurrentIndex(0);

    set_scrolled_pages(tabs_, QSize(560, 360));
}

StringGrid* FullResultsWindow::add_grid(int rows, int columns, int fixed_rows, int fixed_columns,
                                        int column_width) {
    auto* grid = new StringGrid(rows, columns, fixed_rows, fixed_columns, column_width);
    grids_.push_back(grid);
    return grid;
}

QString FullResultsWindow::class_label(int i) const {
    if (i == d_.num_classes - 1 && d_.has_plus_class()) return "+";
    return QString::number(i + 1);
}

QString FullResultsWindow::biomass_balance_label() const {
    return balance_label_->text();
}

void FullResultsWindow::build_global_data() {
    const int n = d_.num_classes;
    const QStringList headings = {"Class",       "Lower Age",    "Mean Age",    "Lower Length",
                                  "Mean Length", "Lower Weight", "Mean Weight", "Maturity ratio"};
    StringGrid* grid = add_grid(n + 2, 8, 1, 1, kColumnWidth);
    put_row(grid, 0, headings);
    for (int i = 0; i < n; ++i) {
        const bool last = i == n - 1;
        QStringList values = {fixed(d_.age_limit.at(i), 6, 3),    fixed(d_.mean_age.at(i), 6, 3),
                              fixed(d_.length_limit.at(i), 6, 3), fixed(d_.mean_length.at(i), 6, 3),
                              fixed(d_.weight_limit.at(i), 7, 3), fixed(d_.mean_weight.at(i), 7, 3),
                              general(d_.maturity.at(i), 7, 3)};
        grid->set(i + 1, 0, class_label(i));
        for (int c = 0; c < values.size(); ++c) grid->set(i + 1, c + 1, values[c]);
        if (last) {
            // The last class line of the text has the weight at its limit with one digit
            // less and no tab at its end.
            values[4] = fixed(d_.weight_limit.at(i), 6, 3);
            append(class_label(i) + "\t" + values.join('\t'));
        } else {
            append(class_label(i) + "\t" + values.join('\t') + "\t");
        }
    }
    const QString bound = d_.has_plus_class() ? QString("upper bound") : QString::number(n + 1);
    const QString t = fixed(d_.age_limit.at(n), 6, 3);
    const QString L = fixed(d_.length_limit.at(n), 6, 3);
    const QString W = fixed(d_.weight_limit.at(n), 6, 3);
    grid->set(n + 1, 0, bound);
    grid->set(n + 1, 1, t);
    grid->set(n + 1, 3, L);
    grid->set(n + 1, 5, W);
    append(bound + "\t" + t + "\t---\t" + L + "\t---\t" + W + "\t---");
    add_page(tabs_, grid, tr("Global data"));
}

void FullResultsWindow::put_row(StringGrid* grid, int row, const QStringList& cells) {
    for (int c = 0; c < cells.size(); ++c) grid->set(row, c, cells[c]);
    append(cells.join('\t'));
}

QStringList FullResultsWindow::with_gears(QStringList cells, long double total, const Vector& gears,
                                          int precision, int decimals, long double scale) const {
    cells << fixed(total, precision, decimals);
    for (int j = 0; j < d_.num_gears; ++j) cells << fixed(gears.at(j) * scale, precision, decimals);
    return cells;
}

QStringList FullResultsWindow::gear_headings(QStringList headings, const QString& gear) const {
    for (int j = 1; j <= d_.num_gears; ++j) headings << gear + QString::number(j);
    return headings;
}

void FullResultsWindow::build_catch_number() {
    const int n = d_.num_classes;
    StringGrid* grid = add_grid(n + 4, d_.num_gears + 2, 1, 1, kColumnWidth);
    append("Catch in Numbers");
    put_row(grid, 0, gear_headings({"Class", "Total catch"}, "Catch of gear "));
    for (int i = 0; i < n; ++i)
        put_row(grid, i + 1,
                with_gears({class_label(i)}, d_.class_catch.at(i), d_.raised_catch.row(i), 15, 2));
    put_row(grid, n + 1, with_gears({"Total"}, s_.catch_number, s_.catch_number_gear, 15, 2));
    put_row(grid, n + 2, with_gears({"Mean Age"}, s_.catch_mean_age, s_.catch_mean_age_gear, 6, 3));
    put_row(grid, n + 3,
            with_gears({"Mean Length"}, s_.catch_mean_length, s_.catch_mean_length_gear, 6, 3));
    add_page(tabs_, grid, tr("Catch -- Number"));
}

void FullResultsWindow::build_catch_weight() {
    const int n = d_.num_classes;
    const int g = d_.num_gears;
    StringGrid* grid = add_grid(n + 3, g + 2, 1, 1, kColumnWidth);
    append("Catch in Weight");
    put_row(grid, 0, gear_headings({"Class", "Total catch"}, "Catch of gear "));
    for (int i = 0; i < n; ++i) {
        const long double w = d_.mean_weight.at(i);
        put_row(grid, i + 1,
                with_gears({class_label(i)}, d_.class_catch.at(i) * w, d_.raised_catch.row(i), 15,
                           2, w));
    }
    put_row(grid, n + 1, with_gears({"Total"}, s_.catch_weight, s_.catch_weight_gear, 15, 2));
    // The grid has no total share; the text copy gives it as 100.
    grid->set(n + 2, 0, "Percentage");
    grid->set(n + 2, 1, kNoValue);
    QString line = "Percentage\t100";
    for (int j = 0; j < g; ++j) {
        const QString pct = fixed(qdiv(100 * s_.catch_weight_gear[j], s_.catch_weight), 6, 2);
        grid->set(n + 2, j + 2, pct);
        line += "\t" + pct;
    }
    append(line);
    add_page(tabs_, grid, tr("Catch -- Weight"));
}

void FullResultsWindow::build_vpa_number() {
    const int n = d_.num_classes;
    StringGrid* grid = add_grid(n + 4, 3, 1, 1, kColumnWidth);
    append("VPA Results--Numbers");
    put_row(grid, 0, {"Class", "Initial number", "Mean number"});
    for (int i = 0; i < n; ++i)
        put_row(grid, i + 1,
                {class_label(i), fixed(d_.N.at(i), 15, 2), fixed(number_years(d_, i), 15, 2)});
    put_row(grid, n + 1, {"Total", kNoValue, fixed(s_.mean_number_total, 15, 2)});
    put_row(grid, n + 2, {"Stock Mean Age", kNoValue, fixed(s_.stock_mean_age(), 6, 3)});
    put_row(grid, n + 3, {"Stock Mean Length", kNoValue, fixed(s_.stock_mean_length(), 6, 3)});
    add_page(tabs_, grid, tr("VPA -- Number"));
}

void FullResultsWindow::build_vpa_weight() {
    const int n = d_.num_classes;
    StringGrid* grid = add_grid(n + 3, 3, 1, 1, kColumnWidth);
    append("VPA Results--Weight");
    put_row(grid, 0, {"Class", "Initial Weight", "Mean Weight"});
    for (int i = 0; i < n; ++i)
        put_row(grid, i + 1,
                {class_label(i),
                 fixed(static_cast<long double>(d_.N.at(i)) * d_.weight_limit.at(i), 15, 2),
                 fixed(number_years(d_, i) * d_.mean_weight.at(i), 15, 2)});
    put_row(grid, n + 1, {"Total", kNoValue, fixed(s_.mean_biomass, 15, 2)});
    put_row(grid, n + 2, {"SSB", kNoValue, fixed(s_.ssb, 15, 2)});
    add_page(tabs_, grid, tr("VPA -- Weight"));
}

void FullResultsWindow::build_mortality() {
    const int n = d_.num_classes;
    StringGrid* grid = add_grid(n + 3, d_.num_gears + 3, 1, 1, kColumnWidth);
    append("VPA Results--Mortalities");
    put_row(grid, 0, gear_headings({"Class", "Z", "Total F"}, "F of gear "));
    for (int i = 0; i < n; ++i)
        put_row(grid, i + 1,
                with_gears({class_label(i), fixed(d_.Z.at(i), 6, 3)}, d_.F.at(i), d_.F_gear.row(i),
                           6, 3));
    put_row(
        grid, n + 1,
        with_gears({"Mean Mort. rates", fixed(s_.mean_Z, 6, 3)}, s_.mean_F, s_.mean_F_gear, 6, 3));
    put_row(grid, n + 2, with_gears({"Global Fs", kNoValue}, s_.global_F, s_.global_F_gear, 6, 3));
    add_page(tabs_, grid, tr("VPA -- Mortality rates"));
}

void FullResultsWindow::build_global_results() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    StringGrid* critical = add_grid(3, 3, 1, 1, kWideColumn);
    critical->set_row_height(kRowHeight);
    const QStringList heading = {"", "Critical age", "Critical length"};
    for (int c = 0; c < 3; ++c) critical->set(0, c, heading[c]);
    append("---\tCritical age\tCritical length");
    const auto critical_row = [&](int r, const QString& label, long double age,
                                  long double length) {
        put_row(critical, r, {label, fixed(age, 6, 3), fixed(length, 6, 3)});
    };
    critical_row(1, "Current stock", s_.critical_age, s_.critical_length);
    critical_row(2, "Virgin stock", s_.virgin_critical_age, s_.virgin_critical_length);
    critical->fit_to_contents();
    layout->addWidget(critical);

    auto* equation = new QGroupBox(tr("General Biomass Equation"));
    auto* equation_layout = new QVBoxLayout(equation);
    const QString balance = "Total Biomass balance (D): " + fixed(s_.biomass_balance, 15, 2);
    balance_label_ = new QLabel(balance);
    equation_layout->addWidget(balance_label_);
    append(balance);

    StringGrid* parts = add_grid(5, 3, 1, 1, kWideColumn);
    parts->set_row_height(kRowHeight);
    parts->set(0, 1, "Biomass");
    parts->set(0, 2, "Percentage");
    append("---\tBiomass\tPercentage");
    const std::tuple<const char*, long double, long double> part_rows[] = {
        {"Recruitment", s_.recruitment_biomass, s_.recruitment_pct_D},
        {"Growth", s_.growth_biomass, s_.growth_pct_D},
        {"Natural death", s_.natural_deaths, s_.natural_pct_D},
        {"Fishing", s_.fishing_deaths, s_.fishing_pct_D},
    };
    int r = 1;
    for (const auto& [label, biomass, pct] : part_rows)
        put_row(parts, r++, {label, fixed(biomass, 15, 2), fixed(pct, 6, 2)});
    parts->fit_to_contents();

    StringGrid* ratios = add_grid(5, 2, 0, 1, kWideColumn);
    ratios->set_row_height(kRowHeight);
    const std::pair<const char*, long double> ratio_rows[] = {
        {"R/B(mean)", s_.recruitment_pct_B},
        {"D/B(mean)", s_.turnover_pct_B},
        {"B(max)/B(mean)", s_.bmax_pct_B},
        {"B(max)/D", s_.bmax_pct_D},
    };
    r = 0;
    for (const auto& [label, value] : ratio_rows) put_row(ratios, r++, {label, fixed(value, 6, 2)});
    ratios->fit_to_contents();

    auto* grids = new QHBoxLayout;
    grids->addWidget(parts);
    grids->addWidget(ratios);
    grids->addStretch();
    equation_layout->addLayout(grids);
    layout->addWidget(equation);
    layout->addStretch();
    tabs_->addTab(page, tr("Global Results"));
}

}  // namespace qel
