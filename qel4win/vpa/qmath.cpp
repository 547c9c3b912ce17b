#include "vpa/qmath.h"

#include <cmath>
#include <string>

namespace qel {

namespace {

constexpr long double kLargestWholePower = 2147483647.0L;

long double whole_power(long double x, long double y) {
    // Repeated squaring of |y|, then the reciprocal for a negative exponent.
    unsigned long long e = static_cast<unsigned long long>(std::fabs(y));
    long double result = 1.0L;
    long double base = x;
    while (e) {
        if (e & 1ULL) result *= base;
        e >>= 1;
        if (e) base *= base;
    }
    if (y < 0) return qdiv(1.0L, result);
    return finite(result, "power");
}

}  // namespace

long double finite(long double v, const char* what) {
    if (!std::isfinite(v)) throw ComputeError(std::string("invalid result in ") + what);
    return v;
}

void store(double& slot, long double v, const char* what) {
    const double stored = static_cast<double>(v);
    if (!std::isfinite(stored)) throw ComputeError(std::string(what) + " out of range");
    slot = stored;
}

long double qexp(long double x) {
    if (std::isnan(x)) throw ComputeError("invalid argument of exp");
    return finite(std::exp(x), "exp");
}

long double qln(long double x) {
    if (!(x > 0)) throw ComputeError("logarithm of a non-positive number");
    return finite(std::log(x), "ln");
}

long double qdiv(long double num, long double den) {
    if (den == 0) throw ComputeError("division by zero");
    return finite(num / den, "division");
}

long double qpow(long double x, long double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) throw ComputeError("invalid power");
    if (y == 0) return 1.0L;
    if (x == 0 && y > 0) return 0.0L;
    if (std::fabs(y) <= kLargestWholePower && y == std::trunc(y)) return whole_power(x, y);
    if (x < 0) throw ComputeError("real power of a negative number");
    return qexp(y * qln(x));
}

}  // namespace qel
