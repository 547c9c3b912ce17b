// Test support: the arrays of one fit over a model window, with its arguments, a
// generator of index data that follow the survey model exactly, and the loading of
// such data into the data model.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "analysis/fit_args.h"
#include "analysis/survey_model.h"
#include "model/data_model.h"
#include "model/farray.h"
#include "model/missing.h"
#include "testing/model_shape.h"

namespace kovra::testing {

struct FitTestData {
    int first_age = 1, first_year = 2001;
    int na, ny, ns, nb;
    int ref_age = 1, mean_f_first_age = 1, mean_f_last_age = 2;
    double lambda = 0.0;
    Array<double, 3> survey, survey_q, survey_wts, residuals;
    Array<double, 2> bsurvey, bsurvey_wts, bresiduals;
    Array<double, 2> stockwt, natmort, maturity, zprop, abundance, totalmort, var_totalmort;
    Vec<double> survey_rho, params, se_params, est_s, est_f, est_r, se_s, se_f, se_r;
    Vec<double> summary_rec, summary_ssb, summary_tsb, summary_meanz;
    Vec<double> var_meanz, var_rec, var_ssb, var_tsb;
    FitError error;

    FitTestData(int num_ages, int num_years, int num_surveys, int num_bsurveys)
        : na(num_ages), ny(num_years), ns(num_surveys), nb(num_bsurveys) {
        const Bounds S{1, ns}, B{1, nb}, A{1, na}, Y{1, ny};
        const Bounds P{1, std::max(2 * ny + 2 * na - 4, 0)}, C{1, std::max(na + ny - 1, 0)};
        survey = Array<double, 3>({S, A, Y}, kMissing);
        survey_q = Array<double, 3>({S, A, Y}, 1.0);
        survey_wts = Array<double, 3>({S, A, Y}, 1.0);
        residuals = Array<double, 3>({S, A, Y}, kMissing);
        bsurvey = Array<double, 2>({B, Y}, kMissing);
        bsurvey_wts = Array<double, 2>({B, Y}, 1.0);
        bresiduals = Array<double, 2>({B, Y}, kMissing);
        stockwt = Array<double, 2>({A, Y}, 1.0);
        natmort = Array<double, 2>({A, Y}, 0.2);
        maturity = Array<double, 2>({A, Y}, 1.0);
        zprop = Array<double, 2>({A, Y}, 0.0);
        for (auto* m : {&abundance, &totalmort, &var_totalmort})
            *m = Array<double, 2>({A, Y}, kMissing);
        survey_rho = Vec<double>({S}, 0.0);
        for (auto* v : {&params, &se_params}) *v = Vec<double>({P}, kMissing);
        for (auto* v : {&est_s, &se_s}) *v = Vec<double>({A}, kMissing);
        for (auto* v : {&est_f, &se_f, &summary_rec, &summary_ssb, &summary_tsb, &summary_meanz,
                        &var_meanz, &var_rec, &var_ssb, &var_tsb})
            *v = Vec<double>({Y}, kMissing);
        for (auto* v : {&est_r, &se_r}) *v = Vec<double>({C}, kMissing);
        mean_f_last_age = first_age + std::min(na, 2) - 1;
    }

