/*
 * Turns the estimates of one fit into everything reported from it. The inputs are the parameters,
 * start values, cohort coverage and covariance, plus stock weights and maturity. The outputs are
 * parameter standard errors; age, year and cohort effects; delta-method variances of total
 * mortality and mean Z; abundance carried down each cohort; and the yearly stock summary. Every
 * array starts as the missing value, so anything never set stays missing. Non-finite results are
 * turned into the missing value only at the end.
 */
#include "fit_results.h"

#include <cmath>

#include "model/missing.h"

namespace kovra {
namespace {

// 1-based vectors and matrices filled with the missing value.
Vec<double> vec(int n) {
    return Vec<double>({Bounds{1, n}}, kMissing);
}
Array<double, 2> mat(int rows, int cols) {
    return Array<double, 2>({Bounds{1, rows}, Bounds{1, cols}}, kMissing);
}
EffectVectors effects(int n) {
    return {vec(n), vec(n), vec(n), vec(n)};
}

// Values that are not numbers (undefined variances, overflow) become the missing value.
template <class A>
void settle(A& values) {
    values.view().for_each([](double& v) {
        if (!std::isfinite(v)) v = kMissing;
    });
}

}  // namespace

FitResults derive_results(const FitEstimates& e, ArrayView<const double, 2> stockwt,
                          ArrayView<const double, 2> maturity) {
    const ModelShape& sh = e.shape;
    const int na = sh.num_ages, ny = sh.num_years, nc = sh.num_cohorts(), n = sh.num_params();
    const double undefined = std::nan("");
    // C is 1-based and row-major, so with n = 10, C(2, 3) reads element 12. An empty covariance
    // makes every entry NaN, so all standard errors end up missing.
    auto C = [&](int i, int j) {
        return e.covariance.empty() ? undefined : e.covariance[std::size_t((i - 1) * n + (j - 1))];
    };
    auto P = [&](int p) { return e.params[std::size_t(p - 1)]; };
    auto S = [&](int p) { return e.start_values[std::size_t(p - 1)]; };

    // All outputs begin missing, so skipped cells, such as unobserved cohorts or the reference
    // age's error, need no further handling.
    FitResults r{vec(n),      effects(na), effects(ny), effects(nc), mat(na, ny),
                 mat(na, ny), mat(na, ny), vec(ny),     vec(ny),     vec(ny),
                 vec(ny),     vec(ny),     vec(ny)};

    // Standard errors of the parameters, from the absolute diagonal.
    for (int p = 1; p <= n; ++p) r.se_params(p) = std::sqrt(std::fabs(C(p, p)));

    // Age effects: the reference position is 1.0 without error; the oldest age repeats
    // the age below it.
    int p = 0;
    // pos maps an age position to its parameter number. It stays 0 for the reference age and the
    // oldest age. Example: with na = 5 and ref_position = 2, ages 1, 3 and 4 take parameters 1, 2
    // and 3.
    std::vector<int> pos(std::size_t(na + 1), 0);
    for (int a = 1; a < na; ++a) {
        if (a == sh.ref_position) {
            r.age.est(a) = r.age.initial(a) = 1.0;
            continue;
        }
        pos[std::size_t(a)] = ++p;
        r.age.est(a) = P(p);
        r.age.initial(a) = S(p);
        r.age.se(a) = r.se_params(p);
        r.age.var(a) = r.se_params(p) * r.se_params(p);
    }
    // The oldest age has no parameter of its own and repeats age na - 1 entirely.
    r.age.est(na) = r.age.est(na - 1);
    r.age.se(na) = r.age.se(na - 1);
    r.age.var(na) = r.age.var(na - 1);
    r.age.initial(na) = r.age.initial(na - 1);

    // Year effects: the last year is the mean of the three before it.
    for (int y = 1; y < ny; ++y) {
        // Year parameters follow the age parameters. In the example above, year 1 is parameter 4.
        ++p;
        r.year.est(y) = P(p);
        r.year.initial(y) = S(p);
        r.year.se(y) = r.se_params(p);
        r.year.var(y) = r.se_params(p) * r.se_params(p);
    }
    // Needs ny ≥ 4, so that ny - 3 is a valid year. The standard error of this mean is set further
    // down from the covariance.
    r.year.est(ny) = (r.year.est(ny - 3) + r.year.est(ny - 2) + r.year.est(ny - 1)) / 3.0;
    r.year.initial(ny) =
        (r.year.initial(ny - 3) + r.year.initial(ny - 2) + r.year.initial(ny - 1)) / 3.0;

    // Cohort effects; a cohort without observations is missing.
    for (int k = 1; k <= nc; ++k) {
        // p advances even for a skipped cohort, so later cohorts keep their parameter numbers.
        ++p;
        if (e.coverage[std::size_t(k - 1)] == 0.0) continue;
        r.cohort.est(k) = P(p);
        r.cohort.initial(k) = S(p);
        r.cohort.se(k) = r.se_params(p);
        r.cohort.var(k) = r.se_params(p) * r.se_params(p);
    }

    // Covariances between age effects, and between age and year effects.
    Array<double, 2> cov_s = mat(na, na), cov_sf = mat(na, ny);
    for (int i = 1; i < na; ++i) {
        if (i == sh.ref_position) continue;
        for (int j = 1; j < na; ++j)
            if (j != sh.ref_position) cov_s(i, j) = C(pos[std::size_t(i)], pos[std::size_t(j)]);
        for (int y = 1; y < ny; ++y) cov_sf(i, y) = C(pos[std::size_t(i)], sh.year_param(y));
        // The last year effect is taken as covarying like the year before it.
        cov_sf(i, ny) = cov_sf(i, ny - 1);
    }
    // The oldest age's row and column copy those of the age below it, matching its copied
    // estimate.
    for (int i = 1; i < na; ++i) cov_s(i, na) = cov_s(i, na - 1);
    for (int j = 1; j <= na; ++j) cov_s(na, j) = cov_s(na - 1, j);
    cov_s(na, na) = cov_s(na - 1, na - 1);
    for (int y = 1; y <= ny; ++y) cov_sf(na, y) = cov_sf(na - 1, y);

    // Variance of the mean of the last three estimated year effects.
    {
        // Var((a + b + d) / 3) = (sum of the variances + 2 × sum of the pairwise covariances) / 9.
        auto c = [&](int y1, int y2) { return C(sh.year_param(y1), sh.year_param(y2)); };
        const int a = ny - 3, b = ny - 2, d = ny - 1;
        const double v =
            (c(a, a) + c(b, b) + c(d, d) + 2.0 * c(d, a) + 2.0 * c(b, a) + 2.0 * c(d, b)) / 9.0;
        r.year.var(ny) = v;
        // A negative variance from rounding gives a standard error of 0, but the variance itself
        // is kept.
        r.year.se(ny) = v < 0.0 ? 0.0 : std::sqrt(v);
    }

    // Delta-method variance of Z = s f.
    for (int a = 1; a <= na; ++a)
        for (int y = 1; y <= ny; ++y) {
            // Var(s f) ≈ f²·Var s + 2·s·f·Cov(s, f) + s²·Var f. The reference age has no variance,
            // so its row stays missing.
            const double vf = r.year.var(y), vs = r.age.var(a), s = r.age.est(a), f = r.year.est(y),
                         csf = cov_sf(a, y);
            if (is_missing(vf) || is_missing(vs) || is_missing(s) || is_missing(f) ||
                is_missing(csf))
                continue;
            r.var_totalmort(a, y) = f * f * vs + 2.0 * s * f * csf + s * s * vf;
        }

    // Variance of mean Z over the age positions lo..hi.
    const int lo = e.mean_f_first_age - e.first_age + 1, hi = e.mean_f_last_age - e.first_age + 1;
    const double count = hi - lo + 1;
    // A product with any missing factor counts as 0, so one missing covariance drops only that
    // term.
    auto term = [](std::initializer_list<double> factors) {
        double t = 1.0;
        for (double v : factors) {
            if (is_missing(v)) return 0.0;
            t *= v;
        }
        return t;
    };
    for (int y = 1; y <= ny; ++y) {
        const double f = r.year.est(y);
        double sum = 0.0;
        for (int i = lo; i <= hi; ++i)
            for (int j = lo; j <= hi; ++j) {
                if (i == j) {
                    const double v = r.var_totalmort(i, y);
                    sum += is_missing(v) ? 0.0 : v;
                    continue;
                }
                const double si = r.age.est(i), sj = r.age.est(j);
                // Cov(s_i f, s_j f) ≈ f²·Cov(s_i, s_j) + s_j·f·Cov(s_i, f) + s_i·f·Cov(s_j, f) +
                // s_i·s_j·Var f.
                sum += term({f, f, cov_s(i, j)}) + term({sj, f, cov_sf(i, y)}) +
                       term({si, f, cov_sf(j, y)}) + term({si, sj, r.year.var(y)});
            }
        r.var_meanz(y) = sum / (count * count);
    }

    // Variance of log recruitment: the cohort that enters the first age in year y.
    for (int y = 1; y <= ny; ++y) r.var_rec(y) = r.cohort.var(na + y - 1);

    // Total mortality, and abundance down each cohort.
    for (int a = 1; a <= na; ++a)
        for (int y = 1; y <= ny; ++y) {
            const double s = r.age.est(a), f = r.year.est(y);
            if (!is_missing(s) && !is_missing(f)) r.totalmort(a, y) = s * f;
        }
    // A cohort effect is log abundance at its first cell.
    auto start = [&](int k) {
        const double rk = r.cohort.est(k);
        return is_missing(rk) ? kMissing : std::exp(rk);
    };
    // In year 1, the cohort at age position a is na - a + 1, so the oldest age is cohort 1.
    for (int a = 1; a <= na; ++a) r.abundance(a, 1) = start(na - a + 1);
    for (int y = 2; y <= ny; ++y) r.abundance(1, y) = start(na + y - 1);
    for (int a = 2; a <= na; ++a)
        for (int y = 2; y <= ny; ++y) {
            // N(a, y) = N(a - 1, y - 1)·exp(-Z(a - 1, y - 1)). A missing predecessor makes the
            // whole diagonal below it missing.
            const double before = r.abundance(a - 1, y - 1);
            r.abundance(a, y) =
                is_missing(before) ? kMissing : before * std::exp(-r.totalmort(a - 1, y - 1));
        }

    // Stock summary.
    for (int y = 1; y <= ny; ++y) {
        r.rec(y) = r.abundance(1, y);
        // If any age lacks abundance, weight or maturity, SSB and TSB for that year stay missing.
        bool complete = true;
        double ssb = 0.0, tsb = 0.0;
        for (int a = 1; a <= na; ++a) {
            const double nay = r.abundance(a, y), w = stockwt(a, y), m = maturity(a, y);
            if (is_missing(nay) || is_missing(w) || is_missing(m)) complete = false;
            ssb += nay * w * m;
            tsb += nay * w;
        }
        if (complete) {
            r.ssb(y) = ssb;
            r.tsb(y) = tsb;
        }
        double z = 0.0;
        for (int a = lo; a <= hi; ++a) z += r.totalmort(a, y);
        r.meanz(y) = z / count;
    }

    // Runs after all arithmetic, turning NaN or infinite results into the missing value.
    settle(r.se_params);
    for (EffectVectors* v : {&r.age, &r.year, &r.cohort}) {
        settle(v->est);
        settle(v->se);
        settle(v->var);
        settle(v->initial);
    }
    settle(r.totalmort);
    settle(r.var_totalmort);
    settle(r.abundance);
    settle(r.rec);
    settle(r.ssb);
    settle(r.tsb);
    settle(r.meanz);
    settle(r.var_meanz);
    settle(r.var_rec);
    return r;
}

}  // namespace kovra
