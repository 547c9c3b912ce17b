/*
 * Derives summary statistics of a stock from the class and gear arrays of a data set after a VPA
 * pass: catches by gear, weighted means of age and length, mean numbers and biomass, spawning
 * biomass, critical ages, mean and global fishing mortality, and a biomass budget.
 * compute_global_statistics fills a GlobalStatistics in one pass and calls compute_per_recruit at
 * the end. The sum and dot-product helpers accumulate in long double. Divisions go through qdiv,
 * and the totals and gear values are passed to finite at the end.
 */
#include "global_statistics.h"

#include "qmath.h"

namespace qel {

long double GlobalStatistics::stock_mean_age() const {
    // Mean age weighted by number-years: the sum of mean age times number-years over the sum of
    // number-years, both filled by compute_global_statistics.
    return qdiv(age_number_sum, mean_number_total);
}

long double GlobalStatistics::stock_mean_length() const {
    return qdiv(length_number_sum, mean_number_total);
}

long double sum_vector(const Vector& v) {
    long double s = 0;
    for (int i = 0; i < v.size(); ++i) s += v.at(i);
    return s;
}

long double sum_column(const Matrix& m, int j) {
    long double s = 0;
    for (int i = 0; i < m.rows(); ++i) s += m.at(i, j);
    return s;
}

// Runs over u's size, so v must have at least as many elements.
long double dot_product(const Vector& u, const Vector& v) {
    long double s = 0;
    for (int i = 0; i < u.size(); ++i) s += static_cast<long double>(u.at(i)) * v.at(i);
    return s;
}

// Pairs element (i, j) of m with v[i] over every row of m.
long double dot_column(const Matrix& m, const Vector& v, int j) {
    long double s = 0;
    for (int i = 0; i < m.rows(); ++i) s += static_cast<long double>(m.at(i, j)) * v.at(i);
    return s;
}

// Von Bertalanffy length: Linf(1 - exp(-k(t - t0))). For example, Linf 50, k 0.2, t0 0 and t 5
// give 50(1 - e^-1), about 31.6.
long double von_bertalanffy_length(const AssessmentData& d, long double t) {
    return d.Linf * (1.0L - qexp(-d.k * (t - d.t0)));
}

// Weight of the fish of class i that die during the class: N(1 - exp(-Z·duration)) times the mean
// weight.
long double deaths_weight(const AssessmentData& d, int i) {
    const long double survival = qexp(-static_cast<long double>(d.Z.at(i)) * d.duration.at(i));
    return (1.0L - survival) * d.mean_weight.at(i) * d.N.at(i);
}

// Number-years spent in class i, N(1 - exp(-Z·dt))/Z. For example, N 1000, Z 0.5 and dt 2 give
// 1000(1 - e^-1)/0.5, about 1264.
long double number_years(const AssessmentData& d, int i) {
    const long double N = d.N.at(i);
    return qdiv(N - N * qexp(-static_cast<long double>(d.Z.at(i)) * d.duration.at(i)), d.Z.at(i));
}

// Follows the first class's numbers without fishing, with M only. Returns the age_limit of the
// class before the first class whose biomass falls, or 0 if the biomass never falls.
long double virgin_critical_age(const AssessmentData& d) {
    long double survivors = d.N.at(0);
    long double previous_biomass = 0;
    for (int i = 0; i < d.num_classes; ++i) {
        const long double L = von_bertalanffy_length(d, d.age_limit.at(i));
        const long double W = d.a * qpow(L, d.b);
        const long double next =
            survivors * qexp(-static_cast<long double>(d.M.at(i)) * d.duration.at(i));
        const long double biomass = next * W;
        // The first class has no class before it to be the peak: below t0 its length,
        // and so its biomass, is negative, and the biomass rises from there.
        if (i > 0 && previous_biomass > biomass) return d.age_limit.at(i - 1);
        previous_biomass = biomass;
        survivors = next;
    }
    return 0;
}

void compute_global_statistics(const AssessmentData& d, GlobalStatistics& s) {
    const int n = d.num_classes;
    const int g = d.num_gears;
    // The gear vectors are made anew at the current gear count on each call, so they start at
    // zero.
    s.catch_number_gear = Vector(g);
    s.catch_weight_gear = Vector(g);
    s.catch_mean_age_gear = Vector(g);
    s.catch_mean_length_gear = Vector(g);
    s.mean_F_gear = Vector(g);
    s.global_F_gear = Vector(g);
    s.yield_per_recruit_gear = Vector(g);

    s.catch_number = sum_vector(d.class_catch);
    s.catch_weight = dot_product(d.class_catch, d.mean_weight);
    for (int j = 0; j < g; ++j) {
        // Each gear's catch comes from its column of raised_catch; its mean age is the sum of
        // catch times mean_age over the sum of catch.
        s.catch_number_gear[j] = static_cast<double>(sum_column(d.raised_catch, j));
        s.catch_mean_age_gear[j] = static_cast<double>(
            qdiv(dot_column(d.raised_catch, d.mean_age, j), s.catch_number_gear[j]));
        s.catch_mean_length_gear[j] = static_cast<double>(
            qdiv(dot_column(d.raised_catch, d.mean_length, j), s.catch_number_gear[j]));
        s.catch_weight_gear[j] = static_cast<double>(dot_column(d.raised_catch, d.mean_weight, j));
    }
    s.catch_mean_age = qdiv(dot_product(d.class_catch, d.mean_age), s.catch_number);
    s.catch_mean_length = qdiv(dot_product(d.class_catch, d.mean_length), s.catch_number);

    s.class_mean_number = s.class_mean_biomass = 0;
    s.mean_number_total = s.mean_biomass = s.length_number_sum = s.age_number_sum = 0;
    for (int i = 0; i < n; ++i) {
        // Number-years of each class are added into the stock totals behind the mean age and mean
        // length.
        const long double ny = number_years(d, i);
        s.class_mean_number = ny;
        s.mean_number_total += ny;
        s.length_number_sum += d.mean_length.at(i) * ny;
        s.age_number_sum += d.mean_age.at(i) * ny;
    }

    s.ssb = s.max_biomass = 0;
    for (int i = 0; i < n; ++i) {
        // Initial biomass of a class is its N times weight_limit. The class with the largest
        // initial biomass gives the critical age and length.
        s.class_initial_biomass = static_cast<long double>(d.N.at(i)) * d.weight_limit.at(i);
        s.class_mean_biomass = number_years(d, i) * d.mean_weight.at(i);
        s.mean_biomass += s.class_mean_biomass;
        // Spawning biomass weights each class's mean biomass by its maturity.
        s.ssb += s.class_mean_biomass * d.maturity.at(i);
        if (s.class_initial_biomass >= s.max_biomass) {  // ties go to the later class
            s.critical_age = d.age_limit.at(i);
            s.max_biomass = s.class_initial_biomass;
            s.critical_length = d.length_limit.at(i);
        }
    }

    // With a plus class, the mean mortalities are those of the last class. Otherwise they are
    // duration-weighted means over the span from age_limit(0) to age_limit(n). For example, Z of
    // 0.4 and 0.6 over durations 1 and 3 (span 4) give (0.4 + 1.8)/4 = 0.55.
    if (d.has_plus_class()) {
        const int m = n - 1;
        s.mean_Z = d.Z.at(m);
        s.mean_F = d.F.at(m);
        for (int j = 0; j < g; ++j) s.mean_F_gear[j] = d.F_gear.at(m, j);
    } else {
        const long double T = static_cast<long double>(d.age_limit.at(n)) - d.age_limit.at(0);
        s.mean_Z = qdiv(dot_product(d.Z, d.duration), T);
        s.mean_F = qdiv(dot_product(d.F, d.duration), T);
        for (int j = 0; j < g; ++j)
            s.mean_F_gear[j] = static_cast<double>(qdiv(dot_column(d.F_gear, d.duration, j), T));
    }
    for (int j = 0; j < g; ++j)
        s.global_F_gear[j] = static_cast<double>(qdiv(s.catch_number_gear[j], s.mean_number_total));
    s.global_F = qdiv(s.catch_number, s.mean_number_total);

    s.virgin_critical_age = virgin_critical_age(d);
    s.virgin_critical_length = von_bertalanffy_length(d, s.virgin_critical_age);

    // D, the weight of all deaths, is split into fishing and natural parts in the ratios F/Z and
    // M/Z. The budget then sets recruitment biomass R, the first class's N times its weight_limit,
    // against growth D - R.
    long double D = 0;
    s.fishing_deaths = s.natural_deaths = 0;
    for (int i = 0; i < n; ++i) {
        const long double Di = deaths_weight(d, i);
        s.fishing_deaths += qdiv(d.F.at(i) * Di, d.Z.at(i));
        s.natural_deaths += qdiv(d.M.at(i) * Di, d.Z.at(i));
        D += Di;
    }
    s.biomass_balance = D;

    const long double R = static_cast<long double>(d.N.at(0)) * d.weight_limit.at(0);
    s.recruitment_biomass = R;
    s.growth_biomass = D - R;
    s.recruitment_pct_D = qdiv(100 * R, D);
    s.growth_pct_D = qdiv(100 * (D - R), D);
    s.natural_pct_D = qdiv(100 * s.natural_deaths, D);
    s.fishing_pct_D = qdiv(100 * s.fishing_deaths, D);
    s.bmax_pct_D = qdiv(100 * s.max_biomass, D);
    s.bmax_pct_B = qdiv(100 * s.max_biomass, s.mean_biomass);
    s.recruitment_pct_B = qdiv(100 * R, s.mean_biomass);
    s.turnover_pct_B = qdiv(100 * D, s.mean_biomass);

    // compute_per_recruit re-creates yield_per_recruit_gear itself, replacing the vector made
    // above.
    compute_per_recruit(d, s);

    // The totals listed here and the first g entries of each gear vector are checked; the
    // percentages and means are not in these lists.
    for (long double v :
         {s.catch_number, s.catch_weight, s.mean_number_total, s.age_number_sum,
          s.length_number_sum, s.mean_biomass, s.ssb, s.max_biomass, s.fishing_deaths,
          s.natural_deaths, s.biomass_balance, s.growth_biomass, s.virgin_critical_length})
        finite(v, "global statistics");
    for (const Vector* v :
         {&s.catch_number_gear, &s.catch_weight_gear, &s.catch_mean_age_gear,
          &s.catch_mean_length_gear, &s.mean_F_gear, &s.global_F_gear, &s.yield_per_recruit_gear})
        for (int j = 0; j < g; ++j) finite(v->at(j), "global statistics");
}

// Follows one recruit through the classes with Z = F + M. B = survivors(1 - e)·w/Z, and yield adds
// B·F. For example, F 0.3, M 0.2, duration 1 and w 2 give e ≈ 0.607, B ≈ 1.57 and yield ≈ 0.47,
// and the survivors shrink by e.
void compute_per_recruit(const AssessmentData& d, GlobalStatistics& s) {
    long double survivors = 1;
    s.yield_per_recruit = s.biomass_per_recruit = 0;
    s.yield_per_recruit_gear = Vector(d.num_gears);
    for (int i = 0; i < d.num_classes; ++i) {
        const long double Z = static_cast<long double>(d.F.at(i)) + d.M.at(i);
        const long double e = qexp(-Z * d.duration.at(i));
        const long double B = qdiv(survivors * (1.0L - e) * d.mean_weight.at(i), Z);
        s.yield_per_recruit += B * d.F.at(i);
        s.biomass_per_recruit += B;
        for (int j = 0; j < d.num_gears; ++j)
            s.yield_per_recruit_gear[j] += static_cast<double>(B * d.F_gear.at(i, j));
        survivors *= e;
    }
    finite(s.yield_per_recruit, "yield per recruit");
    finite(s.biomass_per_recruit, "biomass per recruit");
}

}  // namespace qel
