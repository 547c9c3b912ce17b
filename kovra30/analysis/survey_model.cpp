#include "survey_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/missing.h"

namespace kovra {

int ModelShape::age_param(int a) const {
    if (a >= num_ages) a = num_ages - 1;
    if (a == ref_position) return 0;
    return a < ref_position ? a : a - 1;
}

int reference_position(int ref_age, int first_age, int num_ages) {
    const long long position = static_cast<long long>(ref_age) - first_age + 1;
    if (num_ages < 2 || position < 1 || position > num_ages) return 0;
    return position == num_ages ? num_ages - 1 : static_cast<int>(position);
}

bool SurveyData::index_cell_used(int s, int a, int y) const {
    const std::size_t c = cell(s, a, y);
    const double qv = q[c], iv = index[c], wv = weight[c];
    return wv >= 0.0 && !is_missing(qv) && qv > 0.0 && iv > 0.0;
}

SurveyData pack_survey_data(const FitArgs& args, int ref_position) {
    SurveyData d;
    ModelShape& sh = d.shape;
    sh.num_ages = args.num_ages;
    sh.num_years = args.num_years;
    sh.num_surveys = args.num_surveys;
    sh.num_bsurveys = args.num_bsurveys;
    sh.ref_position = ref_position;
    const int na = sh.num_ages, ny = sh.num_years, ns = sh.num_surveys, nb = sh.num_bsurveys;

    d.rho.resize(std::size_t(ns));
    d.q.resize(std::size_t(ns * na * ny));
    d.index.resize(d.q.size());
    d.weight.resize(d.q.size());
    for (int s = 1; s <= ns; ++s) {
        d.rho[std::size_t(s - 1)] = args.survey_rho(s);
        for (int a = 1; a <= na; ++a)
            for (int y = 1; y <= ny; ++y) {
                const std::size_t c = d.cell(s, a, y);
                d.q[c] = args.survey_q(s, a, y);
                d.index[c] = args.survey(s, a, y);
                d.weight[c] = args.survey_wts(s, a, y);
            }
    }
    d.lambda = args.lambda;
    d.bindex.resize(std::size_t(nb * ny));
    d.bweight.resize(d.bindex.size());
    for (int b = 1; b <= nb; ++b)
        for (int y = 1; y <= ny; ++y) {
            d.bindex[d.biomass_cell(b, y)] = args.bsurvey(b, y);
            d.bweight[d.biomass_cell(b, y)] = args.bsurvey_wts(b, y);
        }
    d.stockwt.resize(std::size_t(na * ny));
    d.maturity.resize(d.stockwt.size());
    d.zprop.resize(d.stockwt.size());
    for (int a = 1; a <= na; ++a)
        for (int y = 1; y <= ny; ++y) {
            d.stockwt[d.age_year(a, y)] = args.stockwt(a, y);
            d.maturity[d.age_year(a, y)] = args.maturity(a, y);
            d.zprop[d.age_year(a, y)] = args.zprop(a, y);
        }
    d.coverage.assign(std::size_t(sh.num_cohorts()), 0.0);
    for (int s = 1; s <= ns; ++s)
        for (int a = 1; a <= na; ++a)
            for (int y = 1; y <= ny; ++y)
                if (d.index_cell_used(s, a, y)) d.coverage[std::size_t(sh.cohort(a, y) - 1)] += 1.0;
    return d;
}

SurveyModel::SurveyModel(SurveyData data) : data_(std::move(data)) {
    const ModelShape& sh = data_.shape;
    const int na = sh.num_ages, ny = sh.num_years, nc = sh.num_cohorts();
    s_.assign(std::size_t(na + 1), 0.0);
    f_.assign(std::size_t(ny + 1), 0.0);
    r_.assign(std::size_t(nc + 1), 0.0);
    cohort_missing_.assign(std::size_t(nc + 1), 0);
    for (int k = 1; k <= nc; ++k)
        cohort_missing_[std::size_t(k)] = data_.coverage[std::size_t(k - 1)] == 0.0;
    z_.assign(std::size_t(na * ny), 0.0);
    lnn_.assign(std::size_t(na * ny), 0.0);
    year_ok_.assign(std::size_t(ny + 1), 0);
    for (int y = 1; y <= ny; ++y) year_ok_[std::size_t(y)] = !biomass_year_gaps(data_, y).any();
}

BiomassYearGaps biomass_year_gaps(const SurveyData& d, int y) {
    BiomassYearGaps g;
    bool mature = false;
    for (int a = 1; a <= d.shape.num_ages; ++a) {
        const std::size_t c = d.age_year(a, y);
        const int k = d.shape.cohort(a, y);
        if (d.coverage[std::size_t(k - 1)] == 0.0) g.unobserved_cohorts.push_back(k);
        if (is_missing(d.stockwt[c])) g.no_stockwt.push_back(a);
        if (is_missing(d.maturity[c])) g.no_maturity.push_back(a);
        if (is_missing(d.zprop[c])) g.no_zprop.push_back(a);
        if (d.stockwt[c] * d.maturity[c] != 0.0) mature = true;
    }
    g.no_mature_biomass = !mature;
    return g;
}

void SurveyModel::effects(std::span<const double> xc) {
    const ModelShape& sh = data_.shape;
    const int na = sh.num_ages, ny = sh.num_years, nc = sh.num_cohorts();
    std::size_t p = 0;
    for (int a = 1; a < na; ++a) s_[std::size_t(a)] = a == sh.ref_position ? 1.0 : xc[p++];
    s_[std::size_t(na)] = s_[std::size_t(na - 1)];
    for (int y = 1; y < ny; ++y) f_[std::size_t(y)] = xc[p++];
    f_[std::size_t(ny)] =
        (f_[std::size_t(ny - 3)] + f_[std::size_t(ny - 2)] + f_[std::size_t(ny - 1)]) / 3.0;
    for (int k = 1; k <= nc; ++k) r_[std::size_t(k)] = xc[p++];

    for (int a = 1; a <= na; ++a)
        for (int y = 1; y <= ny; ++y)
            z_[data_.age_year(a, y)] = s_[std::size_t(a)] * f_[std::size_t(y)];
    // Each cohort from its first cell in the window down its diagonal.
    for (int k = 1; k <= nc; ++k) {
        int a = k <= na ? na - k + 1 : 1;
        int y = k <= na ? 1 : k - na + 1;
        double lnn = r_[std::size_t(k)];
        for (; a <= na && y <= ny; ++a, ++y) {
            lnn_[data_.age_year(a, y)] = lnn;
            lnn -= z_[data_.age_year(a, y)];
        }
    }
}

// Log of the predicted spawning biomass of year y, summed on a shifted scale so that
// large log abundances do not overflow. False when it is not positive.
bool SurveyModel::log_biomass(int y, double& log_bhat) const {
    const int na = data_.shape.num_ages;
    double top = -std::numeric_limits<double>::infinity();
    for (int a = 1; a <= na; ++a) {
        const std::size_t c = data_.age_year(a, y);
        if (data_.stockwt[c] * data_.maturity[c] != 0.0)
            top = std::max(top, lnn_[c] - data_.zprop[c] * z_[c]);
    }
    if (!std::isfinite(top)) return false;
    double sum = 0.0;
    for (int a = 1; a <= na; ++a) {
        const std::size_t c = data_.age_year(a, y);
        const double wm = data_.stockwt[c] * data_.maturity[c];
        if (wm != 0.0) sum += wm * std::exp(lnn_[c] - data_.zprop[c] * z_[c] - top);
    }
    if (!(sum > 0.0)) return false;
    log_bhat = top + std::log(sum);
    return true;
}

void SurveyModel::residuals(std::span<const double> xc, std::span<double> fvec,
                            std::span<double> stored) {
    effects(xc);
    const ModelShape& sh = data_.shape;
    const int na = sh.num_ages, ny = sh.num_years, ns = sh.num_surveys, nb = sh.num_bsurveys;
    const bool store = !stored.empty();
    for (int s = 1; s <= ns; ++s) {
        const double rho = data_.rho[std::size_t(s - 1)];
        for (int a = 1; a <= na; ++a)
            for (int y = 1; y <= ny; ++y) {
                const std::size_t c = data_.cell(s, a, y);
                double e = 0.0, kept = kMissing;
                if (data_.index_cell_used(s, a, y) &&
                    !cohort_missing_[std::size_t(sh.cohort(a, y))]) {
                    const std::size_t ay = data_.age_year(a, y);
                    const double fitted = std::log(data_.q[c]) + lnn_[ay];
                    const double observed = rho * z_[ay] + std::log(data_.index[c]);
                    e = std::sqrt(data_.weight[c]) * (fitted - observed);
                    kept = observed - fitted;
                }
                fvec[c] = e;
                if (store) stored[c] = kept;
            }
    }
    for (int y = 1; y <= ny; ++y) {
        double log_bhat = 0.0;
        const bool predicted = year_ok_[std::size_t(y)] && log_biomass(y, log_bhat);
        for (int b = 1; b <= nb; ++b) {
            const std::size_t c = data_.biomass_cell(b, y);
            const double bi = data_.bindex[c], bw = data_.bweight[c];
            double e = 0.0, kept = kMissing;
            if (predicted && bw >= 0.0 && bi > 0.0) {
                e = std::sqrt(bw) * (log_bhat - std::log(bi));
                kept = std::log(bi) - log_bhat;
            }
            fvec[std::size_t(sh.biomass_row(b, y) - 1)] = e;
            if (store) stored[std::size_t(ns * na * ny) + c] = kept;
        }
    }
    for (int i = 1; i <= ny - 2; ++i)
        fvec[std::size_t(sh.smoothing_row(i) - 1)] =
            data_.lambda * (f_[std::size_t(i)] - f_[std::size_t(i + 1)]);
}

// Writes derivatives into the minimiser's Jacobian: row p of the full residual vector
// goes to row row_of[p - 1] and parameter j to column col_of[j - 1], where -1 leaves
// them out (empty maps are the identity). The derivatives of the model's terms are
// taken at the effects s and f of the last evaluation. Without a Jacobian it records
// which elements the derivatives reach, with every term that the data do not rule out
// taken as non-zero.
class SurveyModel::Derivatives {
  public:
    using Positions = std::vector<std::pair<std::size_t, std::size_t>>;

