// The series of the elementary operations in Wide, the reference that every faster path
// is held against (and from which its tables are made, at compile time):
//
// The logarithm: x = 2^E · m with √2/2 ≤ m < √2, and with s = (m − 1)/(m + 1),
//   log2 m = (2/ln 2) · s · (1 + s²/3 + s⁴/5 + …),   |s| < 0.172.
// The exponential: with t = a · ln 2,
//   2^a − 1 = t · (1 + t/2! + t²/3! + …),           |t| ≤ ln 2 for |a| ≤ 1.
// Both series are summed well past 2^-128, and s and t keep their full relative precision
// however small, so tiny results lose nothing: the one rounding of a result is correct except
// where the exact value lies within about 2^-120 (relative) of a rounding boundary.
#pragma once

#include "wide.h"

#include <array>

namespace penman::soft::internal {

// ln 2 and 2/ln 2 to 128 bits (truncated and rounded to nearest respectively).
inline constexpr Wide LN2{false, -1, (UInt128{0xB17217F7D1CF79ABu} << 64) | 0xC9E3B39803F2F6AFu};
inline constexpr Wide TWO_OVER_LN2{false, 1, (UInt128{0xB8AA3B295C17F0BBu} << 64) | 0xBE87FED0691D3E89u};
// A significand at √2 (between the Extended neighbours of √2 is close enough): from here
// up, m is halved so that |s| stays small.
inline constexpr UInt128 SQRT2_SIGNIFICAND = UInt128{0xB504F333F9DE6484u} << 64;
inline constexpr Wide ONE{false, 0, UInt128{1} << 127};
inline constexpr Wide TWO{false, 1, UInt128{1} << 127};

inline constexpr int LOG_TERMS = 28; // 0.0295^28 / 57 < 2^-140
inline constexpr int EXP_TERMS = 34; // 0.6932^33 / 34! < 2^-140

constexpr std::array<Wide, LOG_TERMS> makeOddReciprocals() {
    std::array<Wide, LOG_TERMS> table{};
    for (int k = 0; k < LOG_TERMS; ++k)
        table[static_cast<std::size_t>(k)] = divide(ONE, wideFromInteger(2 * k + 1));
    return table;
}
constexpr std::array<Wide, EXP_TERMS> makeFactorialReciprocals() {
    std::array<Wide, EXP_TERMS> table{};
    Wide term = ONE;
    for (int k = 0; k < EXP_TERMS; ++k) {
        term = divide(term, wideFromInteger(k + 1)); // 1/(k+1)!
        table[static_cast<std::size_t>(k)] = term;
    }
    return table;
}
inline constexpr std::array<Wide, LOG_TERMS> ODD_RECIPROCALS = makeOddReciprocals();
inline constexpr std::array<Wide, EXP_TERMS> FACTORIAL_RECIPROCALS = makeFactorialReciprocals();

// log2 m for m = (1 + s)/(1 − s).
inline constexpr Wide log2FromRatio(Wide s) {
    if (s.isZero())
        return s;
    return multiply(multiply(s, horner(ODD_RECIPROCALS, multiply(s, s))), TWO_OVER_LN2);
}

// log2 x of a positive x.
inline constexpr Wide log2Wide(Wide x) {
    const UInt128 significand = x.significand;
    int exponent = x.exponent;
    Wide s;
    if (significand >= SQRT2_SIGNIFICAND) {
        // m = significand / 2^128 in [√2/2, 1): m − 1 is exact, m + 1 loses at most its last bit.
        ++exponent;
        const UInt128 oneMinusM = 0 - significand;
        const UInt128 mPlusOne = (significand >> 1) + (UInt128{1} << 127);
        s = divide(wideFromFixed(true, oneMinusM, -128), wideFromFixed(false, mPlusOne, -127));
    } else {
        // m = significand / 2^127 in [1, √2).
        const UInt128 mMinusOne = significand - (UInt128{1} << 127);
        const UInt128 mPlusOne = (significand >> 1) + (UInt128{1} << 126);
        s = divide(wideFromFixed(false, mMinusOne, -127), wideFromFixed(false, mPlusOne, -126));
    }
    return add(wideFromInteger(exponent), log2FromRatio(s));
}

// 2^a − 1 of a finite non-zero a with |a| ≤ 1.
inline constexpr Wide exp2MinusOneNear(Wide a) {
    const Wide t = multiply(a, LN2);
    return multiply(t, horner(FACTORIAL_RECIPROCALS, t));
}

} // namespace penman::soft::internal
