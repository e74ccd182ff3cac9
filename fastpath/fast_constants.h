// The constants of the formulas as the doubles the fast path computes with. Each is read
// from core/constants.h, never written again: a Single constant widens to double exactly,
// and every Extended constant there is a binary64 value or a small integer, so its double
// is exact too. The fast path therefore starts from the very operands of the Extended path.
#pragma once

#include "constants.h"

#include <cmath>
#include <cstdint>

namespace penman::fastpath {

inline double exactDouble(Single value) { return static_cast<double>(value.toFloat()); }

// An Extended constant that is a binary64 value (or an integer below 2^53): its significand
// has at most 53 significant bits, so the conversion of the 64-bit significand and the
// scaling by a power of two are both exact.
inline double exactDouble(const Extended& value) {
    if (value.isZero())
        return value.signBit() ? -0.0 : 0.0;
    const double magnitude =
        std::ldexp(static_cast<double>(value.significand()), static_cast<int>(value.biasedExponent()) - 16383 - 63);
    return value.signBit() ? -magnitude : magnitude;
}

namespace k {
using namespace constants;
// Net radiation.
inline const double Q_0_1706 = exactDouble(K_0_1706);
inline const double Q_0_0001256 = exactDouble(K_0_0001256);
inline const double Q_17_8 = exactDouble(K_17_8);
inline const double Q_1_87 = exactDouble(K_1_87);
inline const double Q_0_0022485 = exactDouble(K_0_0022485);
inline const double Q_0_000001364 = exactDouble(K_0_000001364);
inline const double Q_7_2 = exactDouble(K_7_2);
inline const double Q_1_02 = exactDouble(K_1_02);
// The delta/gamma weights.
inline const double D_0_00066 = exactDouble(K_0_00066);
inline const int D_EXPONENT_7 = static_cast<int>(exactDouble(K_7));
inline const double D_0_00815 = exactDouble(K_0_00815);
inline const double D_0_8912 = exactDouble(K_0_8912);
inline const double ONE = exactDouble(K_1);
// Saturation vapour pressure and the dew-point vapour pressure.
inline const int S_EXPONENT_8 = static_cast<int>(exactDouble(K_8));
inline const double S_0_00738 = exactDouble(K_0_00738);
inline const double S_0_8072 = exactDouble(K_0_8072);
inline const double S_1_8 = exactDouble(K_1_8);
inline const double S_48 = exactDouble(K_48);
inline const double S_0_000019 = exactDouble(K_0_000019);
inline const double S_0_001316 = exactDouble(K_0_001316);
inline const double S_33_8639 = exactDouble(K_33_8639);
inline const double E_112 = exactDouble(K_112);
inline const double E_0_1 = exactDouble(K_0_1);
inline const double E_0_9 = exactDouble(K_0_9);
// The aerodynamic term and PET.
inline const double A_0_88 = exactDouble(K_0_88);
inline const double A_0_42 = exactDouble(K_0_42);
inline const double A_0_0029 = exactDouble(K_0_0029);
inline const double P_0_7 = exactDouble(K_0_7);
// The wet-bulb vapour pressure.
inline const double W_273_16 = exactDouble(K_273_16);
inline const double W_0_01 = exactDouble(K_0_01);
inline const double W_255_38 = exactDouble(K_255_38);
inline const double W_338_72 = exactDouble(K_338_72);
inline const double W_2839683_144 = exactDouble(K_2839683_144);
inline const double W_212_56384 = exactDouble(K_212_56384);
inline const double W_2502535_259 = exactDouble(K_2502535_259);
inline const double W_2385_76424 = exactDouble(K_2385_76424);
inline const double W_1619_0073 = exactDouble(K_1619_0073);
inline const double W_0_15577 = exactDouble(K_0_15577);
inline const double W_1_INTEGER = exactDouble(K_1_INTEGER);
inline const double W_100 = exactDouble(K_100);
} // namespace k

} // namespace penman::fastpath
