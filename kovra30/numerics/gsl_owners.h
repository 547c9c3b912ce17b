// Owners of library objects, freed when they go out of scope. Used only inside the
// numerics layer; nothing outside it sees the library's types.
#pragma once

#include <gsl/gsl_matrix.h>
#include <gsl/gsl_multifit_nlinear.h>
#include <gsl/gsl_vector.h>

#include <memory>

namespace kovra::numerics::detail {

struct VectorFree {
    void operator()(gsl_vector* v) const { gsl_vector_free(v); }
};
struct MatrixFree {
    void operator()(gsl_matrix* m) const { gsl_matrix_free(m); }
};
struct WorkspaceFree {
    void operator()(gsl_multifit_nlinear_workspace* w) const { gsl_multifit_nlinear_free(w); }
};

using VectorOwner = std::unique_ptr<gsl_vector, VectorFree>;
using MatrixOwner = std::unique_ptr<gsl_matrix, MatrixFree>;
using WorkspaceOwner = std::unique_ptr<gsl_multifit_nlinear_workspace, WorkspaceFree>;

// Allocations return an empty owner when the library cannot allocate.
inline VectorOwner make_vector(std::size_t n) {
    return VectorOwner(n ? gsl_vector_calloc(n) : nullptr);
}
inline MatrixOwner make_matrix(std::size_t rows, std::size_t cols) {
    return MatrixOwner(rows && cols ? gsl_matrix_calloc(rows, cols) : nullptr);
}

}  // namespace kovra::numerics::detail
