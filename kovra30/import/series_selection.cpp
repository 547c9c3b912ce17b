/*
 * Builds the series-selection dialog's setup and defaults from the catch-data headers, the fleet
 * files and the biomass files, checks what the user picks, and writes the choice back into the
 * file records and the data model. model_window derives the model's ages, years, cohorts and
 * retrospective peels from whichever series are selected. check_series_settings and
 * apply_series_settings both call it, so the two always see the same window. apply_series_settings
 * changes the fleet records in place: each call lowers the last age of every plus-group series
 * once more.
 */
#include "series_selection.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "import_context.h"
#include "import_error.h"

namespace kovra::lowestoft {

// Only the tuning file's series are offered; the catchability and weighting files follow its
// choices by position. Biomass series are listed only when the index file is present. If the
// catch-data files share no age or no year, fail_check is called with the index file's name.
SeriesDialogSetup series_dialog_setup(const CatchHeaders& catch_headers, const FleetFiles& fleets,
                                      const BiomassFiles& biomass,
                                      const std::string& index_file_name) {
    SeriesDialogSetup setup;
    for (const FleetSeries& s : fleets.tuning.series)
        setup.tuning.push_back({s.name, s.first_age, s.last_age, s.first_year, s.last_year});
    if (!biomass.index.absent())
        for (int k = 0; k < biomass.index.num_series; ++k)
            setup.biomass.push_back({biomass.index.series_name[k],
                                     biomass.index.series_first_year[k],
                                     biomass.index.series_last_year[k]});

    // The sentinels let the first file or series set each bound.
    constexpr int kHigh = std::numeric_limits<int>::max();
    constexpr int kLow = std::numeric_limits<int>::min();
    // Over the catch-data files alone, and over them and every tuning series.
    int files_first_age_max = kLow, files_last_age_min = kHigh;
    int files_first_year_max = kLow, files_last_year_min = kHigh;
    int first_age_min = kHigh, first_age_max = kLow, last_age_min = kHigh, last_age_max = kLow;
    for (const DataFileHeader& h : catch_headers) {
        files_first_age_max = std::max(files_first_age_max, h.first_age);
        files_last_age_min = std::min(files_last_age_min, h.last_age);
        files_first_year_max = std::max(files_first_year_max, h.first_year);
        files_last_year_min = std::min(files_last_year_min, h.last_year);
    }
    int series_first_age = kHigh, series_last_age = kLow;
    auto widen = [&](int first, int last) {
        first_age_min = std::min(first_age_min, first);
        first_age_max = std::max(first_age_max, first);
        last_age_min = std::min(last_age_min, last);
        last_age_max = std::max(last_age_max, last);
    };
    for (const DataFileHeader& h : catch_headers) widen(h.first_age, h.last_age);
    for (const TuningSeriesInfo& s : setup.tuning) {
        widen(s.first_age, s.last_age);
        series_first_age = std::min(series_first_age, s.first_age);
        series_last_age = std::max(series_last_age, s.last_age);
    }

    if (files_first_age_max > files_last_age_min)
        fail_check(kAgeRangeLabel, index_file_name, "the catch-data files have no age in common");
    if (files_first_year_max > files_last_year_min)
        fail_check(kYearRangeLabel, index_file_name, "the catch-data files have no year in common");

    // The upper bound is kept above the lower one. For example, if every file and series has ages
    // 1 to 1, the field offers ages 1 to 2.
    setup.mean_f_ages = {first_age_min,
                         last_age_max > first_age_min ? last_age_max : first_age_min + 1};
    setup.catch_ages = {files_first_age_max, files_last_age_min};
    setup.catch_years = {files_first_year_max, files_last_year_min};
    // The reference age must be one of the model ages, which come from the series and
    // need not lie within the catch ages: the field offers the ages of files and series.
    setup.ref_ages = setup.mean_f_ages;

    SeriesSettings& d = setup.defaults;
    d.tuning_selected.assign(setup.tuning.size(), true);
    d.plus_group.assign(setup.tuning.size(), false);
    d.biomass_selected.assign(setup.biomass.size(), true);
    // The default mean-F ages are the ages all files and series share: the highest first age to
    // the lowest last age. With first ages 1 and 2 and last ages 8 and 10 this gives 2 to 8. If
    // the lowest last age is not above the highest first age, the range becomes that first age to
    // the next one.
    d.mean_f_first_age = first_age_max;
    d.mean_f_last_age = last_age_min > first_age_max ? last_age_min : first_age_max + 1;
    d.catch_first_age = setup.catch_ages.lo;
    d.catch_last_age = setup.catch_ages.hi;
    d.catch_first_year = setup.catch_years.lo;
    d.catch_last_year = setup.catch_years.hi;
    d.catch_plus_group = true;
    d.lambda = 1.0;
    // The middle of the mean-F ages, a fully recruited age, brought within the ages of the
    // series. The youngest ages are poorly selected: with their effect fixed at 1 the other
    // effects have no finite optimum on many real data sets.
    d.ref_age =
        std::clamp((d.mean_f_first_age + d.mean_f_last_age) / 2, series_first_age, series_last_age);
    d.run_retro = true;
    return setup;
}

// Only selected series count. A tuning series dropped as a plus group adds its last age minus 1.
// Biomass series widen the years only, never the ages. If nothing is selected, the 9999 and -9999
// starts stay, so num_ages comes out negative; check_series_settings rejects that case through
// num_surveys.
ModelWindow model_window(const SeriesDialogSetup& setup, const SeriesSettings& settings) {
    ModelWindow w;
    w.first_age = 9999, w.last_age = -9999, w.first_year = 9999, w.last_year = -9999;
    for (std::size_t i = 0; i < setup.tuning.size(); ++i) {
        if (!settings.tuning_selected.at(i)) continue;
        const TuningSeriesInfo& s = setup.tuning[i];
        ++w.num_surveys;
        w.first_age = std::min(w.first_age, s.first_age);
        w.last_age = std::max(w.last_age, s.last_age - (settings.plus_group.at(i) ? 1 : 0));
        w.first_year = std::min(w.first_year, s.first_year);
        w.last_year = std::max(w.last_year, s.last_year);
    }
    for (std::size_t j = 0; j < setup.biomass.size(); ++j) {
        if (!settings.biomass_selected.at(j)) continue;
        ++w.num_bsurveys;
        w.first_year = std::min(w.first_year, setup.biomass[j].first_year);
        w.last_year = std::max(w.last_year, setup.biomass[j].last_year);
    }
    w.num_ages = w.last_age - w.first_age + 1;
    w.num_years = w.last_year - w.first_year + 1;
    // Each cohort is one diagonal of the age-by-year table. For example, 6 ages and 20 years give
    // 25 cohorts.
    w.num_cohorts = w.num_ages + w.num_years - 1;
    // Half the model years, halves away from zero, at least one, and never so many that
    // a peel keeps fewer than five years.
    w.num_retro_years = static_cast<int>(std::lround((w.last_year - w.first_year) / 2.0));
    if (w.num_retro_years <= 0) w.num_retro_years = 1;
    if (w.num_years - w.num_retro_years < 5) w.num_retro_years = w.num_years - 5;
    return w;
}

std::optional<std::string> check_lambda(double lambda) {
    // A NaN fails isfinite, so it is rejected here along with infinities and negatives.
    if (!std::isfinite(lambda) || lambda < 0) return "Lambda must be a number of 0 or more.";
    // A smoothing weight is of the order of 1; the scan takes up to three times it, and its
    // square root weighs the year effects' differences, which must stay numbers.
    constexpr double kMaxLambda = 1e300;
    if (lambda > kMaxLambda) return "Lambda must not be above 1e300.";
    return std::nullopt;
}

// Returns the first problem found as a message, or nothing when the settings can be applied. The
// sizes are checked first: model_window and apply_series_settings index the selection vectors by
// series position with at(), which would throw on a mismatch.
std::optional<std::string> check_series_settings(const SeriesDialogSetup& setup,
                                                 const SeriesSettings& s) {
    if (s.tuning_selected.size() != setup.tuning.size() ||
        s.plus_group.size() != setup.tuning.size() ||
        s.biomass_selected.size() != setup.biomass.size())
        return "The selection does not match the series of the data set.";
    // Dropping the only age of a series would leave it with a last age below its first.
    for (std::size_t i = 0; i < setup.tuning.size(); ++i)
        if (s.tuning_selected[i] && s.plus_group[i] &&
            setup.tuning[i].first_age == setup.tuning[i].last_age)
            return "Series " + setup.tuning[i].name +
                   " has only one age, so its last age cannot be dropped as a plus group.";
    const ModelWindow w = model_window(setup, s);
    if (w.num_surveys == 0) return "Select at least one age-structured tuning series.";
    const std::string model_ages = range_text(w.first_age, w.last_age);
    // The fit's own smallest window: a selection that gives less cannot be fitted.
    if (w.num_ages < kMinModelAges)
        return "The model needs at least " + std::to_string(kMinModelAges) +
               " ages; the selected series give " + std::to_string(w.num_ages) + " (" + model_ages +
               ").";
    if (w.num_years < kMinModelYears)
        return "The model needs at least " + std::to_string(kMinModelYears) +
               " years; the selected series give " + std::to_string(w.num_years) + " (" +
               range_text(w.first_year, w.last_year) + ").";
    if (s.mean_f_first_age > s.mean_f_last_age)
        return "The lower age for mean F and Z must not be above the upper age.";
    if (s.mean_f_first_age < w.first_age || s.mean_f_last_age > w.last_age)
        return "The ages for mean F and Z must lie within the model ages, " + model_ages + ".";
    if (s.catch_first_age > s.catch_last_age)
        return "The lower age for catch data must not be above the upper age.";
    // With the plus group dropped, the files are read to the age below their last; the
    // file with the fewest ages sets how far.
    if (s.catch_plus_group && s.catch_first_age >= setup.catch_ages.hi)
        return "The age range for catch data, " + range_text(s.catch_first_age, s.catch_last_age) +
               ", holds no age once its last age, " + std::to_string(setup.catch_ages.hi) +
               ", is dropped as a plus group.";
    if (s.catch_first_year > s.catch_last_year)
        return "The first year for catch data must not be after the last year.";
    // The reference age is checked against the model ages, not the catch ages, since the model
    // ages come from the series.
    if (s.ref_age < w.first_age || s.ref_age > w.last_age)
        return "The reference age must lie within the model ages, " + model_ages + ".";
    if (auto why = check_lambda(s.lambda)) return why;
    if (s.run_retro && w.num_years < kMinYearsForRetro)
        return "Retrospective analyses need at least " + std::to_string(kMinYearsForRetro) +
               " model years; the selected series give " + std::to_string(w.num_years) + ".";
    return std::nullopt;
}

// Writes the dialog's choices into the three tuning sets, the two biomass sets and the data model.
// selected_index holds series numbers counted from 1, so series i of the vectors is entered as i +
// 1.
void apply_series_settings(const SeriesDialogSetup& setup, const SeriesSettings& settings,
                           const CatchHeaders& catch_headers, FleetFiles& fleets,
                           BiomassFiles& biomass, DataModel& dm) {
    // All three tuning-type files take the tuning file's selection by position. A set with more
    // series than the settings makes at() throw.
    for (TuningSet* set : {&fleets.tuning, &fleets.catchability, &fleets.weighting}) {
        set->selected_index.clear();
        for (std::size_t i = 0; i < set->series.size(); ++i) {
            FleetSeries& s = set->series[i];
            s.selected = settings.tuning_selected.at(i);
            s.plus_group = settings.plus_group.at(i);
            if (s.selected) set->selected_index.push_back(static_cast<int>(i) + 1);
            // The cut is made in the record itself, so later reads of last_age and num_ages
            // already exclude the plus group.
            if (s.plus_group) --s.last_age, --s.num_ages;
        }
    }
    // The weights file follows the index file's selection by position. Series beyond the index
    // file's count, or all series when the index file is absent (setup.biomass is then empty),
    // stay unselected.
    for (BiomassSet* set : {&biomass.index, &biomass.weights}) {
        set->selected_index.clear();
        set->selected.assign(set->num_series, false);
        for (int j = 0; j < set->num_series && j < static_cast<int>(setup.biomass.size()); ++j) {
            set->selected[j] = settings.biomass_selected.at(j);
            if (set->selected[j]) set->selected_index.push_back(j + 1);
        }
    }

    dm.mean_f_first_age = settings.mean_f_first_age;
    dm.mean_f_last_age = settings.mean_f_last_age;
    dm.lambda = settings.lambda;
    dm.ref_age = settings.ref_age;
    dm.run_retro = settings.run_retro;
    dm.catch_first_age = settings.catch_first_age;
    dm.catch_last_age = settings.catch_last_age;
    dm.catch_first_year = settings.catch_first_year;
    dm.catch_last_year = settings.catch_last_year;
    // The data model stores the plus-group choice as 1 or 0. The same value decides how far
    // last_age_read reads below.
    dm.catch_plus_group = settings.catch_plus_group ? 1 : 0;

    const ModelWindow w = model_window(setup, settings);
    dm.num_surveys = w.num_surveys;
    dm.num_bsurveys = w.num_bsurveys;
    dm.model_first_age = w.first_age;
    dm.model_last_age = w.last_age;
    dm.model_first_year = w.first_year;
    dm.model_last_year = w.last_year;
    dm.num_ages = w.num_ages;
    dm.num_years = w.num_years;
    dm.num_cohorts = w.num_cohorts;
    dm.num_retro_years = w.num_retro_years;

    // The arrays span both the model window and every catch-data file's own ages and years, so
    // data outside the model window can still be stored. The last age comes from last_age_read,
    // which takes the plus-group choice into account.
    dm.array_first_age = w.first_age;
    dm.array_last_age = w.last_age;
    dm.array_first_year = w.first_year;
    dm.array_last_year = w.last_year;
    for (const DataFileHeader& h : catch_headers) {
        dm.array_first_age = std::min(dm.array_first_age, h.first_age);
        dm.array_last_age = std::max(dm.array_last_age, last_age_read(h, dm.catch_plus_group));
        dm.array_first_year = std::min(dm.array_first_year, h.first_year);
        dm.array_last_year = std::max(dm.array_last_year, h.last_year);
    }
}

}  // namespace kovra::lowestoft
