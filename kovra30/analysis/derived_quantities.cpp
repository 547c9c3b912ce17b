#include "derived_quantities.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "model/missing.h"

namespace kovra {
namespace {

Vec<double> missing_vector(int n) {
    return Vec<double>({Bounds{1, n}}, kMissing);
}
Array<double, 2> missing_matrix(int rows, int cols) {
    return Array<double, 2>({Bounds{1, rows}, Bounds{1, cols}}, kMissing);
}
EffectVectors missing_effects(int n) {
    return {missing_vector(n), missing_vector(n), missing_vector(n), missing_vector(n)};
}

// The covariance matrix C of the parameters, indexed from 1; NaN where it is not defined.
class Covariance {
  public:
    Covariance(const std::vector<double>& c, int n) : c_(c), n_(n) {}
    double operator()(int i, int j) const {
        return c_.empty() ? std::nan("") : c_[std::size_t((i - 1) * n_ + (j - 1))];
    }

  private:
    const std::vector<double>& c_;
    int n_;
};

// se(p) = sqrt|C(p, p)|: the absolute value keeps a slightly negative diagonal finite.
Vec<double> parameter_standard_errors(const Covariance& C, int n) {
    Vec<double> se = missing_vector(n);
    for (int p = 1; p <= n; ++p) se(p) = std::sqrt(std::fabs(C(p, p)));
    return se;
}

// Effect i takes parameter p: its estimate, start value, standard error and variance.
void take_parameter(EffectVectors& effect, int i, const FitEstimates& e, const Vec<double>& se,
                    int p) {
    effect.est(i) = e.params[std::size_t(p - 1)];
    effect.initial(i) = e.start_values[std::size_t(p - 1)];
    effect.se(i) = se(p);
    effect.var(i) = se(p) * se(p);
}

// Age effects s(a): 1 without an error at the reference position; the oldest age shares
// the effect of the age below it.
EffectVectors age_effects(const FitEstimates& e, const Vec<double>& se) {
    const int na = e.shape.num_ages;
    EffectVectors s = missing_effects(na);
    for (int a = 1; a <= na; ++a) {
        if (const int p = e.shape.age_param(a))
            take_parameter(s, a, e, se, p);
        else
            s.est(a) = s.initial(a) = 1.0;
    }
    return s;
}

// Year effects f(y). The last year's is the mean of the three before it,
// f(ny) = [f(ny - 3) + f(ny - 2) + f(ny - 1)] / 3, with the variance of that mean,
// Var f(ny) = [sum of C(f(i), f(j)) over i, j in ny - 3..ny - 1] / 9.
EffectVectors year_effects(const FitEstimates& e, const Vec<double>& se, const Covariance& C) {
    const ModelShape& sh = e.shape;
    const int ny = sh.num_years;
    EffectVectors f = missing_effects(ny);
    for (int y = 1; y < ny; ++y) take_parameter(f, y, e, se, sh.year_param(y));
    f.est(ny) = (f.est(ny - 3) + f.est(ny - 2) + f.est(ny - 1)) / 3.0;
    f.initial(ny) = (f.initial(ny - 3) + f.initial(ny - 2) + f.initial(ny - 1)) / 3.0;

    auto c = [&](int y1, int y2) { return C(sh.year_param(y1), sh.year_param(y2)); };
    const int a = ny - 3, b = ny - 2, d = ny - 1;
    const double v =
        (c(a, a) + c(b, b) + c(d, d) + 2.0 * c(d, a) + 2.0 * c(b, a) + 2.0 * c(d, b)) / 9.0;
    f.var(ny) = v;
    f.se(ny) = v < 0.0 ? 0.0 : std::sqrt(v);
    return f;
}

// Cohort log abundances r(k); a cohort without observations has none.
EffectVectors cohort_effects(const FitEstimates& e, const Vec<double>& se) {
    const int nc = e.shape.num_cohorts();
    EffectVectors r = missing_effects(nc);
    for (int k = 1; k <= nc; ++k)
        if (e.coverage[std::size_t(k - 1)] != 0.0)
            take_parameter(r, k, e, se, e.shape.cohort_param(k));
    return r;
}

// Cov(s(i), s(j)): missing at the reference position; the oldest age covaries as the age
// below it, whose parameter it shares.
Array<double, 2> age_covariances(const ModelShape& sh, const Covariance& C) {
    const int na = sh.num_ages;
    Array<double, 2> cov_s = missing_matrix(na, na);
    for (int i = 1; i <= na; ++i)
        for (int j = 1; j <= na; ++j)
            if (const int pi = sh.age_param(i), pj = sh.age_param(j); pi != 0 && pj != 0)
                cov_s(i, j) = C(pi, pj);
    return cov_s;
}

// Cov(s(a), f(y)): missing at the reference position. The last year effect is taken as
// covarying like the year before it, not like the mean of three that it is.
Array<double, 2> age_year_covariances(const ModelShape& sh, const Covariance& C) {
    const int na = sh.num_ages, ny = sh.num_years;
    Array<double, 2> cov_sf = missing_matrix(na, ny);
    for (int a = 1; a <= na; ++a)
        if (const int pa = sh.age_param(a); pa != 0)
            for (int y = 1; y <= ny; ++y) cov_sf(a, y) = C(pa, sh.year_param(std::min(y, ny - 1)));
    return cov_sf;
}

// The delta method for Z = s f:
//   Var Z(a, y) = f(y)² Var s(a) + 2 s(a) f(y) Cov(s(a), f(y)) + s(a)² Var f(y),
// missing when any of its parts is.
Array<double, 2> total_mortality_variance(const EffectVectors& s, const EffectVectors& f,
                                          const Array<double, 2>& cov_sf) {
    const int na = int(s.est.extent(0)), ny = int(f.est.extent(0));
    Array<double, 2> var_z = missing_matrix(na, ny);
    for (int a = 1; a <= na; ++a)
        for (int y = 1; y <= ny; ++y) {
            const double vf = f.var(y), vs = s.var(a), sa = s.est(a), fy = f.est(y),
                         csf = cov_sf(a, y);
            if (is_missing(vf) || is_missing(vs) || is_missing(sa) || is_missing(fy) ||
                is_missing(csf))
                continue;
            var_z(a, y) = fy * fy * vs + 2.0 * sa * fy * csf + sa * sa * vf;
        }
    return var_z;
}

// The product of the factors, or 0 when one of them is missing.
double term(std::initializer_list<double> factors) {
    double t = 1.0;
    for (double v : factors) {
        if (is_missing(v)) return 0.0;
        t *= v;
    }
    return t;
}

// Variance of mean Z over the age positions lo..hi, the mean of the n² covariances
// Cov(Z(i, y), Z(j, y)): on the diagonal Var Z(i, y), off it
//   f² Cov(s(i), s(j)) + s(j) f Cov(s(i), f) + s(i) f Cov(s(j), f) + s(i) s(j) Var f,
// where a missing part counts 0.
Vec<double> mean_z_variance(const EffectVectors& s, const EffectVectors& f,
                            const Array<double, 2>& cov_s, const Array<double, 2>& cov_sf,
                            const Array<double, 2>& var_z, int lo, int hi) {
    const int ny = int(f.est.extent(0));
    const double count = hi - lo + 1;
    Vec<double> var_meanz = missing_vector(ny);
    for (int y = 1; y <= ny; ++y) {
        const double fy = f.est(y);
        double sum = 0.0;
        for (int i = lo; i <= hi; ++i)
            for (int j = lo; j <= hi; ++j) {
                if (i == j) {
                    const double v = var_z(i, y);
                    sum += is_missing(v) ? 0.0 : v;
                    continue;
                }
                const double si = s.est(i), sj = s.est(j);
                sum += term({fy, fy, cov_s(i, j)}) + term({sj, fy, cov_sf(i, y)}) +
                       term({si, fy, cov_sf(j, y)}) + term({si, sj, f.var(y)});
            }
        var_meanz(y) = sum / (count * count);
    }
    return var_meanz;
}

// Variance of log recruitment in year y: that of the cohort entering the first age then.
Vec<double> recruitment_variance(const EffectVectors& r, const ModelShape& sh) {
    Vec<double> var_rec = missing_vector(sh.num_years);
    for (int y = 1; y <= sh.num_years; ++y) var_rec(y) = r.var(sh.num_ages + y - 1);
    return var_rec;
}

// Z(a, y) = s(a) f(y).
Array<double, 2> total_mortality(const EffectVectors& s, const EffectVectors& f) {
    const int na = int(s.est.extent(0)), ny = int(f.est.extent(0));
    Array<double, 2> z = missing_matrix(na, ny);
    for (int a = 1; a <= na; ++a)
        for (int y = 1; y <= ny; ++y)
            if (!is_missing(s.est(a)) && !is_missing(f.est(y))) z(a, y) = s.est(a) * f.est(y);
    return z;
}

// N(a, 1) = exp r(na - a + 1) and N(1, y) = exp r(na + y - 1) start the cohorts, then
// N(a, y) = N(a - 1, y - 1) exp(-Z(a - 1, y - 1)) down each of them; a cohort without
// observations is missing along its whole diagonal.
Array<double, 2> abundance_by_cohort(const EffectVectors& r, const Array<double, 2>& z) {
    const int na = int(z.extent(0)), ny = int(z.extent(1));
    Array<double, 2> n = missing_matrix(na, ny);
    auto start = [&](int k) { return is_missing(r.est(k)) ? kMissing : std::exp(r.est(k)); };
    for (int a = 1; a <= na; ++a) n(a, 1) = start(na - a + 1);
    for (int y = 2; y <= ny; ++y) n(1, y) = start(na + y - 1);
    for (int a = 2; a <= na; ++a)
        for (int y = 2; y <= ny; ++y) {
            const double before = n(a - 1, y - 1);
            n(a, y) = is_missing(before) ? kMissing : before * std::exp(-z(a - 1, y - 1));
        }
    return n;
}

// Rec(y) = N(1, y); SSB(y) = sum of N W mat and TSB(y) = sum of N W over the ages, both
// missing when one of their terms is; mean Z(y) = [sum of Z(a, y) over lo..hi] / n.
void stock_summary(DerivedQuantities& d, ArrayView<const double, 2> stockwt,
                   ArrayView<const double, 2> maturity, int lo, int hi) {
    const int na = int(d.abundance.extent(0)), ny = int(d.abundance.extent(1));
    const double count = hi - lo + 1;
    for (int y = 1; y <= ny; ++y) {
        d.rec(y) = d.abundance(1, y);
        bool complete = true;
        double ssb = 0.0, tsb = 0.0;
        for (int a = 1; a <= na; ++a) {
            const double n = d.abundance(a, y), w = stockwt(a, y), m = maturity(a, y);
            if (is_missing(n) || is_missing(w) || is_missing(m)) complete = false;
            ssb += n * w * m;
            tsb += n * w;
        }
        if (complete) {
            d.ssb(y) = ssb;
            d.tsb(y) = tsb;
        }
        double z = 0.0;
        for (int a = lo; a <= hi; ++a) z += d.totalmort(a, y);
        d.meanz(y) = z / count;
    }
}

// Values that are not numbers (undefined variances, overflow) become the missing value.
template <class A>
void settle(A& values) {
    values.view().for_each([](double& v) {
        if (!std::isfinite(v)) v = kMissing;
    });
}

void settle_all(DerivedQuantities& d) {
    settle(d.se_params);
    for (EffectVectors* v : {&d.age, &d.year, &d.cohort}) {
        settle(v->est);
        settle(v->se);
        settle(v->var);
        settle(v->initial);
    }
    settle(d.totalmort);
    settle(d.var_totalmort);
    settle(d.abundance);
    for (Vec<double>* v : {&d.rec, &d.ssb, &d.tsb, &d.meanz, &d.var_meanz, &d.var_rec}) settle(*v);
}

}  // namespace

DerivedQuantities derive_quantities(const FitEstimates& e, ArrayView<const double, 2> stockwt,
                                    ArrayView<const double, 2> maturity) {
    const ModelShape& sh = e.shape;
    const int ny = sh.num_years;
    const Covariance C(e.covariance, sh.num_params());
    // Age positions of the mean-Z ages.
    const int lo = e.mean_f_first_age - e.first_age + 1, hi = e.mean_f_last_age - e.first_age + 1;

    DerivedQuantities d;
    d.se_params = parameter_standard_errors(C, sh.num_params());
    d.age = age_effects(e, d.se_params);
    d.year = year_effects(e, d.se_params, C);
    d.cohort = cohort_effects(e, d.se_params);

    const Array<double, 2> cov_s = age_covariances(sh, C), cov_sf = age_year_covariances(sh, C);
    d.var_totalmort = total_mortality_variance(d.age, d.year, cov_sf);
    d.var_meanz = mean_z_variance(d.age, d.year, cov_s, cov_sf, d.var_totalmort, lo, hi);
    d.var_rec = recruitment_variance(d.cohort, sh);

    d.totalmort = total_mortality(d.age, d.year);
    d.abundance = abundance_by_cohort(d.cohort, d.totalmort);
    d.rec = missing_vector(ny);
    d.ssb = missing_vector(ny);
    d.tsb = missing_vector(ny);
    d.meanz = missing_vector(ny);
    stock_summary(d, stockwt, maturity, lo, hi);
    settle_all(d);
    return d;
}

}  // namespace kovra