    Derivatives(const SurveyModel& model, numerics::SparseMatrix* jac, Positions* positions,
                std::span<const int> row_of, std::span<const int> col_of)
        : sh_(model.data_.shape),
          s_(model.s_),
          f_(model.f_),
          jac_(jac),
          positions_(positions),
          row_of_(row_of),
          col_of_(col_of) {}

    bool pattern_only() const { return jac_ == nullptr; }

    // The row of residual p, or -1 when it is left out.
    int row(int p) const { return row_of_.empty() ? p - 1 : row_of_[std::size_t(p - 1)]; }

    // Adds v to the derivative of row r with respect to parameter j.
    void add(int r, int j, double v) const {
        const int c = col_of_.empty() ? j - 1 : col_of_[std::size_t(j - 1)];
        if (c < 0) return;
        if (jac_)
            (*jac_)(std::size_t(r), std::size_t(c)) += v;
        else
            positions_->emplace_back(std::size_t(r), std::size_t(c));
    }

    // coef dZ(a, y), with Z(a, y) = s(a) f(y): dZ/ds(a) = f(y) and dZ/df(y) = s(a),
    // where the last year's f is the mean of the three before it.
    void add_z(int r, int a, int y, double coef) const {
        const int ny = sh_.num_years;
        if (const int ap = sh_.age_param(a)) add(r, ap, coef * f_[std::size_t(y)]);
        const double sa = coef * s_[std::size_t(a)];
        if (y < ny) {
            add(r, sh_.year_param(y), sa);
        } else {
            for (int yy = ny - 3; yy < ny; ++yy) add(r, sh_.year_param(yy), sa / 3.0);
        }
    }

