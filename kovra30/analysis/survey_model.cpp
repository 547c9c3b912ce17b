#include "survey_model.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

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
    // What every evaluation needs of an index cell: whether it gives a residual, and
    // the logarithms and root of its data.
    const std::size_t cells = data_.index.size();
    cell_fitted_.assign(cells, 0);
    log_q_.assign(cells, 0.0);
    log_index_.assign(cells, 0.0);
    root_weight_.assign(cells, 0.0);
    for (int s = 1; s <= sh.num_surveys; ++s)
        for (int a = 1; a <= na; ++a)
            for (int y = 1; y <= ny; ++y) {
                const std::size_t c = data_.cell(s, a, y);
                if (!data_.index_cell_used(s, a, y) ||
                    cohort_missing_[std::size_t(sh.cohort(a, y))])
                    continue;
                cell_fitted_[c] = 1;
                log_q_[c] = std::log(data_.q[c]);
                log_index_[c] = std::log(data_.index[c]);
                root_weight_[c] = std::sqrt(data_.weight[c]);
            }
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

// The objective is the sum of the squares of three named terms, each a block of the
// residual vector, as the derivatives below are.
void SurveyModel::residuals(std::span<const double> xc, std::span<double> fvec,
                            std::span<double> stored) {
    effects(xc);
    index_residuals(fvec, stored);
    biomass_residuals(fvec, stored);
    smoothing_residuals(fvec);
}

// Index cell: e = sqrt(w) [ln q + ln N(a, y) - rho Z(a, y) - ln I]; stored, ln I moved to
// the start of the year minus the fitted ln q + ln N.
void SurveyModel::index_residuals(std::span<double> fvec, std::span<double> stored) const {
    const ModelShape& sh = data_.shape;
    const bool store = !stored.empty();
    for (int s = 1; s <= sh.num_surveys; ++s) {
        const double rho = data_.rho[std::size_t(s - 1)];
        for (int a = 1; a <= sh.num_ages; ++a)
            for (int y = 1; y <= sh.num_years; ++y) {
                const std::size_t c = data_.cell(s, a, y);
                double e = 0.0, kept = kMissing;
                if (cell_fitted_[c]) {
                    const std::size_t ay = data_.age_year(a, y);
                    const double fitted = log_q_[c] + lnn_[ay];
                    const double observed = rho * z_[ay] + log_index_[c];
                    e = root_weight_[c] * (fitted - observed);
                    kept = observed - fitted;
                }
                fvec[c] = e;
                if (store) stored[c] = kept;
            }
    }
}

// Biomass cell: e = sqrt(wb) [ln bhat(y) - ln B]; stored, ln B - ln bhat(y). A year whose
// spawning biomass cannot be predicted gives no residual.
void SurveyModel::biomass_residuals(std::span<double> fvec, std::span<double> stored) const {
    const ModelShape& sh = data_.shape;
    const bool store = !stored.empty();
    const std::size_t index_cells = std::size_t(sh.num_surveys * sh.num_ages * sh.num_years);
    for (int y = 1; y <= sh.num_years; ++y) {
        double log_bhat = 0.0;
        const bool predicted = year_ok_[std::size_t(y)] && log_biomass(y, log_bhat);
        for (int b = 1; b <= sh.num_bsurveys; ++b) {
            const std::size_t c = data_.biomass_cell(b, y);
            const double bi = data_.bindex[c], bw = data_.bweight[c];
            double e = 0.0, kept = kMissing;
            if (predicted && bw >= 0.0 && bi > 0.0) {
                e = std::sqrt(bw) * (log_bhat - std::log(bi));
                kept = std::log(bi) - log_bhat;
            }
            fvec[std::size_t(sh.biomass_row(b, y) - 1)] = e;
            if (store) stored[index_cells + c] = kept;
        }
    }
}

// Smoothing term i: e = lambda [f(i) - f(i + 1)].
void SurveyModel::smoothing_residuals(std::span<double> fvec) const {
    const ModelShape& sh = data_.shape;
    for (int i = 1; i <= sh.num_years - 2; ++i)
        fvec[std::size_t(sh.smoothing_row(i) - 1)] =
            data_.lambda * (f_[std::size_t(i)] - f_[std::size_t(i + 1)]);
}

