/*
 * Builds the ComputeError texts that the inline checks of qmath.h raise, kept out of line so those
 * checks stay small.
 */
#include "vpa/qmath.h"

#include <string>

namespace qel::detail {

void raise_compute_error(const char* message) {
    throw ComputeError(message);
}

void raise_invalid_result(const char* what) {
    throw ComputeError(std::string("invalid result in ") + what);
}

void raise_out_of_range(const char* what) {
    throw ComputeError(std::string(what) + " out of range");
}

}  // namespace qel::detail
