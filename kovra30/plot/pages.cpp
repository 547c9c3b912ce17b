#include "plot/pages.h"

#include <array>

#include "plot/plots.h"

namespace kovra::plot {
namespace {

using drawing::Kit;

void mean_z_page(Kit& k, const PlotData& d, int) {
    plot_mean_z(k, d, false);
}
void ssb_page(Kit& k, const PlotData& d, int) {
    plot_ssb(k, d, false);
}
void tsb_page(Kit& k, const PlotData& d, int) {
    plot_tsb(k, d, false);
}
void recruitment_page(Kit& k, const PlotData& d, int) {
    plot_recruitment(k, d, false);
}
void summary_page(Kit& k, const PlotData& d, int) {
    plot_mean_z(k, d, true);
    plot_ssb(k, d, true);
    plot_tsb(k, d, true);
    plot_recruitment(k, d, true);
}
void retro_mean_z_page(Kit& k, const PlotData& d, int) {
    plot_retro_mean_z(k, d, false);
}
void retro_ssb_page(Kit& k, const PlotData& d, int) {
    plot_retro_ssb(k, d, false);
}
void retro_tsb_page(Kit& k, const PlotData& d, int) {
    plot_retro_tsb(k, d, false);
}
void retro_recruitment_page(Kit& k, const PlotData& d, int) {
    plot_retro_recruitment(k, d, false);
}
void retro_summary_page(Kit& k, const PlotData& d, int) {
    plot_retro_mean_z(k, d, true);
    plot_retro_ssb(k, d, true);
    plot_retro_tsb(k, d, true);
    plot_retro_recruitment(k, d, true);
}
template <void (*F)(Kit&, const PlotData&)>
void no_index(Kit& k, const PlotData& d, int) {
    F(k, d);
}

constexpr std::array<std::string_view, 4> kGroups{"Indices", "Model fits", "Diagnostics",
                                                  "Retrospective"};

const std::array<Page, 23> kPages{{
    {"Indices", "YC time-series", "time series yearclass", plot_time_series_yearclass, true},
    {"Indices", "Log YC time-series", "log time series yearclass", plot_log_time_series_yearclass,
     true},
    {"Indices", "Time-series", "time series year", plot_time_series_year, true},
    {"Indices", "Log time-series", "log time series year", plot_log_time_series_year, true},
    {"Indices", "Regressions", "age regressions", plot_age_regressions, true},
    {"Indices", "Cohorts", "cohorts", plot_cohorts, true},
    {"Model fits", "Year effects", "year effects", no_index<plot_year_effects>, false},
    {"Model fits", "Age effects", "age effects", no_index<plot_age_effects>, false},
    {"Model fits", "Cohort effects", "cohort effects", no_index<plot_cohort_effects>, false},
    {"Model fits", "Mean Z", "mean z", mean_z_page, false},
    {"Model fits", "SSB", "ssb", ssb_page, false},
    {"Model fits", "TSB", "tsb", tsb_page, false},
    {"Model fits", "Recruitment", "recruitment", recruitment_page, false},
    {"Model fits", "Summary", "summary", summary_page, false},
    {"Diagnostics", "Residuals", "residuals", plot_residuals, true},
    {"Retrospective", "Year effects", "retro year effects", no_index<plot_retro_year_effects>,
     false},
    {"Retrospective", "Age effects", "retro age effects", no_index<plot_retro_age_effects>, false},
    {"Retrospective", "Cohort effects", "retro cohort effects", no_index<plot_retro_cohort_effects>,
     false},
    {"Retrospective", "Mean Z", "retro mean z", retro_mean_z_page, false},
    {"Retrospective", "SSB", "retro ssb", retro_ssb_page, false},
    {"Retrospective", "TSB", "retro tsb", retro_tsb_page, false},
    {"Retrospective", "Recruitment", "retro recruitment", retro_recruitment_page, false},
    {"Retrospective", "Summary", "retro summary", retro_summary_page, false},
}};

}  // namespace

std::span<const std::string_view> page_groups() {
    return kGroups;
}

std::span<const Page> plot_pages() {
    return kPages;
}

const Page* find_page(std::string_view plot_name) {
    while (!plot_name.empty() && plot_name.back() == ' ') plot_name.remove_suffix(1);
    for (const auto& p : kPages)
        if (p.plot_name == plot_name) return &p;
    return nullptr;
}

drawing::Picture draw_page(const Page& page, const PlotData& d, int index_choice) {
    drawing::Picture picture;
    drawing::Kit kit(picture);
    page.draw(kit, d, index_choice);
    return picture;
}

}  // namespace kovra::plot
