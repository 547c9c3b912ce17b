#include "normal_equations.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_linalg.h>

#include <algorithm>
#include <cmath>

namespace kovra::numerics::detail {
namespace {

constexpr Index npos = static_cast<Index>(-1);

}  // namespace

NormalEquations::NormalEquations(const SparseMatrix& jac, std::span<const std::size_t> separable)
    : n_(jac.cols()), in_diagonal_(n_, 0), block_index_(n_), row_diagonal_(jac.rows(), npos) {
    const SparsityPattern& p = jac.pattern();
    // The diagonal block: each separable column whose rows no column before it has taken.
    std::vector<char> row_taken(p.rows, 0);
    for (std::size_t j : separable) {
        if (j >= n_ || in_diagonal_[j]) continue;
        const auto rows = jac.column_rows(j);
        if (std::any_of(rows.begin(), rows.end(), [&](Index i) { return row_taken[i]; })) continue;
        for (Index i : rows) row_taken[i] = 1;
        in_diagonal_[j] = 1;
    }
    for (std::size_t j = 0; j < n_; ++j)
        if (in_diagonal_[j]) block_index_[j] = nd_++, columns_.push_back(j);
    for (std::size_t j = 0; j < n_; ++j)
        if (!in_diagonal_[j]) block_index_[j] = ne_++, columns_.push_back(j);

    // Each row's element in the diagonal block, if any, and its elements in the rest.
    std::size_t in_rest = p.size();
    for (std::size_t i = 0; i < p.rows; ++i)
        for (std::size_t u = p.begin(i); u < p.end(i); ++u)
            if (in_diagonal_[p.column[u]]) row_diagonal_[i] = Index(u), --in_rest;
    rest_start_.reserve(p.rows + 1);
    rest_position_.reserve(in_rest);
    rest_column_.reserve(in_rest);
    rest_start_.push_back(0);
    for (std::size_t i = 0; i < p.rows; ++i) {
        for (std::size_t u = p.begin(i); u < p.end(i); ++u)
            if (!in_diagonal_[p.column[u]]) {
                rest_position_.push_back(Index(u));
                rest_column_.push_back(Index(block_index_[p.column[u]]));
            }
        rest_start_.push_back(Index(rest_position_.size()));
    }
    // The rows of each column of the diagonal block, in ascending order.
    group_start_.assign(nd_ + 1, 0);
    for (std::size_t i = 0; i < p.rows; ++i)
        if (row_diagonal_[i] != npos) ++group_start_[block_index_[p.column[row_diagonal_[i]]] + 1];
    for (std::size_t k = 0; k < nd_; ++k) group_start_[k + 1] += group_start_[k];
    group_row_.resize(group_start_[nd_]);
    std::vector<Index> next(group_start_.begin(), group_start_.end() - 1);
    for (std::size_t i = 0; i < p.rows; ++i)
        if (row_diagonal_[i] != npos)
            group_row_[next[block_index_[p.column[row_diagonal_[i]]]]++] = Index(i);
    // B's pattern, row k: the columns in the rest of the rows of diagonal column k; and
    // where each element of those rows adds to B.
    b_start_.assign(1, 0);
    b_slot_.assign(rest_position_.size(), npos);
    std::vector<Index> cols;
    for (std::size_t k = 0; k < nd_; ++k) {
        cols.clear();
        for (Index g = group_start_[k]; g < group_start_[k + 1]; ++g) {
            const Index i = group_row_[g];
            cols.insert(cols.end(), rest_column_.begin() + rest_start_[i],
                        rest_column_.begin() + rest_start_[i + 1]);
        }
        std::sort(cols.begin(), cols.end());
        cols.erase(std::unique(cols.begin(), cols.end()), cols.end());
        const std::size_t first = b_col_.size();
        b_col_.insert(b_col_.end(), cols.begin(), cols.end());
        b_start_.push_back(Index(b_col_.size()));
        for (Index g = group_start_[k]; g < group_start_[k + 1]; ++g) {
            const Index i = group_row_[g];
            for (Index t = rest_start_[i]; t < rest_start_[i + 1]; ++t)
                b_slot_[t] = Index(first + std::size_t(std::lower_bound(cols.begin(), cols.end(),
                                                                        rest_column_[t]) -
                                                       cols.begin()));
        }
    }
    a_dd_.assign(nd_, 0.0);
    d_dd_.assign(nd_, 0.0);
    b_.assign(b_col_.size(), 0.0);
    a_ee_.assign(ne_ * ne_, 0.0);
    schur_.assign(ne_ * ne_, 0.0);
    l_ee_.assign(ne_ * ne_, 0.0);
    work_.assign(n_, 0.0);
}

// Every element of J^T J is summed over the rows in ascending order.
void NormalEquations::form(const SparseMatrix& jac) {
    std::fill(a_dd_.begin(), a_dd_.end(), 0.0);
    std::fill(b_.begin(), b_.end(), 0.0);
    std::fill(a_ee_.begin(), a_ee_.end(), 0.0);
    const SparsityPattern& p = jac.pattern();
    const auto v = jac.values();
    double* rest = work_.data();  // the row's values in the rest
    for (std::size_t i = 0; i < p.rows; ++i) {
        const std::size_t first = rest_start_[i], count = rest_start_[i + 1] - first;
        const Index* cols = rest_column_.data() + first;
        for (std::size_t t = 0; t < count; ++t) rest[t] = v[rest_position_[first + t]];
        if (const Index ud = row_diagonal_[i]; ud != npos) {
            const double vd = v[ud];
            a_dd_[block_index_[p.column[ud]]] += vd * vd;
            for (std::size_t t = 0; t < count; ++t) b_[b_slot_[first + t]] += rest[t] * vd;
        }
        for (std::size_t t = 0; t < count; ++t) {
            const double vt = rest[t];
            double* row = a_ee_.data() + by_rows(cols[t], 0);
            for (std::size_t w = 0; w <= t; ++w) row[cols[w]] += vt * rest[w];
        }
    }
}

bool NormalEquations::factorise(double mu, std::span<const double> d) {
    whole_ = !factorise_schur(mu, d);
    return !whole_ || factorise_whole(mu, d);
}

// S = A_ee + mu D_e^2 - B^T (A_dd + mu D_d^2)^-1 B = L L^T, column by column, each
// column subtracted from those after it as soon as it is known.
bool NormalEquations::factorise_schur(double mu, std::span<const double> d) {
    for (std::size_t k = 0; k < nd_; ++k) {
        const double dk = d[columns_[k]];
        d_dd_[k] = a_dd_[k] + mu * dk * dk;
        if (!(d_dd_[k] > 0.0) || !std::isfinite(d_dd_[k])) return false;
    }
    // S by rows, then by columns for its decomposition.
    double* schur = schur_.data();
    std::copy(a_ee_.begin(), a_ee_.end(), schur_.begin());
    for (std::size_t e = 0; e < ne_; ++e) {
        const double de = d[columns_[nd_ + e]];
        schur[by_rows(e, e)] += mu * de * de;
    }
    for (std::size_t k = 0; k < nd_; ++k)
        for (std::size_t u = b_start_[k]; u < b_start_[k + 1]; ++u) {
            const double w = b_[u] / d_dd_[k];
            double* row = schur + by_rows(b_col_[u], 0);
            for (std::size_t t = b_start_[k]; t <= u; ++t) row[b_col_[t]] -= w * b_[t];
        }
    double* l = l_ee_.data();
    for (std::size_t j = 0; j < ne_; ++j)
        for (std::size_t i = j; i < ne_; ++i) l[lower(i, j)] = schur[by_rows(i, j)];
    for (std::size_t j = 0; j < ne_; ++j) {
        double* lj = l + lower(0, j);
        const double s = lj[j];
        if (!(s > 0.0) || !std::isfinite(s)) return false;
        const double ljj = std::sqrt(s);
        lj[j] = ljj;
        for (std::size_t i = j + 1; i < ne_; ++i) lj[i] /= ljj;
        for (std::size_t c = j + 1; c < ne_; ++c) {
            const double lcj = lj[c];
            double* __restrict lc = l + lower(0, c);
            const double* __restrict from = lj;
            for (std::size_t i = c; i < ne_; ++i) lc[i] -= from[i] * lcj;
        }
    }
    return true;
}

// The whole of J^T J + mu D^2, by the library's modified Cholesky decomposition; its
// storage is allocated the first time it is needed.
bool NormalEquations::factorise_whole(double mu, std::span<const double> d) {
    if (!ldlt_) ldlt_ = make_matrix(n_, n_);
    if (!perm_) perm_ = make_permutation(n_);
    if (!rhs_) rhs_ = make_vector(n_);
    if (!x_) x_ = make_vector(n_);
    if (!ldlt_ || !perm_ || !rhs_ || !x_) return false;
    gsl_matrix* a = ldlt_.get();
    auto set = [a](std::size_t i, std::size_t j, double v) {
        gsl_matrix_set(a, i, j, v);
        gsl_matrix_set(a, j, i, v);
    };
    gsl_matrix_set_zero(a);
    for (std::size_t k = 0; k < nd_; ++k) {
        const std::size_t j = columns_[k];
        set(j, j, a_dd_[k]);
        for (std::size_t u = b_start_[k]; u < b_start_[k + 1]; ++u)
            set(j, columns_[nd_ + b_col_[u]], b_[u]);
    }
    for (std::size_t e = 0; e < ne_; ++e)
        for (std::size_t f = 0; f <= e; ++f)
            set(columns_[nd_ + e], columns_[nd_ + f], a_ee_[by_rows(e, f)]);
    for (std::size_t i = 0; i < n_; ++i) *gsl_matrix_ptr(a, i, i) += mu * d[i] * d[i];
    return gsl_linalg_mcholesky_decomp(a, perm_.get(), nullptr) == GSL_SUCCESS;
}

bool NormalEquations::solve(std::span<const double> rhs, std::span<double> x) {
    if (whole_) {
        for (std::size_t i = 0; i < n_; ++i) gsl_vector_set(rhs_.get(), i, rhs[i]);
        if (gsl_linalg_mcholesky_solve(ldlt_.get(), perm_.get(), rhs_.get(), x_.get()) !=
            GSL_SUCCESS)
            return false;
        for (std::size_t i = 0; i < n_; ++i) x[i] = gsl_vector_get(x_.get(), i);
        return true;
    }
    // y_e = r_e - B^T A_dd^-1 r_d; L L^T x_e = y_e; x_d = A_dd^-1 (r_d - B x_e).
    double* y = work_.data();
    const double* l = l_ee_.data();
    for (std::size_t e = 0; e < ne_; ++e) y[e] = rhs[columns_[nd_ + e]];
    for (std::size_t k = 0; k < nd_; ++k) {
        const double t = rhs[columns_[k]] / d_dd_[k];
        for (std::size_t u = b_start_[k]; u < b_start_[k + 1]; ++u) y[b_col_[u]] -= b_[u] * t;
    }
    for (std::size_t k = 0; k < ne_; ++k) {
        const double* lk = l + lower(0, k);
        y[k] /= lk[k];
        for (std::size_t i = k + 1; i < ne_; ++i) y[i] -= lk[i] * y[k];
    }
    for (std::size_t i = ne_; i-- > 0;) {
        const double* li = l + lower(0, i);
        double t = y[i];
        for (std::size_t k = i + 1; k < ne_; ++k) t -= li[k] * y[k];
        y[i] = t / li[i];
    }
    for (std::size_t e = 0; e < ne_; ++e) x[columns_[nd_ + e]] = y[e];
    for (std::size_t k = 0; k < nd_; ++k) {
        double t = rhs[columns_[k]];
        for (std::size_t u = b_start_[k]; u < b_start_[k + 1]; ++u) t -= b_[u] * y[b_col_[u]];
        x[columns_[k]] = t / d_dd_[k];
    }
    return true;
}

double NormalEquations::inverse(std::span<const char> excluded, std::vector<double>& c) {
    // A column left out has a zero row and column in J^T J: a 1 on its diagonal keeps it
    // apart from the others.
    std::vector<double> apart(n_);
    for (std::size_t j = 0; j < n_; ++j) apart[j] = excluded[j] ? 1.0 : 0.0;
    c.assign(n_ * n_, std::nan(""));
    whole_ = false;
    if (!factorise_schur(1.0, apart)) return HUGE_VAL;
    std::vector<double> unit(n_, 0.0), column(n_);
    double norm_c = 0.0;
    for (std::size_t j = 0; j < n_; ++j) {
        if (excluded[j]) continue;
        unit[j] = 1.0;
        solve(unit, column);
        unit[j] = 0.0;
        for (std::size_t i = 0; i < n_; ++i)
            if (!excluded[i]) {
                c[i * n_ + j] = column[i];
                norm_c += column[i] * column[i];
            }
    }
    double norm_a = 0.0;
    for (std::size_t k = 0; k < nd_; ++k) norm_a += a_dd_[k] * a_dd_[k];
    for (double b : b_) norm_a += 2.0 * b * b;
    for (std::size_t e = 0; e < ne_; ++e)
        for (std::size_t f = 0; f <= e; ++f)
            norm_a += (e == f ? 1.0 : 2.0) * a_ee_[by_rows(e, f)] * a_ee_[by_rows(e, f)];
    const double bound = std::sqrt(norm_a) * std::sqrt(norm_c);
    return std::isfinite(bound) ? bound : HUGE_VAL;
}

namespace {

// Householder reflection H = I - tau v v^T, v = (1, v_1, ..), that takes x (x[0], and
// x[stride], x[2 stride], .. up to count elements) to (beta, 0, .., 0): x is overwritten by
// beta and the v_i. tau = 0 (H = I) for a zero x.
double reflect(double* x, std::size_t count) {
    NormAccumulator norm;
    for (std::size_t i = 0; i < count; ++i) norm.add(x[i]);
    const double n = norm.norm();
    if (n == 0.0) return 0.0;
    const double beta = x[0] > 0.0 ? -n : n;
    const double scale = 1.0 / (x[0] - beta);
    for (std::size_t i = 1; i < count; ++i) x[i] *= scale;
    const double tau = (beta - x[0]) / beta;
    x[0] = beta;
    return tau;
}

// Applies the reflection of reflect() (v in x[1..count)) to y[0..count).
void apply_reflection(double tau, const double* x, double* y, std::size_t count) {
    if (tau == 0.0) return;
    double w = y[0];
    for (std::size_t i = 1; i < count; ++i) w += x[i] * y[i];
    w *= tau;
    y[0] -= w;
    for (std::size_t i = 1; i < count; ++i) y[i] -= w * x[i];
}

}  // namespace

void NormalEquations::triangular_factor(const SparseMatrix& jac, std::vector<double>& r) {
    const SparsityPattern& p = jac.pattern();
    const auto v = jac.values();
    r.assign(n_ * n_, 0.0);
    // The rows that remain for the rest: those without an element in the diagonal block,
    // then what the reflections leave of each column's rows.
    std::size_t remaining_rows = p.rows - group_row_.size();
    for (std::size_t k = 0; k < nd_; ++k)
        if (group_start_[k + 1] > group_start_[k])
            remaining_rows += group_start_[k + 1] - group_start_[k] - 1;
    remaining_.assign(remaining_rows * ne_, 0.0);
    const std::size_t m = remaining_rows;
    std::size_t next = 0;  // next remaining row
    for (std::size_t i = 0; i < p.rows; ++i) {
        if (row_diagonal_[i] != npos) continue;
        for (std::size_t t = rest_start_[i]; t < rest_start_[i + 1]; ++t)
            remaining_[rest_column_[t] * m + next] = v[rest_position_[t]];
        ++next;
    }
    // Column k of the diagonal block: its rows gathered (its own values and the rest's),
    // one reflection, the first row to R and the others to the remaining rows.
    std::vector<double> d, rest;
    for (std::size_t k = 0; k < nd_; ++k) {
        const std::size_t first = group_start_[k], count = group_start_[k + 1] - first;
        if (count == 0) continue;
        d.assign(count, 0.0);
        rest.assign(count * ne_, 0.0);  // by columns
        for (std::size_t g = 0; g < count; ++g) {
            const std::size_t i = group_row_[first + g];
            d[g] = v[row_diagonal_[i]];
            for (std::size_t t = rest_start_[i]; t < rest_start_[i + 1]; ++t)
                rest[rest_column_[t] * count + g] = v[rest_position_[t]];
        }
        const double tau = reflect(d.data(), count);
        for (std::size_t e = 0; e < ne_; ++e)
            apply_reflection(tau, d.data(), &rest[e * count], count);
        r[k * n_ + k] = d[0];
        for (std::size_t e = 0; e < ne_; ++e) {
            r[k * n_ + nd_ + e] = rest[e * count];
            for (std::size_t g = 1; g < count; ++g)
                remaining_[e * m + next + g - 1] = rest[e * count + g];
        }
        next += count - 1;
    }
    // Householder QR of the remaining rows gives the rest's block of R.
    for (std::size_t j = 0; j < ne_ && j < m; ++j) {
        double* aj = &remaining_[j * m + j];
        const double tau = reflect(aj, m - j);
        for (std::size_t c = j + 1; c < ne_; ++c)
            apply_reflection(tau, aj, &remaining_[c * m + j], m - j);
    }
    for (std::size_t e = 0; e < ne_; ++e)
        for (std::size_t f = e; f < ne_ && e < m; ++f)
            r[(nd_ + e) * n_ + nd_ + f] = remaining_[f * m + e];
}

}  // namespace kovra::numerics::detail
