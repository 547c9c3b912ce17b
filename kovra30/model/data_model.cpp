/*
 * Creates and releases every array of the data model from one table. Each Entry holds an array's
 * name, a release rank and two closures built by entry(). create sizes the member from index
 * ranges taken from the model's counts and windows, combined by dims, and fills it with a preset
 * where one is given; release frees it. import_allocation first releases everything, then creates
 * each array in table order and reports each failure to on_failure. So the counts and windows must
 * be set before allocation.
 */
#include "data_model.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <optional>
#include <type_traits>

#include "missing.h"

namespace kovra {
namespace {

// Index ranges of the data model, from its counts and windows.
Bounds S(const DataModel& d) {
    return {1, d.num_surveys};
}
Bounds B(const DataModel& d) {
    return {1, d.num_bsurveys};
}
// Age and year arrays use the numbers of the array window itself as indices, not counts from 1.
Bounds A(const DataModel& d) {
    return {d.array_first_age, d.array_last_age};
}
Bounds Y(const DataModel& d) {
    return {d.array_first_year, d.array_last_year};
}
Bounds MA(const DataModel& d) {
    return {1, d.num_ages};
}
Bounds MY(const DataModel& d) {
    return {1, d.num_years};
}
// One cohort for each age-year diagonal, num_ages + num_years - 1 of them, e.g. 8 ages and 20
// years give 27.
Bounds MC(const DataModel& d) {
    return {1, d.num_ages + d.num_years - 1};
}
Bounds P(const DataModel& d) {
    return {1, d.num_params()};
}
// Retrospective peels are numbered from 0, the standard analysis, up to num_retro_years.
Bounds R(const DataModel& d) {
    return {0, d.num_retro_years};
}

// release_rank sets the order of releasing apart from the table's order of creation.
struct Entry {
    std::string name;
    int release_rank;
    std::function<void(DataModel&)> create;
    std::function<void(DataModel&)> release;
};

// The size of an element: an age regression record counts with all its points, whatever
// of them it keeps in memory.
template <class T>
constexpr long double element_bytes() {
    // For AgeRegression the fixed record size stands in for sizeof, so the size limit counts every
    // point of the record.
    if constexpr (std::is_same_v<T, AgeRegression>)
        return AgeRegression::kRecordBytes;
    else
        return sizeof(T);
}

// An array whose size in bytes does not fit 32 bits, or for which there is no memory,
// cannot be created.
template <class T, int N>
void create_array(Array<T, N>& a, const std::array<Bounds, N>& b, const std::optional<T>& preset) {
    // The size is multiplied in long double, so a product of large extents cannot wrap as an
    // integer product could, e.g. 10 surveys by 30 ages by 50 years of 8-byte doubles gives 120000
    // bytes.
    long double bytes = element_bytes<T>();
    for (const auto& r : b) bytes *= static_cast<long double>(r.extent());
    // A size too large is reported as bad_alloc, the same as a lack of memory, so
    // import_allocation handles both alike.
    if (bytes > std::numeric_limits<std::int32_t>::max()) throw std::bad_alloc();
    // With a preset every element starts at it (kMissing for most numeric arrays); without one the
    // Array's own construction is used.
    a = preset ? Array<T, N>(b, *preset) : Array<T, N>(b);
}

template <class T, int N>
Entry entry(std::string name, int release_rank, Array<T, N> DataModel::*member,
            std::array<Bounds, N> (*bounds)(const DataModel&), std::optional<T> preset) {
    // The closures copy the member pointer, the bounds function and the preset, so each entry
    // stands alone once the table is built.
    return Entry{std::move(name), release_rank,
                 [=](DataModel& d) { create_array<T, N>(d.*member, bounds(d), preset); },
                 [=](DataModel& d) { (d.*member).release(); }};
}

// dims<S, A, Y> is a function that gives the three ranges in that order, so an entry's order of
// dimensions is written in its template arguments.
template <Bounds (*... F)(const DataModel&)>
std::array<Bounds, sizeof...(F)> dims(const DataModel& d) {
    return {F(d)...};
}

// Presets shared by the entries: missing for doubles, and none where an array keeps its default
// elements.
const std::optional<double> kPresetMissing = kMissing;
const std::optional<double> kNoPresetD;
const std::optional<int> kNoPresetI;

const std::vector<Entry>& table() {
    // Built once, on first use. Entries are created in this order but released by rank, e.g.
    // survey_effort is created first yet, ranked 16, released after the survey and residual
    // arrays. residuals_scan is the only double array without a preset.
    static const std::vector<Entry> t = {
        entry("survey_effort", 16, &DataModel::survey_effort, dims<S, Y>, kPresetMissing),
        entry("survey_rho", 17, &DataModel::survey_rho, dims<S>, kPresetMissing),
        entry("survey", 1, &DataModel::survey, dims<S, A, Y>, kPresetMissing),
        entry("survey_scan", 2, &DataModel::survey_scan, dims<S, A, Y>, kPresetMissing),
        entry("survey_names", 3, &DataModel::survey_names, dims<S>, std::optional<std::string>("")),
        entry("survey_first_age", 4, &DataModel::survey_first_age, dims<S>, kNoPresetI),
        entry("survey_last_age", 5, &DataModel::survey_last_age, dims<S>, kNoPresetI),
        entry("survey_num_ages", 6, &DataModel::survey_num_ages, dims<S>, kNoPresetI),
        entry("survey_first_year", 7, &DataModel::survey_first_year, dims<S>, kNoPresetI),
        entry("survey_last_year", 8, &DataModel::survey_last_year, dims<S>, kNoPresetI),
        entry("survey_num_years", 9, &DataModel::survey_num_years, dims<S>, kNoPresetI),
        entry("survey_q", 10, &DataModel::survey_q, dims<S, A, Y>, kPresetMissing),
        entry("survey_q_scan", 11, &DataModel::survey_q_scan, dims<S, A, Y>, kPresetMissing),
        entry("survey_wts", 12, &DataModel::survey_wts, dims<S, A, Y>, kPresetMissing),
        entry("survey_wts_scan", 13, &DataModel::survey_wts_scan, dims<S, A, Y>, kPresetMissing),
        entry("age_regressions", 18, &DataModel::age_regressions, dims<S, MA, MA>,
              std::optional<AgeRegression>()),
        entry("residuals", 14, &DataModel::residuals, dims<S, A, Y>, kPresetMissing),
        entry("residuals_scan", 15, &DataModel::residuals_scan, dims<S, A, Y>, kNoPresetD),
        entry("bsurvey", 19, &DataModel::bsurvey, dims<B, Y>, kPresetMissing),
        entry("bsurvey_wts", 20, &DataModel::bsurvey_wts, dims<B, Y>, kPresetMissing),
        entry("bresiduals", 21, &DataModel::bresiduals, dims<B, Y>, kPresetMissing),
        entry("landings", 22, &DataModel::landings, dims<Y>, kPresetMissing),
        entry("catchnum", 23, &DataModel::catchnum, dims<A, Y>, kPresetMissing),
        entry("catchwt", 24, &DataModel::catchwt, dims<A, Y>, kPresetMissing),
        entry("stockwt", 25, &DataModel::stockwt, dims<A, Y>, kPresetMissing),
        entry("natmort", 26, &DataModel::natmort, dims<A, Y>, kPresetMissing),
        entry("maturity", 27, &DataModel::maturity, dims<A, Y>, kPresetMissing),
        entry("fprop", 28, &DataModel::fprop, dims<A, Y>, kPresetMissing),
        entry("mprop", 29, &DataModel::mprop, dims<A, Y>, kPresetMissing),
        entry("zprop", 30, &DataModel::zprop, dims<A, Y>, kPresetMissing),
        entry("params", 31, &DataModel::params, dims<P>, kPresetMissing),
        entry("se_params", 32, &DataModel::se_params, dims<P>, kPresetMissing),
        entry("s_scan", 33, &DataModel::s_scan, dims<MA>, kPresetMissing),
        entry("se_s_scan", 34, &DataModel::se_s_scan, dims<MA>, kPresetMissing),
        entry("abundance", 35, &DataModel::abundance, dims<A, Y>, kPresetMissing),
        entry("totalmort", 36, &DataModel::totalmort, dims<A, Y>, kPresetMissing),
        entry("var_totalmort", 37, &DataModel::var_totalmort, dims<A, Y>, kPresetMissing),
        entry("summary_rec", 38, &DataModel::summary_rec, dims<Y>, kPresetMissing),
        entry("summary_ssb", 39, &DataModel::summary_ssb, dims<Y>, kPresetMissing),
        entry("summary_tsb", 40, &DataModel::summary_tsb, dims<Y>, kPresetMissing),
        entry("summary_meanz", 41, &DataModel::summary_meanz, dims<Y>, kPresetMissing),
        entry("var_meanz", 42, &DataModel::var_meanz, dims<Y>, kPresetMissing),
        entry("var_rec", 43, &DataModel::var_rec, dims<Y>, kPresetMissing),
        entry("var_ssb", 44, &DataModel::var_ssb, dims<Y>, kPresetMissing),
        entry("var_tsb", 45, &DataModel::var_tsb, dims<Y>, kPresetMissing),
        entry("kovra_error_retro", 46, &DataModel::kovra_error_retro, dims<R>,
              std::optional<FitError>()),
        entry("params_retro", 47, &DataModel::params_retro, dims<R, P>, kPresetMissing),
        entry("se_params_retro", 48, &DataModel::se_params_retro, dims<R, P>, kPresetMissing),
        entry("summary_rec_retro", 49, &DataModel::summary_rec_retro, dims<R, Y>, kPresetMissing),
        entry("summary_ssb_retro", 50, &DataModel::summary_ssb_retro, dims<R, Y>, kPresetMissing),
        entry("summary_tsb_retro", 51, &DataModel::summary_tsb_retro, dims<R, Y>, kPresetMissing),
        entry("summary_meanz_retro", 52, &DataModel::summary_meanz_retro, dims<R, Y>,
              kPresetMissing),
        entry("var_meanz_retro", 53, &DataModel::var_meanz_retro, dims<R, Y>, kPresetMissing),
        entry("var_rec_retro", 56, &DataModel::var_rec_retro, dims<R, Y>, kPresetMissing),
        entry("var_ssb_retro", 54, &DataModel::var_ssb_retro, dims<R, Y>, kPresetMissing),
        entry("var_tsb_retro", 55, &DataModel::var_tsb_retro, dims<R, Y>, kPresetMissing),
        entry("abundance_retro", 57, &DataModel::abundance_retro, dims<R, A, Y>, kPresetMissing),
        entry("totalmort_retro", 58, &DataModel::totalmort_retro, dims<R, A, Y>, kPresetMissing),
        entry("var_totalmort_retro", 60, &DataModel::var_totalmort_retro, dims<R, A, Y>,
              kPresetMissing),
        entry("residuals_retro", 61, &DataModel::residuals_retro, dims<R, S, A, Y>, kPresetMissing),
        entry("bresiduals_retro", 59, &DataModel::bresiduals_retro, dims<R, B, Y>, kPresetMissing),
        entry("est_f", 62, &DataModel::est_f, dims<MY>, kPresetMissing),
        entry("est_s", 63, &DataModel::est_s, dims<MA>, kPresetMissing),
        entry("est_r", 64, &DataModel::est_r, dims<MC>, kPresetMissing),
        entry("se_f", 65, &DataModel::se_f, dims<MY>, kPresetMissing),
        entry("se_s", 66, &DataModel::se_s, dims<MA>, kPresetMissing),
        entry("se_r", 67, &DataModel::se_r, dims<MC>, kPresetMissing),
        entry("est_f_retro", 68, &DataModel::est_f_retro, dims<R, MY>, kPresetMissing),
        entry("est_s_retro", 69, &DataModel::est_s_retro, dims<R, MA>, kPresetMissing),
        entry("est_r_retro", 70, &DataModel::est_r_retro, dims<R, MC>, kPresetMissing),
        entry("se_f_retro", 71, &DataModel::se_f_retro, dims<R, MY>, kPresetMissing),
        entry("se_s_retro", 72, &DataModel::se_s_retro, dims<R, MA>, kPresetMissing),
        entry("se_r_retro", 73, &DataModel::se_r_retro, dims<R, MC>, kPresetMissing),
    };
    return t;
}

}  // namespace

void import_deallocation(DataModel& dm) {
    std::vector<const Entry*> order;
    for (const auto& e : table()) order.push_back(&e);
    // Pointers are sorted, so the static table itself keeps its creation order.
    std::sort(order.begin(), order.end(),
              [](const Entry* a, const Entry* b) { return a->release_rank < b->release_rank; });
    for (const Entry* e : order) e->release(dm);
    // The biomass-survey names are not in the table, so they are cleared here after the arrays.
    dm.bsurvey_names.clear();
}

AllocationResult import_allocation(DataModel& dm, const AllocationFailureHandler& on_failure) {
    // Releasing first means that no array keeps a size from the old counts.
    import_deallocation(dm);
    AllocationResult result;
    for (const auto& e : table()) {
        try {
            // Only bad_alloc is caught here.
            e.create(dm);
        } catch (const std::bad_alloc&) {
            result.failed.push_back(e.name);
            // on_failure gets a message that names the array; false stops the creation of the
            // rest, while true goes on to the next entry, which may still succeed.
            if (!on_failure("Allocation error for " + e.name)) {
                result.stopped = true;
                break;
            }
        }
    }
    // When the result is not ok, every array made so far is released again.
    if (!result.ok()) import_deallocation(dm);
    return result;
}

}  // namespace kovra