// The terms of the derivatives, each added to an element of the minimiser's Jacobian:
// row p of the full residual vector goes to row row_of[p - 1] and parameter j to column
// col_of[j - 1], where -1 leaves them out (empty maps are the identity). The derivatives
// of the model's terms are taken at the effects s and f of the last evaluation.
//
// Which terms there are, and their order, depends on the data only, never on the
// parameters (a term that happens to be zero is added all the same): the layout of the
// Jacobian, recorded once from the terms' elements, then holds for every point.
class SurveyModel::Derivatives {
  public:
    // Element (r, c) of the Jacobian as one number, r in the high half.
    using Elements = std::vector<std::uint64_t>;
    static std::uint64_t element(std::size_t r, std::size_t c) {
        return std::uint64_t(r) << 32 | std::uint64_t(c);
    }

    // Records the element of every term.
    Derivatives(const SurveyModel& model, std::span<const int> row_of, std::span<const int> col_of,
                Elements& elements)
        : Derivatives(model, row_of, col_of) {
        elements_ = &elements;
    }
    // Adds every term to its element of a Jacobian, the layout's targets in order.
    Derivatives(const SurveyModel& model, std::span<const int> row_of, std::span<const int> col_of,
                std::span<const numerics::Index> targets, numerics::SparseMatrix& jac)
        : Derivatives(model, row_of, col_of) {
        jac_ = &jac;
        targets_ = targets;
    }

    bool recording() const { return elements_ != nullptr; }

    // The row of residual p, or -1 when it is left out.
    int row(int p) const { return row_of_.empty() ? p - 1 : row_of_[std::size_t(p - 1)]; }

    // Adds v to the derivative of row r with respect to parameter j.
    [[gnu::always_inline]] void add(int r, int j, double v) {
        const int c = col_of_.empty() ? j - 1 : col_of_[std::size_t(j - 1)];
        if (c < 0) return;
        if (elements_) {
            elements_->push_back(element(std::size_t(r), std::size_t(c)));
            return;
        }
        if (next_ == targets_.size()) off_layout();
        const numerics::Index t = targets_[next_++];
        if (jac_->pattern().column[t] != std::size_t(c)) off_layout();
        jac_->values()[t] += v;
    }

    // Every term of the layout has been added.
    void finish() const {
        if (jac_ && next_ != targets_.size()) off_layout();
    }

