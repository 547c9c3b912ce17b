/*
 * Derives the stock-wide statistics of an assessed data set from its per-class arrays: catch
 * totals by gear, the stock's mean numbers and biomass, mean mortalities, critical ages, a balance
 * of the weight of deaths, and yield and biomass per recruit. compute_global_statistics fills
 * GlobalStatistics in stages, each helper in the anonymous namespace returning a small struct
 * whose fields are copied or moved into it. It calls compute_per_recruit before its finiteness
 * checks, because those checks read yield_per_recruit_gear. Divisions and exponentials go through
 * qdiv and qexp.
 */
#include "vpa/global_statistics.h"

#include <optional>
#include <utility>

#include "vpa/qmath.h"

namespace qel {

// Reads sums that compute_global_statistics stores, so it means something only after that has run.
long double GlobalStatistics::stock_mean_age() const {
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

// Walks u.size() entries, so v must be at least as long as u. Each product is taken in long
// double.
long double dot_product(const Vector& u, const Vector& v) {
    long double s = 0;
    for (int i = 0; i < u.size(); ++i) s += static_cast<long double>(u.at(i)) * v.at(i);
    return s;
}

long double dot_column(const Matrix& m, const Vector& v, int j) {
    long double s = 0;
    for (int i = 0; i < m.rows(); ++i) s += static_cast<long double>(m.at(i, j)) * v.at(i);
    return s;
}

// L(t) = Linf·(1 − e^(−k(t − t0))), which is 0 at t0 and negative below it. With Linf 100, k 0.2,
// t0 0 and t 5: 100·(1 − e^−1) ≈ 63.2.
long double von_bertalanffy_length(const AssessmentData& d, long double t) {
    return d.Linf * (1.0L - qexp(-d.k * (t - d.t0)));
}

// The part of the class's starting number that dies over its duration, weighted by mean weight.
// With Z 0.5 and duration 2, survival is e^−1 ≈ 0.368, so about 63.2 % of N.at(i) dies.
long double deaths_weight(const AssessmentData& d, int i) {
    const long double survival = qexp(-static_cast<long double>(d.Z.at(i)) * d.duration.at(i));
    return (1.0L - survival) * d.mean_weight.at(i) * d.N.at(i);
}

// The integral of N·e^(−Zt) over the class's duration: its mean number times its duration. With N
// 1000, Z 0.5 and duration 2: 1000·0.632/0.5 ≈ 1264.
long double number_years(const AssessmentData& d, int i) {
    const long double N = d.N.at(i);
    return qdiv(N - N * qexp(-static_cast<long double>(d.Z.at(i)) * d.duration.at(i)), d.Z.at(i));
}

// Follows the survivors under natural mortality M alone and returns the age limit of the class
// before the first fall in biomass. It returns 0 when the biomass never falls.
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

namespace {

// The catch, in all and by gear: numbers, weight, mean age and mean length.
struct CatchTotals {
    long double number = 0, weight = 0, mean_age = 0, mean_length = 0;
    Vector number_gear, weight_gear, mean_age_gear, mean_length_gear;  // [g]
};

CatchTotals catch_totals(const AssessmentData& d) {
    const int g = d.num_gears;
    // Each per-gear vector holds one entry per gear. raised_catch is read as class rows by gear
    // columns.
    CatchTotals c{0, 0, 0, 0, Vector(g), Vector(g), Vector(g), Vector(g)};
    c.number = sum_vector(d.class_catch);
    c.weight = dot_product(d.class_catch, d.mean_weight);
    for (int j = 0; j < g; ++j) {
        // Each gear's mean age and length divide by that gear's own catch number. The values are
        // narrowed to double to fit the Vector.
        c.number_gear[j] = static_cast<double>(sum_column(d.raised_catch, j));
        c.mean_age_gear[j] =
            static_cast<double>(qdiv(dot_column(d.raised_catch, d.mean_age, j), c.number_gear[j]));
        c.mean_length_gear[j] = static_cast<double>(
            qdiv(dot_column(d.raised_catch, d.mean_length, j), c.number_gear[j]));
        c.weight_gear[j] = static_cast<double>(dot_column(d.raised_catch, d.mean_weight, j));
    }
    c.mean_age = qdiv(dot_product(d.class_catch, d.mean_age), c.number);
    c.mean_length = qdiv(dot_product(d.class_catch, d.mean_length), c.number);
    return c;
}

// The stock's mean numbers, summed over the classes and weighted by mean age and length.
struct StockNumbers {
    long double total = 0, age_sum = 0, length_sum = 0;
    long double last_class = 0;  // the mean number of the last class
};

StockNumbers stock_numbers(const AssessmentData& d) {
    StockNumbers s;
    for (int i = 0; i < d.num_classes; ++i) {
        const long double ny = number_years(d, i);
        // Overwritten on every pass, so it ends as the mean number of the final class.
        s.last_class = ny;
        s.total += ny;
        s.length_sum += d.mean_length.at(i) * ny;
        s.age_sum += d.mean_age.at(i) * ny;
    }
    return s;
}

// The largest biomass at a lower class limit, N·weight_limit, and where it is.
struct LargestBiomass {
    long double biomass = 0, age = 0, length = 0;
};

// The stock's mean biomass and spawning biomass, and its largest biomass at a class limit
// when one reaches 0 or more (ties go to the later class).
struct StockBiomass {
    long double mean = 0, spawning = 0;
    std::optional<LargestBiomass> largest;
    long double last_class_mean = 0, last_class_initial = 0;  // of the last class
};

StockBiomass stock_biomass(const AssessmentData& d) {
    StockBiomass s;
    for (int i = 0; i < d.num_classes; ++i) {
        s.last_class_initial = static_cast<long double>(d.N.at(i)) * d.weight_limit.at(i);
        s.last_class_mean = number_years(d, i) * d.mean_weight.at(i);
        s.mean += s.last_class_mean;
        s.spawning += s.last_class_mean * d.maturity.at(i);
        // The first comparison is against 0, so the first non-negative biomass is taken. Because
        // of >=, an equal later one replaces it: for biomasses 5, 8, 8 the third class wins.
        if (s.last_class_initial >= (s.largest ? s.largest->biomass : 0))
            s.largest =
                LargestBiomass{s.last_class_initial, d.age_limit.at(i), d.length_limit.at(i)};
    }
    return s;
}

// Mean total and fishing mortality, in all and by gear, weighted by the time spent in each
// class. A plus class lasts for ever, so with one they are those of the plus class.
struct MeanMortality {
    long double Z = 0, F = 0;
    Vector F_gear;  // [g]
};

MeanMortality mean_mortality(const AssessmentData& d) {
    const int g = d.num_gears;
    MeanMortality m{0, 0, Vector(g)};
    // With a plus class, the last class's Z, F and F by gear stand for the whole stock.
    if (d.has_plus_class()) {
        const int last = d.num_classes - 1;
        m.Z = d.Z.at(last);
        m.F = d.F.at(last);
        for (int j = 0; j < g; ++j) m.F_gear[j] = d.F_gear.at(last, j);
    } else {
        // T is the span of ages from the first lower limit to the last upper limit. With limits 0,
        // 1, 2, 4 and Z 0.4, 0.6, 0.8, mean Z = (0.4 + 0.6 + 1.6)/4 = 0.65.
        const long double T =
            static_cast<long double>(d.age_limit.at(d.num_classes)) - d.age_limit.at(0);
        m.Z = qdiv(dot_product(d.Z, d.duration), T);
        m.F = qdiv(dot_product(d.F, d.duration), T);
        for (int j = 0; j < g; ++j)
            m.F_gear[j] = static_cast<double>(qdiv(dot_column(d.F_gear, d.duration, j), T));
    }
    return m;
}

// The weight of all deaths, D, split into fishing and natural deaths, and into recruitment
// and growth.
struct BiomassBalance {
    long double D = 0, fishing = 0, natural = 0, recruitment = 0, growth = 0;
};

BiomassBalance biomass_balance(const AssessmentData& d) {
    BiomassBalance b;
    for (int i = 0; i < d.num_classes; ++i) {
        const long double Di = deaths_weight(d, i);
        // Each class's deaths split between fishing and natural deaths in the ratios F/Z and M/Z.
        b.fishing += qdiv(d.F.at(i) * Di, d.Z.at(i));
        b.natural += qdiv(d.M.at(i) * Di, d.Z.at(i));
        b.D += Di;
    }
    // Recruitment is the weight entering at the first class limit; growth is whatever of D it does
    // not account for.
    b.recruitment = static_cast<long double>(d.N.at(0)) * d.weight_limit.at(0);
    b.growth = b.D - b.recruitment;
    return b;
}

}  // namespace

void compute_global_statistics(const AssessmentData& d, GlobalStatistics& s) {
    const int g = d.num_gears;
    CatchTotals c = catch_totals(d);
    s.catch_number = c.number;
    s.catch_weight = c.weight;
    s.catch_mean_age = c.mean_age;
    s.catch_mean_length = c.mean_length;
    s.catch_number_gear = std::move(c.number_gear);
    s.catch_weight_gear = std::move(c.weight_gear);
    s.catch_mean_age_gear = std::move(c.mean_age_gear);
    s.catch_mean_length_gear = std::move(c.mean_length_gear);

    const StockNumbers numbers = stock_numbers(d);
    s.mean_number_total = numbers.total;
    s.age_number_sum = numbers.age_sum;
    s.length_number_sum = numbers.length_sum;
    s.class_mean_number = numbers.last_class;

    const StockBiomass biomass = stock_biomass(d);
    s.mean_biomass = biomass.mean;
    s.ssb = biomass.spawning;
    s.class_mean_biomass = biomass.last_class_mean;
    s.class_initial_biomass = biomass.last_class_initial;
    s.max_biomass = biomass.largest ? biomass.largest->biomass : 0;
    // Without a biomass of 0 or more, the critical age and length stay as they were.
    if (biomass.largest) {
        s.critical_age = biomass.largest->age;
        s.critical_length = biomass.largest->length;
    }

    MeanMortality mortality = mean_mortality(d);
    s.mean_Z = mortality.Z;
    s.mean_F = mortality.F;
    s.mean_F_gear = std::move(mortality.F_gear);
    s.global_F_gear = Vector(g);
    // The global F of a gear is its catch number over the stock's summed mean number.
    for (int j = 0; j < g; ++j)
        s.global_F_gear[j] = static_cast<double>(qdiv(s.catch_number_gear[j], s.mean_number_total));
    s.global_F = qdiv(s.catch_number, s.mean_number_total);

    s.virgin_critical_age = virgin_critical_age(d);
    // Where virgin_critical_age found no fall, this is the length at age 0.
    s.virgin_critical_length = von_bertalanffy_length(d, s.virgin_critical_age);

    const BiomassBalance balance = biomass_balance(d);
    const long double D = balance.D, R = balance.recruitment;
    s.biomass_balance = D;
    s.fishing_deaths = balance.fishing;
    s.natural_deaths = balance.natural;
    s.recruitment_biomass = R;
    s.growth_biomass = balance.growth;
    s.recruitment_pct_D = qdiv(100 * R, D);
    s.growth_pct_D = qdiv(100 * balance.growth, D);
    s.natural_pct_D = qdiv(100 * s.natural_deaths, D);
    s.fishing_pct_D = qdiv(100 * s.fishing_deaths, D);
    s.bmax_pct_D = qdiv(100 * s.max_biomass, D);
    s.bmax_pct_B = qdiv(100 * s.max_biomass, s.mean_biomass);
    s.recruitment_pct_B = qdiv(100 * R, s.mean_biomass);
    s.turnover_pct_B = qdiv(100 * D, s.mean_biomass);

    compute_per_recruit(d, s);

    // Every total listed here, and each per-gear entry below, is passed to finite under the label
    // "global statistics".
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

// Follows one recruit through the classes; survivors is the fraction still alive at the start of
// class i. Z is rebuilt here as F + M rather than read from d.Z. B is the class's mean biomass per
// recruit. With survivors 1, Z 0.5, duration 2 and weight 1, B = 0.632/0.5 ≈ 1.264. With F 0.3 the
// yield then gains 0.379, and survivors falls to 0.368.
void compute_per_recruit(const AssessmentData& d, GlobalStatistics& s) {
    long double survivors = 1;
    s.yield_per_recruit = s.biomass_per_recruit = 0;
    // Re-sized to zeros here, so the per-gear sums start afresh on every call.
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
