#include "normal_equations.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_linalg.h>
#include <gsl/gsl_permutation.h>

#include <new>
#include <vector>

namespace kovra::numerics::detail {
namespace {

struct State {
    std::size_t p = 0;
    gsl_matrix* jtj = nullptr;   // J^T J, lower triangle
    gsl_matrix* ldlt = nullptr;  // factors of J^T J + mu D^2
    gsl_permutation* perm = nullptr;
    gsl_vector* rhs = nullptr;
    gsl_vector* work = nullptr;  // 3p, for the condition number
    // The non-zero elements of the Jacobian by row, as found when it was last formed:
    // row i has the columns column[start[i]..start[i + 1]).
    std::vector<std::size_t> start, column;
};

void release(State* s) {
    if (!s) return;
    if (s->jtj) gsl_matrix_free(s->jtj);
    if (s->ldlt) gsl_matrix_free(s->ldlt);
    if (s->perm) gsl_permutation_free(s->perm);
    if (s->rhs) gsl_vector_free(s->rhs);
    if (s->work) gsl_vector_free(s->work);
    delete s;
}

void* alloc(const std::size_t /*n*/, const std::size_t p) {
    auto* s = new (std::nothrow) State;
    if (!s) return nullptr;
    s->p = p;
    s->jtj = gsl_matrix_alloc(p, p);
    s->ldlt = gsl_matrix_alloc(p, p);
    s->perm = gsl_permutation_alloc(p);
    s->rhs = gsl_vector_alloc(p);
    s->work = gsl_vector_alloc(3 * p);
    if (!s->jtj || !s->ldlt || !s->perm || !s->rhs || !s->work) {
        release(s);
        return nullptr;
    }
    return s;
}

// J^T J from the non-zero elements of each row.
int init(const void* vtrust, void* vstate) {
    const auto* trust = static_cast<const gsl_multifit_nlinear_trust_state*>(vtrust);
    auto* s = static_cast<State*>(vstate);
    const gsl_matrix* jac = trust->J;
    gsl_matrix_set_zero(s->jtj);
    double* a = s->jtj->data;
    const std::size_t tda = s->jtj->tda;
    s->start.assign(1, 0);
    s->column.clear();
    for (std::size_t i = 0; i < jac->size1; ++i) {
        const double* row = jac->data + i * jac->tda;
        const std::size_t first = s->column.size();
        for (std::size_t j = 0; j < jac->size2; ++j)
            if (row[j] != 0.0) s->column.push_back(j);
        const std::size_t last = s->column.size();
        s->start.push_back(last);
        for (std::size_t u = first; u < last; ++u) {
            const std::size_t j = s->column[u];
            const double rj = row[j];
            double* aj = a + j * tda;
            for (std::size_t v = first; v <= u; ++v) {
                const std::size_t k = s->column[v];
                aj[k] += rj * row[k];
            }
        }
    }
    return GSL_SUCCESS;
}

int presolve(const double mu, const void* vtrust, void* vstate) {
    const auto* trust = static_cast<const gsl_multifit_nlinear_trust_state*>(vtrust);
    auto* s = static_cast<State*>(vstate);
    const std::size_t p = s->p;
    for (std::size_t i = 0; i < p; ++i)
        for (std::size_t j = 0; j <= i; ++j) {
            const double v = gsl_matrix_get(s->jtj, i, j);
            gsl_matrix_set(s->ldlt, i, j, v);
            gsl_matrix_set(s->ldlt, j, i, v);
        }
    for (std::size_t i = 0; i < p; ++i) {
        const double d = gsl_vector_get(trust->diag, i);
        *gsl_matrix_ptr(s->ldlt, i, i) += mu * d * d;
    }
    return gsl_linalg_mcholesky_decomp(s->ldlt, s->perm, nullptr);
}

// Solves for the step x with right-hand side -J^T f.
int solve(const gsl_vector* f, gsl_vector* x, const void* vtrust, void* vstate) {
    const auto* trust = static_cast<const gsl_multifit_nlinear_trust_state*>(vtrust);
    auto* s = static_cast<State*>(vstate);
    const gsl_matrix* jac = trust->J;
    gsl_vector_set_zero(s->rhs);
    double* rhs = s->rhs->data;
    const std::size_t stride = s->rhs->stride;
    for (std::size_t i = 0; i < jac->size1; ++i) {
        const double fi = gsl_vector_get(f, i);
        if (fi == 0.0) continue;
        const double* row = jac->data + i * jac->tda;
        for (std::size_t u = s->start[i]; u < s->start[i + 1]; ++u) {
            const std::size_t j = s->column[u];
            rhs[j * stride] -= row[j] * fi;
        }
    }
    return gsl_linalg_mcholesky_solve(s->ldlt, s->perm, s->rhs, x);
}

int rcond(double* rc, void* vstate) {
    auto* s = static_cast<State*>(vstate);
    return gsl_linalg_mcholesky_rcond(s->ldlt, s->perm, rc, s->work);
}

void free_state(void* vstate) {
    release(static_cast<State*>(vstate));
}

const gsl_multifit_nlinear_solver kSolver = {
    "sparse normal equations", alloc, init, presolve, solve, rcond, free_state,
};

}  // namespace

const gsl_multifit_nlinear_solver* sparse_normal_equations() {
    return &kSolver;
}

}  // namespace kovra::numerics::detail
