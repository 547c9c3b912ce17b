// Owners of library objects, freed when they go out of scope. Used only inside the
// numerics layer; nothing outside it sees the library's types.
#pragma once

#include <gsl/gsl_matrix.h>
#include <gsl/gsl_permutation.h>
#include <gsl/gsl_vector.h>

#include <memory>

namespace kovra::numerics::detail {

struct VectorFree {
    void operator()(gsl_vector* v) const { gsl_vector_free(v); }
};
struct MatrixFree {
    void operator()(gsl_matrix* m) const { gsl_matrix_free(m); }
};
struct PermutationFree {
    void operator()(gsl_permutation* p) const { gsl_permutation_free(p); }
};

using VectorOwner = std::unique_ptr<gsl_vector, VectorFree>;
using MatrixOwner = std::unique_ptr<gsl_matrix, MatrixFree>;
using PermutationOwner = std::unique_ptr<gsl_permutation, PermutationFree>;

// Allocations return an empty owner when the library cannot allocate.
inline VectorOwner make_vector(std::size_t n) {
    return VectorOwner(n ? gsl_vector_calloc(n) : nullptr);
}
inline MatrixOwner make_matrix(std::size_t rows, std::size_t cols) {
    return MatrixOwner(rows && cols ? gsl_matrix_calloc(rows, cols) : nullptr);
}
inline PermutationOwner make_permutation(std::size_t n) {
    return PermutationOwner(n ? gsl_permutation_calloc(n) : nullptr);
}

}  // namespace kovra::numerics::detail