    // coef dZ(a, y), with Z(a, y) = s(a) f(y): dZ/ds(a) = f(y) and dZ/df(y) = s(a),
    // where the last year's f is the mean of the three before it.
    [[gnu::always_inline]] void add_z(int r, int a, int y, double coef) {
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
    void add_lnn(int r, int a, int y, double coef) {
        add(r, sh_.cohort_param(sh_.cohort(a, y)), coef);
        for (int j = 1; j < std::min(a, y); ++j) add_z(r, a - j, y - j, -coef);
    }

  private:
    Derivatives(const SurveyModel& model, std::span<const int> row_of, std::span<const int> col_of)
        : sh_(model.data_.shape), s_(model.s_), f_(model.f_), row_of_(row_of), col_of_(col_of) {}

    [[noreturn]] static void off_layout() {
        throw std::logic_error("a derivative of the survey model does not follow its layout");
    }

    const ModelShape& sh_;
    const std::vector<double>& s_;
    const std::vector<double>& f_;
    std::span<const int> row_of_, col_of_;
    Elements* elements_ = nullptr;
    std::span<const numerics::Index> targets_;
    numerics::SparseMatrix* jac_ = nullptr;
    std::size_t next_ = 0;
};

void SurveyModel::derivatives(Derivatives& d) const {
    index_derivatives(d);
    biomass_derivatives(d);
    smoothing_derivatives(d);
    d.finish();
}

SurveyModel::JacobianLayout SurveyModel::jacobian_layout(std::size_t rows, std::size_t cols,
                                                         std::span<const int> row_of,
                                                         std::span<const int> col_of) {
    Derivatives::Elements terms;
    Derivatives d(*this, row_of, col_of, terms);
    derivatives(d);
    auto row = [](std::uint64_t e) { return std::size_t(e >> 32); };
    auto column = [](std::uint64_t e) { return std::size_t(e & 0xffffffffu); };
    // The terms by rows, in their order within each row.
    std::vector<numerics::Index> start(rows + 1, 0), by_row(terms.size());
    for (std::uint64_t e : terms) ++start[row(e) + 1];
    for (std::size_t i = 0; i < rows; ++i) start[i + 1] += start[i];
    std::vector<numerics::Index> next(start.begin(), start.end() - 1);
    for (std::size_t t = 0; t < terms.size(); ++t)
        by_row[next[row(terms[t])]++] = numerics::Index(t);
    // Each row's part of the pattern: the columns of its terms in ascending order, each
    // once; and each term's element by its place in the pattern.
    JacobianLayout layout;
    auto& p = layout.pattern;
    p.rows = rows;
    p.cols = cols;
    p.row_start.assign(1, 0);
    p.column.reserve(terms.size());
    layout.targets.resize(terms.size());
    for (std::size_t i = 0; i < rows; ++i) {
        const std::size_t first = p.column.size();
        for (numerics::Index k = start[i]; k < start[i + 1]; ++k)
            p.column.push_back(column(terms[by_row[k]]));
        std::sort(p.column.begin() + std::ptrdiff_t(first), p.column.end());
        p.column.erase(std::unique(p.column.begin() + std::ptrdiff_t(first), p.column.end()),
                       p.column.end());
        p.row_start.push_back(p.column.size());
        for (numerics::Index k = start[i]; k < start[i + 1]; ++k) {
            const std::size_t t = by_row[k];
            layout.targets[t] =
                numerics::Index(std::lower_bound(p.column.begin() + std::ptrdiff_t(first),
                                                 p.column.end(), column(terms[t])) -
                                p.column.begin());
        }
    }
    return layout;
}

void SurveyModel::jacobian(std::span<const double> xc, std::span<const numerics::Index> targets,
                           numerics::SparseMatrix& jac, std::span<const int> row_of,
                           std::span<const int> col_of) {
    effects(xc);
    Derivatives d(*this, row_of, col_of, targets, jac);
    derivatives(d);
}

// Index cell: e = sqrt(w) [ln q + ln N(a, y) - rho Z(a, y) - ln I], so
// de = sqrt(w) [d ln N(a, y) - rho dZ(a, y)].
void SurveyModel::index_derivatives(Derivatives& d) const {
    const ModelShape& sh = data_.shape;
    for (int s = 1; s <= sh.num_surveys; ++s) {
        const double rho = data_.rho[std::size_t(s - 1)];
        for (int a = 1; a <= sh.num_ages; ++a)
            for (int y = 1; y <= sh.num_years; ++y) {
                const int r = d.row(sh.index_row(s, a, y));
                const std::size_t c = data_.cell(s, a, y);
                if (r < 0 || !cell_fitted_[c]) continue;
                const double sw = root_weight_[c];
                if (sw == 0.0) continue;
                d.add_lnn(r, a, y, sw);
                if (rho != 0.0) d.add_z(r, a, y, -sw * rho);
            }
    }
}

// Biomass cell: e = sqrt(wb) [ln bhat(y) - ln B], with
// d ln bhat = sum over ages of share(a) [d ln N(a, y) - zprop dZ(a, y)], where share(a)
// is the part of bhat(y) that age a holds.
void SurveyModel::biomass_derivatives(Derivatives& d) const {
    const ModelShape& sh = data_.shape;
    const int na = sh.num_ages;
    if (sh.num_bsurveys <= 0) return;
    std::vector<double> share(std::size_t(na + 1));
    for (int y = 1; y <= sh.num_years; ++y) {
        if (!year_ok_[std::size_t(y)]) continue;
        // Where the biomass cannot be predicted at these parameters, every share is 0.
        double log_bhat = 0.0;
        const bool predicted = !d.recording() && log_biomass(y, log_bhat);
        for (int a = 1; a <= na; ++a) {
            const std::size_t c = data_.age_year(a, y);
            const double wm = data_.stockwt[c] * data_.maturity[c];
            share[std::size_t(a)] =
                predicted ? wm * std::exp(lnn_[c] - data_.zprop[c] * z_[c] - log_bhat) : 0.0;
        }
        for (int b = 1; b <= sh.num_bsurveys; ++b) {
            const std::size_t c = data_.biomass_cell(b, y);
            const int r = d.row(sh.biomass_row(b, y));
            if (r < 0 || !(data_.bweight[c] > 0.0) || !(data_.bindex[c] > 0.0)) continue;
            const double sw = std::sqrt(data_.bweight[c]);
            for (int a = 1; a <= na; ++a) {
                const std::size_t ay = data_.age_year(a, y);
                if (data_.stockwt[ay] * data_.maturity[ay] == 0.0) continue;  // no mature biomass
                const double coef = sw * share[std::size_t(a)];
                d.add_lnn(r, a, y, coef);
                d.add_z(r, a, y, -coef * data_.zprop[ay]);
            }
        }
    }
}

// Smoothing term i: e = lambda [f(i) - f(i + 1)].
void SurveyModel::smoothing_derivatives(Derivatives& d) const {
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
