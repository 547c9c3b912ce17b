// Global statistics of the last VPA run: totals and means of the catch, in all and by
// gear; mean numbers, biomass and spawning biomass of the stock; the largest biomass
// at a class limit with the critical age and length of the current and of the virgin
// stock; time-weighted mean mortalities; the biomass balance with its parts; yield
// and biomass per recruit under the current fishing mortalities.
#pragma once

#include "dataset/assessment_data.h"

namespace qel {

struct GlobalStatistics {
    long double catch_number = 0, catch_weight = 0;
    long double catch_mean_age = 0, catch_mean_length = 0;
    long double mean_number_total = 0, age_number_sum = 0, length_number_sum = 0;
    long double mean_biomass = 0, ssb = 0;
    long double max_biomass = 0, critical_age = 0, critical_length = 0;
    long double mean_F = 0, mean_Z = 0, global_F = 0;
    long double virgin_critical_age = 0, virgin_critical_length = 0;
    long double biomass_balance = 0, fishing_deaths = 0, natural_deaths = 0;
    long double recruitment_biomass = 0, growth_biomass = 0;
    long double recruitment_pct_D = 0, growth_pct_D = 0, natural_pct_D = 0, fishing_pct_D = 0,
                bmax_pct_D = 0;
    long double bmax_pct_B = 0, recruitment_pct_B = 0, turnover_pct_B = 0;
    long double yield_per_recruit = 0, biomass_per_recruit = 0;
    // Scratch cells: the values of the last class.
    long double class_mean_number = 0, class_mean_biomass = 0, class_initial_biomass = 0;

    // [g]
    Vector catch_number_gear, catch_weight_gear, catch_mean_age_gear, catch_mean_length_gear;
    Vector mean_F_gear, global_F_gear, yield_per_recruit_gear;

    long double stock_mean_age() const;     // age_number_sum / mean_number_total
    long double stock_mean_length() const;  // length_number_sum / mean_number_total
};

long double sum_vector(const Vector& v);
long double sum_column(const Matrix& m, int j);
long double dot_product(const Vector& u, const Vector& v);  // over the range of u
long double dot_column(const Matrix& m, const Vector& v, int j);

long double von_bertalanffy_length(const AssessmentData& d, long double t);
// Weight of all deaths in class i.
long double deaths_weight(const AssessmentData& d, int i);
// Integral of the numbers over class i: its "mean number".
long double number_years(const AssessmentData& d, int i);
// Age at which the biomass of an unfished cohort stops growing; 0 when it never falls.
long double virgin_critical_age(const AssessmentData& d);

// Fills `s` from the results of the last run (then compute_per_recruit). Throws
// ComputeError for a division by zero, such as a gear without catch. With a plus class
// mean F and mean Z are those of the plus class: it lasts for ever, so its values
// outweigh every other class in the time-weighted mean.
void compute_global_statistics(const AssessmentData& d, GlobalStatistics& s);
void compute_per_recruit(const AssessmentData& d, GlobalStatistics& s);

}  // namespace qel
