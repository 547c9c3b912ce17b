// The 21 plots of kovra30. Each draws into whatever the kit records, from the data it is
// given; none keeps anything between calls.
//
// `index_choice` is 1..S for one survey series and S + 1 for "All" (one panel per
// series). `summary_page` puts a stock summary plot into its quadrant of a summary page
// instead of over the whole surface.
#pragma once

#include "picture/kit.h"
#include "plot/plot_data.h"

namespace kovra::plot {

using picture::Kit;

// Index time series: each age divided by its mean, against year class or year, plain or
// log.
void plot_time_series_yearclass(Kit& kit, const PlotData& d, int index_choice);
void plot_log_time_series_yearclass(Kit& kit, const PlotData& d, int index_choice);
void plot_time_series_year(Kit& kit, const PlotData& d, int index_choice);
void plot_log_time_series_year(Kit& kit, const PlotData& d, int index_choice);

// Log index of each cohort from age to age.
void plot_cohorts(Kit& kit, const PlotData& d, int index_choice);

// Scatterplots of the log index at an older age against a younger age of the same
// cohorts, with the fitted line and its 95 % band; one series only.
void plot_age_regressions(Kit& kit, const PlotData& d, int index_choice);

// Log residuals of the fit against year, one coloured line per age.
void plot_residuals(Kit& kit, const PlotData& d, int index_choice);

// Effects of the fit with bounds at two standard errors.
void plot_year_effects(Kit& kit, const PlotData& d);
void plot_age_effects(Kit& kit, const PlotData& d);
void plot_cohort_effects(Kit& kit, const PlotData& d);

// The yearly stock summary with bounds at two standard deviations.
void plot_mean_z(Kit& kit, const PlotData& d, bool summary_page);
void plot_ssb(Kit& kit, const PlotData& d, bool summary_page);
void plot_tsb(Kit& kit, const PlotData& d, bool summary_page);
void plot_recruitment(Kit& kit, const PlotData& d, bool summary_page);

// The retrospective runs: the full fit in red over one black line per peel.
void plot_retro_year_effects(Kit& kit, const PlotData& d);
void plot_retro_age_effects(Kit& kit, const PlotData& d);
void plot_retro_cohort_effects(Kit& kit, const PlotData& d);
void plot_retro_mean_z(Kit& kit, const PlotData& d, bool summary_page);
void plot_retro_ssb(Kit& kit, const PlotData& d, bool summary_page);
void plot_retro_tsb(Kit& kit, const PlotData& d, bool summary_page);
void plot_retro_recruitment(Kit& kit, const PlotData& d, bool summary_page);

}  // namespace kovra::plot
