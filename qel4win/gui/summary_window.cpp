#include "summary_window.h"

#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>

#include "grid.h"
#include "qmath.h"

namespace qel {

namespace {

constexpr int kRowHeight = 25;

}  // namespace

SummaryWindow::SummaryWindow(const AssessmentData& d, const GlobalStatistics& s, QWidget* parent)
    : TextCopyWindow(parent) {
    setWindowTitle(tr("Summary"));
    const int g = d.num_gears;
    const long double D = s.biomass_balance;
    const long double B = s.mean_biomass;

    auto* tabs = new QTabWidget;
    auto* population_page = new QWidget;
    auto* catch_page = new QWidget;
    tabs->addTab(population_page, tr("Population"));
    tabs->addTab(catch_page, tr("Catch"));

    // Catch page, upper grid: totals and gears.
    catch_ = new StringGrid(8, g + 2, 1, 1, 85);
    catch_->set(0, 1, "Total");
    QString heading = "---\tTotal";
    for (int j = 1; j <= g; ++j) {
        catch_->set(0, j + 1, QString("Gear %1").arg(j));
        heading += QString("\tGear %1").arg(j);
    }
    append(heading);
    struct CatchRow {
        const char* label;
        const char* text_label;
        long double total;
        std::function<long double(int)> gear;
        int precision, decimals;
    };
    const CatchRow rows[] = {
        {"Catch mean age", "Catch mean age", s.catch_mean_age,
         [&](int j) { return s.catch_mean_age_gear[j]; }, 8, 3},
        {"Catch mean length", "Catch mean length", s.catch_mean_length,
         [&](int j) { return s.catch_mean_length_gear[j]; }, 8, 3},
        {"Mean F", "Mean F", s.mean_F, [&](int j) { return s.mean_F_gear[j]; }, 8, 3},
        {"Global F", "Global F", s.global_F, [&](int j) { return s.global_F_gear[j]; }, 8, 3},
        {"Total catch", "Total catch", s.catch_weight,
         [&](int j) { return s.catch_weight_gear[j]; }, 15, 2},
        {"Catch/D", "Catch/D%", qdiv(100 * s.catch_weight, D),
         [&](int j) { return qdiv(100 * s.catch_weight_gear[j], D); }, 6, 2},
        {"Catch/B", "Catch/B%", qdiv(100 * s.catch_weight, B),
         [&](int j) { return qdiv(100 * s.catch_weight_gear[j], B); }, 6, 2},
    };
    int r = 1;
    for (const auto& row : rows) {
        catch_->set(r, 0, row.label);
        const QString total = fixed(row.total, row.precision, row.decimals);
        catch_->set(r, 1, total);
        QString line = QString(row.text_label) + "\t" + total;
        for (int j = 0; j < g; ++j) {
            const QString value = fixed(row.gear(j), row.precision, row.decimals);
            catch_->set(r, j + 2, value);
            line += "\t" + value;
        }
        append(line);
        ++r;
    }

    // Catch page, lower grid: per-recruit values.
    per_recruit_ = new StringGrid(2, g + 3, 1, 0, 85);
    QStringList names = {"B/R", "SSB/R", "Y/R"};
    QStringList values = {fixed(s.biomass_per_recruit, 15, 3), fixed(qdiv(s.ssb, d.N.at(0)), 15, 3),
                          fixed(s.yield_per_recruit, 15, 3)};
    for (int j = 0; j < g; ++j) {
        names << QString("Y/R Gear %1").arg(j + 1);
        values << fixed(s.yield_per_recruit_gear[j], 15, 3);
    }
    for (int c = 0; c < names.size(); ++c) {
        per_recruit_->set(0, c, names[c]);
        per_recruit_->set(1, c, values[c]);
    }
    per_recruit_->set_row_height(kRowHeight);
    per_recruit_->setFixedHeight(65);
    append("");
    append(names.join('\t'));
    append(values.join('\t'));

    // Population page.
    population_ = new StringGrid(13, 2, 0, 0, 170);
    population_->set_row_height(kRowHeight);
    const std::pair<const char*, QString> population[] = {
        {"Current Stock Mean Age", fixed(s.stock_mean_age(), 6, 3)},
        {"Current Stock Critical Age", fixed(s.critical_age, 6, 3)},
        {"Virgin Stock Critical Age", fixed(s.virgin_critical_age, 6, 3)},
        {"Current Stock Mean Length", fixed(s.stock_mean_length(), 6, 3)},
        {"Current Stock Critical Length", fixed(s.critical_length, 6, 3)},
        {"Virgin Stock Critical Length", fixed(s.virgin_critical_length, 6, 3)},
        {"Number of recruits, R", fixed(d.N.at(0), 15, 2)},
        {"Mean Biomass, Bmean", fixed(s.mean_biomass, 15, 2)},
        {"Spawning Stock Biomass, SSB", fixed(s.ssb, 15, 2)},
        {"Biomass Balance, D", fixed(s.biomass_balance, 15, 2)},
        {"Natural death/D", fixed(s.natural_pct_D, 6, 2)},
        {"Bmax/Bmean", fixed(s.bmax_pct_B, 6, 2)},
        {"Turnover, D/Bmean", fixed(s.turnover_pct_B, 6, 2)},
    };
    r = 0;
    for (const auto& [label, value] : population) {
        population_->set(r, 0, label);
        population_->set(r, 1, value);
        append(QString(label) + "\t" + value);
        ++r;
    }
    population_->fit_to_contents();

    auto* population_layout = new QVBoxLayout(population_page);
    population_layout->addWidget(population_);
    population_layout->addStretch();
    auto* catch_layout = new QVBoxLayout(catch_page);
    catch_layout->addWidget(catch_, 1);
    catch_layout->addWidget(per_recruit_);
    tabs->setCurrentIndex(0);

    set_scrolled_pages(tabs, QSize(400, 380));
}

}  // namespace qel
