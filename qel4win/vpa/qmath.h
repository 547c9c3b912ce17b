// Arithmetic of the analyses.
//
// Overflow, division by zero and invalid operations (a logarithm of zero or of a
// negative number, a real power of a negative number) are computing errors that end
// the analysis in progress; underflow quietly gives 0. Every checked operation below
// throws ComputeError instead of returning an infinity or a NaN.
#pragma once

#include <stdexcept>

namespace qel {

class ComputeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// x^y: 1 for y = 0; 0 for x = 0 and y > 0; the repeated product for a whole y of
// magnitude at most 2147483647 (so negative x is allowed there); otherwise
// e^(y ln x), an error for x < 0.
long double qpow(long double x, long double y);

long double qexp(long double x);                     // error on overflow
long double qln(long double x);                      // error for x <= 0
long double qdiv(long double num, long double den);  // error for den = 0 or overflow

// Throws ComputeError when v is an infinity or a NaN; returns v otherwise.
long double finite(long double v, const char* what);

// Stores v in a cell of the data set's double arrays; a value beyond the range of a
// double is a computing error ("<what> out of range") rather than an infinity in a table.
void store(double& slot, long double v, const char* what = "result");

}  // namespace qel
