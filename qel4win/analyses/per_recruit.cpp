#include "analyses/per_recruit.h"

#include <algorithm>
#include <vector>

#include "vpa/qmath.h"
#include "vpa/vpa.h"

namespace qel {

namespace {

// Fishing mortality of a class and of its gears at the current factors.
struct Scaling {
    EffortScaling mode = EffortScaling::all_gears;
    int gear = 0;
    long double phi = 1;
    long double max_factor = 0;

    long double gear_scale(int j) const {
        switch (mode) {
            case EffortScaling::all_gears:
                return phi;
            case EffortScaling::each_gear:
                return j == gear ? phi : 1.0L;
            case EffortScaling::inverse:
                return j == 0 ? phi : j == 1 ? max_factor - phi : 0.0L;
        }
        return 0;
    }

    long double fishing(const AssessmentData& d, int i) const {
        switch (mode) {
            case EffortScaling::all_gears:
                return phi * d.F.at(i);
            case EffortScaling::each_gear:
                return d.F.at(i) + (phi - 1) * d.F_gear.at(i, gear);
            case EffortScaling::inverse:
                return phi * d.F_gear.at(i, 0) + (max_factor - phi) * d.F_gear.at(i, 1);
        }
        return 0;
    }
};

// Number-years of a class entered by S survivors under total mortality Z, of which the
// fraction `survival` is left at its end, times the weight w.
long double class_biomass_of(long double S, long double survival, long double Z, long double w) {
    return qdiv(S * (1.0L - survival) * w, Z);
}

// The same for a class that lasts dt.
long double class_biomass(long double S, long double Z, long double dt, long double w) {
    return class_biomass_of(S, qexp(-Z * dt), Z, w);
}

void zero_results(AssessmentData& d) {
    d.pr_YR = d.pr_BR = d.pr_SSBR = 0;
    // Every evaluation of an analysis starts here: the gear vector is kept when it fits.
    if (d.YR_gear.created() && d.YR_gear.size() == d.num_gears)
        d.YR_gear.fill(0);
    else
        d.YR_gear = Vector(d.num_gears);
}

// Adds a class's biomass B to the sums, under fishing mortality `fishing`.
void add_class(AssessmentData& d, const Scaling& s, int i, long double fishing, long double B) {
    d.pr_YR += fishing * B;
    d.pr_BR += B;
    d.pr_SSBR += d.maturity.at(i) * B;
    for (int j = 0; j < d.num_gears; ++j)
        store(d.YR_gear.at(j), d.YR_gear.at(j) + s.gear_scale(j) * d.F_gear.at(i, j) * B);
}

// The survival fraction e^(−Z·dt) of each class of a projection, which its numbers, its
// mean weights and its sums all use.
using Survival = std::vector<long double>;

Survival project(AssessmentData& d, const Scaling& s) {
    const int n = d.num_classes;
    Survival survival(static_cast<std::size_t>(std::max(n, 0)));
    store(d.N.at(0), 1);
    for (int i = 0; i < n; ++i) {
        store(d.Z.at(i), s.fishing(d, i) + d.M.at(i));
        if (i + 1 < n) {
            survival[i] = class_survival(d, i);
            store(d.N.at(i + 1), d.N.at(i) * survival[i]);
        }
    }
    // The last class's survival is first needed by its mean weight.
    for (int i = 0; i < n; ++i) {
        if (i == n - 1) survival[i] = class_survival(d, i);
        store(d.mean_weight.at(i), mean_class_weight(d, i, survival[i]));
    }
    return survival;
}

// The sums over the projection that the data set holds.
void sum_projection(AssessmentData& d, const Scaling& s, const Survival& survival) {
    zero_results(d);
    for (int i = 0; i < d.num_classes; ++i) {
        const long double B =
            class_biomass_of(d.N.at(i), survival.at(i), d.Z.at(i), d.mean_weight.at(i));
        add_class(d, s, i, s.fishing(d, i), B);
    }
    finite(d.pr_YR + d.pr_BR + d.pr_SSBR, "sums per recruit");
}

Scaling gear_scaling(int gear, EffortScaling scaling, long double phi, long double max_factor) {
    return {scaling, gear, phi, max_factor};
}

}  // namespace

void yield_per_recruit_at(AssessmentData& d, long double phi) {
    const Scaling s{EffortScaling::all_gears, 0, phi, 0};
    sum_projection(d, s, project(d, s));
}

void yield_per_recruit_at_weights(AssessmentData& d, long double phi, PerRecruitWeights weights) {
    const Scaling s{EffortScaling::all_gears, 0, phi, 0};
    const Vector& w = weights == PerRecruitWeights::initial ? d.weight_limit : d.mean_weight;
    zero_results(d);
    long double S = 1;
    for (int i = 0; i < d.num_classes; ++i) {
        const long double fishing = s.fishing(d, i);
        const long double Z = fishing + d.M.at(i);
        const long double dt = d.duration.at(i);
        add_class(d, s, i, fishing, class_biomass(S, Z, dt, w.at(i)));
        S *= qexp(-Z * dt);
    }
    finite(d.pr_YR + d.pr_BR + d.pr_SSBR, "sums per recruit");
}

long double yield_slope(const AssessmentData& d, long double phi, const Vector& weights) {
    long double S = 1;  // survivors entering the class
    long double C = 0;  // F·dt summed over the earlier classes
    long double D = 0;
    for (int i = 0; i < d.num_classes; ++i) {
        const long double F = d.F.at(i);
        const long double dt = d.duration.at(i);
        const long double Z = phi * F + d.M.at(i);
        const long double S1 = S * qexp(-Z * dt);
        const long double deaths = S - S1;
        const long double f_z = qdiv(F, Z);
        D += weights.at(i) * f_z * ((1 - phi * (f_z + C)) * deaths + phi * F * dt * S1);
        C += F * dt;
        S = S1;
    }
    return finite(D, "slope of the yield per recruit");
}

void gear_factor_per_recruit(AssessmentData& d, int gear, EffortScaling scaling, long double phi,
                             long double max_factor) {
    const Scaling s = gear_scaling(gear, scaling, phi, max_factor);
    sum_projection(d, s, project(d, s));
}

void current_per_recruit(AssessmentData& d, int last, long double plus_class_step) {
    const Scaling s{EffortScaling::all_gears, 0, 1, 0};
    const int plus = d.has_plus_class() && d.num_classes >= 2 ? d.num_classes - 1 : -1;
    zero_results(d);
    for (int i = 0; i <= last; ++i) {
        const long double F = d.F.at(i);
        const long double Z = F + d.M.at(i);
        const long double dt = i == plus ? plus_class_step : d.duration.at(i);
        add_class(d, s, i, F, class_biomass(d.N.at(i), Z, dt, d.mean_weight.at(i)));
    }
    finite(d.pr_YR + d.pr_BR + d.pr_SSBR, "sums per recruit");
}

void take_per_recruit_results(AssessmentData& to, const AssessmentData& from) {
    to.pr_factor = from.pr_factor;
    to.pr_YR = from.pr_YR;
    to.pr_BR = from.pr_BR;
    to.pr_SSBR = from.pr_SSBR;
    to.YR_gear = from.YR_gear;
}

}  // namespace qel
