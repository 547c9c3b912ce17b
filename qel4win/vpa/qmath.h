// Arithmetic of the analyses.
//
// Overflow, division by zero and invalid operations (a logarithm of zero or of a
// negative number, a real power of a negative number) are computing errors that end
// the analysis in progress; underflow quietly gives 0. Every checked operation below
// throws ComputeError instead of returning an infinity or a NaN.
//
// The operations sit in the innermost loops of the analyses (a yield-per-recruit point
// takes some hundreds of them), so they are inline and raise their errors out of line.
#pragma once

#include <cfloat>
#include <cmath>
#include <stdexcept>

namespace qel {

class ComputeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

namespace detail {
[[noreturn]] void raise_compute_error(const char* message);
[[noreturn]] void raise_invalid_result(const char* what);  // "invalid result in <what>"
[[noreturn]] void raise_out_of_range(const char* what);    // "<what> out of range"
}  // namespace detail

// Throws ComputeError when v is an infinity or a NaN; returns v otherwise.
inline long double finite(long double v, const char* what) {
    if (!std::isfinite(v)) [[unlikely]]
        detail::raise_invalid_result(what);
    return v;
}

// Stores v in a cell of the data set's double arrays; a value beyond the range of a
// double is a computing error ("<what> out of range") rather than an infinity in a table.
inline void store(double& slot, long double v, const char* what = "result") {
    const double stored = static_cast<double>(v);
    if (!std::isfinite(stored)) [[unlikely]]
        detail::raise_out_of_range(what);
    slot = stored;
}

// e^x, an error on overflow.
inline long double qexp(long double x) {
    if (std::isnan(x)) [[unlikely]]
        detail::raise_compute_error("invalid argument of exp");
    return finite(std::exp(x), "exp");
}

// ln x, an error for x <= 0.
inline long double qln(long double x) {
    if (!(x > 0)) [[unlikely]]
        detail::raise_compute_error("logarithm of a non-positive number");
    return finite(std::log(x), "ln");
}

// num / den, an error for den = 0 or overflow.
inline long double qdiv(long double num, long double den) {
    if (den == 0) [[unlikely]]
        detail::raise_compute_error("division by zero");
    return finite(num / den, "division");
}

// x^y for one exponent y and many x: 1 for y = 0; 0 for x = 0 and y > 0; the repeated
// product for a whole y of magnitude at most 2147483647 (so negative x is allowed there);
// otherwise e^(y ln x), an error for x < 0. What depends on y alone is decided when the
// power is made, so that a table of powers costs no more than its logarithms and
// exponentials.
class Power {
  public:
    explicit Power(long double y)
        : y_(y),
          kind_(kind_of(y)),
          magnitude_(kind_ == Kind::whole ? static_cast<unsigned long long>(std::fabs(y)) : 0) {}

    long double operator()(long double x) const {
        // A positive number, the usual case, goes straight to its product or to its
        // logarithm and exponential (neither of which can then be invalid); the other
        // numbers and exponents take the whole rule.
        if (x > 0 && x <= LDBL_MAX) {
            if (kind_ == Kind::whole) return whole_power(x);
            if (kind_ == Kind::real) return finite(std::exp(y_ * std::log(x)), "exp");
        }
        return any_power(x);
    }

  private:
    static constexpr long double kLargestWholePower = 2147483647.0L;

    enum class Kind {
        invalid,  // y is not a number
        zero,
        whole,  // not 0, and not too large for the repeated product
        real,
    };

    static Kind kind_of(long double y) {
        if (!std::isfinite(y)) return Kind::invalid;
        if (y == 0) return Kind::zero;
        if (std::fabs(y) <= kLargestWholePower && y == std::trunc(y)) return Kind::whole;
        return Kind::real;
    }

    // Out of line, so that the usual case stays small enough to be inlined.
    [[gnu::noinline]] long double any_power(long double x) const {
        if (!std::isfinite(x) || kind_ == Kind::invalid) [[unlikely]]
            detail::raise_compute_error("invalid power");
        if (kind_ == Kind::zero) return 1.0L;
        if (x == 0 && y_ > 0) return 0.0L;
        if (kind_ == Kind::whole) return whole_power(x);
        if (x < 0) [[unlikely]]
            detail::raise_compute_error("real power of a negative number");
        return qexp(y_ * qln(x));
    }

    long double whole_power(long double x) const {
        // Repeated squaring of |y|, then the reciprocal for a negative exponent.
        unsigned long long e = magnitude_;
        long double result = 1.0L;
        long double base = x;
        while (e) {
            if (e & 1ULL) result *= base;
            e >>= 1;
            if (e) base *= base;
        }
        if (y_ < 0) return qdiv(1.0L, result);
        return finite(result, "power");
    }

    long double y_;
    Kind kind_;
    unsigned long long magnitude_;  // |y| for a whole y
};

// x^y by the rule of Power.
inline long double qpow(long double x, long double y) {
    return Power(y)(x);
}

}  // namespace qel