    // coef d ln N(a, y), with ln N(a, y) = r(k) minus the sum of Z over the earlier cells
    // of its cohort k.
    void add_lnn(int r, int a, int y, double coef) const {
        add(r, sh_.cohort_param(sh_.cohort(a, y)), coef);
        for (int j = 1; j < std::min(a, y); ++j) add_z(r, a - j, y - j, -coef);
    }

  private:
    const ModelShape& sh_;
    const std::vector<double>& s_;
    const std::vector<double>& f_;
    numerics::SparseMatrix* jac_;
    Positions* positions_;
    std::span<const int> row_of_, col_of_;
};

void SurveyModel::jacobian(std::span<const double> xc, numerics::SparseMatrix& jac,
                           std::span<const int> row_of, std::span<const int> col_of) {
    effects(xc);
    const Derivatives d(*this, &jac, nullptr, row_of, col_of);
    index_derivatives(d);
    biomass_derivatives(d);
    smoothing_derivatives(d);
}

numerics::SparsityPattern SurveyModel::jacobian_pattern(std::size_t rows, std::size_t cols,
                                                        std::span<const int> row_of,
                                                        std::span<const int> col_of) {
    Derivatives::Positions positions;
    const Derivatives d(*this, nullptr, &positions, row_of, col_of);
    index_derivatives(d);
    biomass_derivatives(d);
    smoothing_derivatives(d);
    return numerics::SparsityPattern::from_positions(rows, cols, std::move(positions));
}

// Index cell: e = sqrt(w) [ln q + ln N(a, y) - rho Z(a, y) - ln I], so
// de = sqrt(w) [d ln N(a, y) - rho dZ(a, y)].
void SurveyModel::index_derivatives(const Derivatives& d) const {
    const ModelShape& sh = data_.shape;
    for (int s = 1; s <= sh.num_surveys; ++s) {
        const double rho = data_.rho[std::size_t(s - 1)];
        for (int a = 1; a <= sh.num_ages; ++a)
            for (int y = 1; y <= sh.num_years; ++y) {
                const int r = d.row(sh.index_row(s, a, y));
                if (r < 0 || !data_.index_cell_used(s, a, y) ||
                    cohort_missing_[std::size_t(sh.cohort(a, y))])
                    continue;
                const double sw = std::sqrt(data_.weight[data_.cell(s, a, y)]);
                if (sw == 0.0) continue;
                d.add_lnn(r, a, y, sw);
                if (rho != 0.0) d.add_z(r, a, y, -sw * rho);
            }
    }
}

// Biomass cell: e = sqrt(wb) [ln bhat(y) - ln B], with
// d ln bhat = sum over ages of share(a) [d ln N(a, y) - zprop dZ(a, y)], where share(a)
// is the part of bhat(y) that age a holds.
void SurveyModel::biomass_derivatives(const Derivatives& d) const {
    const ModelShape& sh = data_.shape;
    const int na = sh.num_ages;
    if (sh.num_bsurveys <= 0) return;
    std::vector<double> share(std::size_t(na + 1));
    for (int y = 1; y <= sh.num_years; ++y) {
        double log_bhat = 0.0;
        if (!year_ok_[std::size_t(y)]) continue;
        if (!d.pattern_only() && !log_biomass(y, log_bhat)) continue;
        for (int a = 1; a <= na; ++a) {
            const std::size_t c = data_.age_year(a, y);
            const double wm = data_.stockwt[c] * data_.maturity[c];
            if (d.pattern_only())
                share[std::size_t(a)] = wm != 0.0 ? 1.0 : 0.0;
            else
                share[std::size_t(a)] = wm * std::exp(lnn_[c] - data_.zprop[c] * z_[c] - log_bhat);
        }
        for (int b = 1; b <= sh.num_bsurveys; ++b) {
            const std::size_t c = data_.biomass_cell(b, y);
            const int r = d.row(sh.biomass_row(b, y));
            if (r < 0 || !(data_.bweight[c] > 0.0) || !(data_.bindex[c] > 0.0)) continue;
            const double sw = std::sqrt(data_.bweight[c]);
            for (int a = 1; a <= na; ++a) {
                const double coef = sw * share[std::size_t(a)];
                if (coef == 0.0) continue;
                d.add_lnn(r, a, y, coef);
                d.add_z(r, a, y, -coef * data_.zprop[data_.age_year(a, y)]);
            }
        }
    }
}

// Smoothing term i: e = lambda [f(i) - f(i + 1)].
void SurveyModel::smoothing_derivatives(const Derivatives& d) const {
    if (data_.lambda == 0.0) return;
    const ModelShape& sh = data_.shape;
    for (int i = 1; i <= sh.num_years - 2; ++i) {
        const int r = d.row(sh.smoothing_row(i));
        if (r < 0) continue;
        d.add(r, sh.year_param(i), data_.lambda);
        d.add(r, sh.year_param(i + 1), -data_.lambda);
    }
}

}  // namespace kovra
