/*
 * Holds the fixed table of plot pages and draws a page from it. The adapters no_index, whole_page
 * and quadrants wrap plot functions of three different signatures into the single DrawPage
 * signature, so every table row holds a plain function pointer. The plot function, not the
 * adapter, chooses which quadrant to use when quadrants passes summary_page as true. draw_page
 * records the page's drawing into a new Picture and returns it.
 */
#include "plot/pages.h"

#include <array>

#include "plot/plots.h"

namespace kovra::plot {
namespace {

using picture::Kit;

using StockSummaryPlot = void (*)(Kit&, const PlotData&, bool summary_page);

// A page of one plot that ignores the Index choice.
template <void (*F)(Kit&, const PlotData&)>
void no_index(Kit& k, const PlotData& d, int) {
    // The Index choice is dropped, so the picture is the same for every choice; rows built this
    // way set depends_on_index to false.
    F(k, d);
}
// A page of one stock summary plot over the whole surface.
template <StockSummaryPlot F>
void whole_page(Kit& k, const PlotData& d, int) {
    // Passing false makes the plot use the whole surface instead of one quadrant.
    F(k, d, false);
}
// A summary page: four stock summary plots, one in each quadrant.
template <StockSummaryPlot... F>
void quadrants(Kit& k, const PlotData& d, int) {
    (F(k, d, true), ...);
}

// Each row's group in kPages repeats one of these captions exactly, so renaming a group means
// changing both places.
constexpr std::array<std::string_view, 4> kGroups{"Indices", "Model fits", "Diagnostics",
                                                  "Retrospective"};

// Table order is tab order, group by group. Plot names must stay unique because pages are looked
// up by them. If there were fewer rows than 23, the extra rows would be value-initialised, with a
// null draw pointer.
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
    {"Model fits", "Mean Z", "mean z", whole_page<plot_mean_z>, false},
    {"Model fits", "SSB", "ssb", whole_page<plot_ssb>, false},
    {"Model fits", "TSB", "tsb", whole_page<plot_tsb>, false},
    {"Model fits", "Recruitment", "recruitment", whole_page<plot_recruitment>, false},
    {"Model fits", "Summary", "summary",
     quadrants<plot_mean_z, plot_ssb, plot_tsb, plot_recruitment>, false},
    {"Diagnostics", "Residuals", "residuals", plot_residuals, true},
    {"Retrospective", "Year effects", "retro year effects", no_index<plot_retro_year_effects>,
     false},
    {"Retrospective", "Age effects", "retro age effects", no_index<plot_retro_age_effects>, false},
    {"Retrospective", "Cohort effects", "retro cohort effects", no_index<plot_retro_cohort_effects>,
     false},
    {"Retrospective", "Mean Z", "retro mean z", whole_page<plot_retro_mean_z>, false},
    {"Retrospective", "SSB", "retro ssb", whole_page<plot_retro_ssb>, false},
    {"Retrospective", "TSB", "retro tsb", whole_page<plot_retro_tsb>, false},
    {"Retrospective", "Recruitment", "retro recruitment", whole_page<plot_retro_recruitment>,
     false},
    {"Retrospective", "Summary", "retro summary",
     quadrants<plot_retro_mean_z, plot_retro_ssb, plot_retro_tsb, plot_retro_recruitment>, false},
}};

}  // namespace

std::span<const std::string_view> page_groups() {
    // The array is static, so the span stays valid for the whole run.
    return kGroups;
}

std::span<const Page> plot_pages() {
    return kPages;
}

picture::Picture draw_page(const Page& page, const PlotData& d, int index_choice) {
    picture::Picture picture;
    // The kit is built over the local picture, so everything the page draws ends up in the picture
    // returned below.
    picture::Kit kit(picture);
    page.draw(kit, d, index_choice);
    return picture;
}

}  // namespace kovra::plot