    FitArgs args(FitMode mode) {
        FitArgs a;
        a.first_age = first_age;
        a.num_ages = na;
        a.first_year = first_year;
        a.num_years = ny;
        a.num_surveys = ns;
        a.num_bsurveys = nb;
        a.ref_age = ref_age;
        a.mean_f_first_age = mean_f_first_age;
        a.mean_f_last_age = mean_f_last_age;
        a.lambda = lambda;
        a.params = params.view();
        a.se_params = se_params.view();
        a.error = &error;
        a.est_s = est_s.view();
        a.est_f = est_f.view();
        a.est_r = est_r.view();
        a.se_s = se_s.view();
        a.se_f = se_f.view();
        a.se_r = se_r.view();
        a.survey = survey.view();
        a.survey_q = survey_q.view();
        a.survey_wts = survey_wts.view();
        a.bsurvey = bsurvey.view();
        a.bsurvey_wts = bsurvey_wts.view();
        a.stockwt = stockwt.view();
        a.maturity = maturity.view();
        a.zprop = zprop.view();
        a.survey_rho = survey_rho.view();
        a.abundance = abundance.view();
        a.totalmort = totalmort.view();
        a.summary_rec = summary_rec.view();
        a.summary_ssb = summary_ssb.view();
        a.summary_tsb = summary_tsb.view();
        a.summary_meanz = summary_meanz.view();
        a.var_totalmort = var_totalmort.view();
        a.var_meanz = var_meanz.view();
        a.var_rec = var_rec.view();
        a.var_ssb = var_ssb.view();
        a.var_tsb = var_tsb.view();
        a.residuals = residuals.view();
        a.bresiduals = bresiduals.view();
        a.mode = mode;
        return a;
    }
};

// True effects of a synthetic stock: s (1..na), f (1..ny), r (1..nc), each 1-based with
// element 0 unused; s at the reference position is 1, s(na) = s(na - 1) and f(ny) the
// mean of the three before it, as the model has them.
struct TrueEffects {
    std::vector<double> s, f, r;
};

// Fills the indices (and, for nb > 0, the biomass indices) that the model predicts
// exactly from the effects: I = q exp(ln N - rho Z), B = predicted spawning biomass.
inline void generate(FitTestData& d, const TrueEffects& e) {
    const int na = d.na, ny = d.ny;
    auto lnn = [&](int a, int y) {
        double v = e.r[std::size_t(na - a + y)];
        for (int j = 1; j < std::min(a, y); ++j)
            v -= e.s[std::size_t(a - j)] * e.f[std::size_t(y - j)];
        return v;
    };
    for (int s = 1; s <= d.ns; ++s)
        for (int a = 1; a <= na; ++a)
            for (int y = 1; y <= ny; ++y) {
                const double z = e.s[std::size_t(a)] * e.f[std::size_t(y)];
                d.survey(s, a, y) = d.survey_q(s, a, y) * std::exp(lnn(a, y) - d.survey_rho(s) * z);
            }
    for (int y = 1; y <= ny; ++y) {
        double bhat = 0.0;
        for (int a = 1; a <= na; ++a)
            bhat += std::exp(lnn(a, y)) * d.stockwt(a, y) * d.maturity(a, y) *
                    std::exp(-d.zprop(a, y) * e.s[std::size_t(a)] * e.f[std::size_t(y)]);
        for (int b = 1; b <= d.nb; ++b) d.bsurvey(b, y) = bhat;
    }
}

// Effects of a smooth synthetic stock for a model of na ages and ny years with the
// reference at position ref.
inline TrueEffects smooth_effects(int na, int ny, int ref) {
    TrueEffects e;
    e.s.assign(std::size_t(na + 1), 0.0);
    e.f.assign(std::size_t(ny + 1), 0.0);
    e.r.assign(std::size_t(na + ny), 0.0);
    for (int a = 1; a < na; ++a) e.s[std::size_t(a)] = 0.4 + 0.6 * a / (na - 1.0);
    const double scale = e.s[std::size_t(ref)];
    for (int a = 1; a < na; ++a) e.s[std::size_t(a)] /= scale;
    e.s[std::size_t(na)] = e.s[std::size_t(na - 1)];
    for (int y = 1; y < ny; ++y) e.f[std::size_t(y)] = 0.5 + 0.2 * std::sin(0.7 * y);
    e.f[std::size_t(ny)] =
        (e.f[std::size_t(ny - 3)] + e.f[std::size_t(ny - 2)] + e.f[std::size_t(ny - 1)]) / 3.0;
    for (int k = 1; k <= na + ny - 1; ++k) e.r[std::size_t(k)] = 2.0 + 0.3 * std::cos(1.3 * k);
    return e;
}

// Loads a data set into the data model as an import would leave it: counts and
// windows, the settings, all 73 arrays created afresh, and the data of the model window
// placed at its true ages and years. The array window reaches `margin` ages and years
// beyond the model window on each side; those cells keep the missing value. Returns
// false when the arrays cannot be created.
inline bool load_data_model(DataModel& dm, const FitTestData& d, int num_retro_years,
                            bool run_retro, int margin = 1) {
    dm.mean_f_first_age = d.mean_f_first_age, dm.mean_f_last_age = d.mean_f_last_age;
    dm.lambda = d.lambda;
    dm.ref_age = d.ref_age;
    dm.run_retro = run_retro;
    if (!allocate_model(dm, {.surveys = d.ns,
                             .bsurveys = d.nb,
                             .first_age = d.first_age,
                             .last_age = d.first_age + d.na - 1,
                             .first_year = d.first_year,
                             .last_year = d.first_year + d.ny - 1,
                             .retro_years = num_retro_years,
                             .margin = margin}))
        return false;

    const int age0 = d.first_age - 1, year0 = d.first_year - 1;
    for (int s = 1; s <= d.ns; ++s) {
        dm.survey_rho(s) = d.survey_rho(s);
        dm.survey_names(s) = "Survey " + std::to_string(s);
        for (int a = 1; a <= d.na; ++a)
            for (int y = 1; y <= d.ny; ++y) {
                dm.survey(s, age0 + a, year0 + y) = d.survey(s, a, y);
                dm.survey_q(s, age0 + a, year0 + y) = d.survey_q(s, a, y);
                dm.survey_wts(s, age0 + a, year0 + y) = d.survey_wts(s, a, y);
            }
    }
    for (int b = 1; b <= d.nb; ++b)
        for (int y = 1; y <= d.ny; ++y) {
            dm.bsurvey(b, year0 + y) = d.bsurvey(b, y);
            dm.bsurvey_wts(b, year0 + y) = d.bsurvey_wts(b, y);
        }
    for (int a = 1; a <= d.na; ++a)
        for (int y = 1; y <= d.ny; ++y) {
            dm.stockwt(age0 + a, year0 + y) = d.stockwt(a, y);
            dm.natmort(age0 + a, year0 + y) = d.natmort(a, y);
            dm.maturity(age0 + a, year0 + y) = d.maturity(a, y);
            dm.zprop(age0 + a, year0 + y) = d.zprop(a, y);
        }
    dm.data_loaded = true;
    return true;
}

}  // namespace kovra::testing
