// Stock-recruitment models of the transition analysis and the lognormal variation of
// recruitment around them.
//
// Recruitment R is given per recruit of the present stock, as a function of the
// spawning biomass per recruit S: Beverton and Holt (R = 1 / (A + B/S)), Ricker
// (R = A·S·e^(−B·S)), or constant, which is the Beverton and Holt formula with the
// window's A and B (its defaults A = 1 and B = 0 give R = 1 whatever S). A stochastic run
// multiplies it by a lognormal factor of mean 1 and variance V.
//
// Arithmetic is in long double. A computation without a finite result (a division by
// zero, the logarithm of a non-positive number, an overflow, a negative variance)
// throws ComputeError.
#pragma once

#include <stdexcept>

#include "analyses/random_generator.h"

namespace qel {

enum class RecruitModel { constant = 1, beverton_holt = 2, ricker = 3 };

// InverseNormal's answer to a probability below 0 or above 1; what() is
// kNegativeUniform.
class NegativeUniformError : public std::domain_error {
  public:
    NegativeUniformError();
};

// 1 / (A + B/S); an error for S = 0 or A + B/S = 0.
long double beverton_holt_recruitment(long double A, long double B, long double S);
// A·S·e^(−B·S); with B = 0 the straight line A·S.
long double ricker_recruitment(long double A, long double B, long double S);

// The model's recruitment at S, without variation. The constant model is
// 1 / (A + B/S), and 1/A whatever S when B = 0 (so also with no spawners). A value
// outside the enumeration gives 0.
long double model_value(RecruitModel model, long double A, long double B, long double S);

// The standard normal deviate z with Φ(z) = p, by the rational approximation of Odeh and
// Evans (Applied Statistics algorithm AS 70), accurate to about 1.5e−8. Below 1e−18 from
// either end the magnitude is 8. Throws NegativeUniformError for p < 0 or p > 1 and
// ComputeError for a NaN.
long double inverse_normal(long double p);

// e^(−s²/2 + z·s) with s² = ln(V + 1) and z the normal deviate of one uniform draw: a
// lognormal factor of mean 1 and variance V. V = 0 gives exactly 1 (the draw is still
// made, so the sequence of draws does not depend on V). An error for V < 0.
long double lognormal_multiplier(long double V, RandomGenerator& random);

// The multiplier (drawn first, always) times the model's recruitment at S.
long double model_recruitment(RecruitModel model, long double A, long double B, long double V,
                              long double S, RandomGenerator& random);

// Mode of the lognormal distribution with mean m and variance v:
// m / (√(v/m² + 1))³. An error for m = 0.
long double lognormal_mode(long double m, long double v);

}  // namespace qel
