/*
 * Computes stock-recruitment values and the lognormal variation around them. model_value evaluates
 * the chosen model without noise, while model_recruitment first turns one uniform draw into a
 * normal deviate (inverse_normal) and a lognormal multiplier, then scales the model value. Each
 * stochastic call therefore consumes exactly one draw, even when the model then fails.
 */
#include "analyses/recruitment.h"

#include <cmath>

#include "dataset/messages.h"
#include "vpa/qmath.h"

namespace qel {

namespace {

// Coefficients of the AS 70 approximation: numerator p0..p4, denominator q0..q4.
constexpr long double kP[] = {-0.322232431088L, -1.0L, -0.342242088547L, -0.0204231210245L,
                              -0.453642210148e-4L};
constexpr long double kQ[] = {0.0993484626060L, 0.588581570495L, 0.531103462366L, 0.103537752850L,
                              0.38560700634e-2L};
// Tail probability below which the deviate is taken as ±8.
constexpr long double kSmallestTail = 1e-18L;
constexpr long double kTailMagnitude = 8.0L;

// Written as !(x >= 0) so a NaN is refused as well as a negative; lognormal_multiplier reaches
// this when −1 < V < 0 makes ln(V + 1) negative.
long double checked_sqrt(long double x) {
    if (!(x >= 0)) throw ComputeError("square root of a negative number");
    return std::sqrt(x);
}

}  // namespace

NegativeUniformError::NegativeUniformError() : std::domain_error(kNegativeUniform) {}

long double beverton_holt_recruitment(long double A, long double B, long double S) {
    return qdiv(1.0L, A + qdiv(B, S));
}

long double ricker_recruitment(long double A, long double B, long double S) {
    return finite(A * S * qexp(-B * S), "Ricker recruitment");
}

long double model_value(RecruitModel model, long double A, long double B, long double S) {
    switch (model) {
        case RecruitModel::constant:
            // Constant in S only while B = 0; B/S would be 0/0 with no spawners.
            return B == 0 ? qdiv(1.0L, A) : beverton_holt_recruitment(A, B, S);
        case RecruitModel::beverton_holt:
            return beverton_holt_recruitment(A, B, S);
        case RecruitModel::ricker:
            return ricker_recruitment(A, B, S);
    }
    return 0.0L;
}

long double inverse_normal(long double p) {
    if (std::isnan(p)) throw ComputeError("invalid probability");
    // Folding onto the lower tail lets one formula serve both ends: p = 0.975 gives q = 0.025, and
    // the sign is restored on return.
    const long double q = p > 0.5L ? 1.0L - p : p;
    long double magnitude;
    if (q < kSmallestTail) {
        // q is negative both for p < 0 and for p > 1, since 1 − p < 0 then.
        if (q < 0) throw NegativeUniformError();
        magnitude = kTailMagnitude;
    } else {
        // y = √(2·ln(1/q)); for q = 0.025, y ≈ 2.716, and the rational correction brings the
        // magnitude to about 1.96.
        const long double y = std::sqrt(-std::log(q * q));
        const long double num = (((y * kP[4] + kP[3]) * y + kP[2]) * y + kP[1]) * y + kP[0];
        const long double den = (((y * kQ[4] + kQ[3]) * y + kQ[2]) * y + kQ[1]) * y + kQ[0];
        magnitude = y + num / den;
    }
    return p >= 0.5L ? magnitude : -magnitude;
}

long double lognormal_multiplier(long double V, RandomGenerator& random) {
    const long double z = inverse_normal(random.uniform());
    const long double s2 = qln(V + 1.0L);
    const long double s = checked_sqrt(s2);
    // Subtracting s²/2 cancels E[e^(z·s)] = e^(s²/2), giving mean 1; V = 0 makes the exponent 0
    // and the result exactly 1.
    return qexp(-s2 / 2 + z * s);
}

long double model_recruitment(RecruitModel model, long double A, long double B, long double V,
                              long double S, RandomGenerator& random) {
    // Drawing before the model is evaluated keeps the draw sequence the same whether or not the
    // model throws.
    const long double multiplier = lognormal_multiplier(V, random);
    return finite(multiplier * model_value(model, A, B, S), "recruitment");
}

long double lognormal_mode(long double m, long double v) {
    // root² = v/m² + 1; e.g. m = 2, v = 4 gives root = √2 and a mode of 2/2.828 ≈ 0.707.
    const long double root = checked_sqrt(qdiv(v, m * m) + 1.0L);
    return qdiv(m, root * root * root);
}

}  // namespace qel
