// The three elementary operations of power's logarithm and exponential steps:
// y·log2(x), y·log2(1 + u) and 2^a − 1, each evaluated in Wide and rounded once.
//
// The logarithm: x = 2^E · m with √2/2 ≤ m < √2, and with s = (m − 1)/(m + 1),
//   log2 m = (2/ln 2) · s · (1 + s²/3 + s⁴/5 + …),   |s| < 0.172.
// The exponential: with t = a · ln 2,
//   2^a − 1 = t · (1 + t/2! + t²/3! + …),           |t| ≤ ln 2 for |a| ≤ 1.
// Both series are summed well past 2^-128, and s and t keep their full relative precision
// however small, so tiny results lose nothing.
#include "wide.h"

#include <array>

namespace penman::soft {

using namespace internal;

namespace {

// ln 2 and 2/ln 2 to 128 bits (truncated and rounded to nearest respectively).
constexpr Wide LN2{false, -1, (UInt128{0xB17217F7D1CF79ABu} << 64) | 0xC9E3B39803F2F6AFu};
constexpr Wide TWO_OVER_LN2{false, 1, (UInt128{0xB8AA3B295C17F0BBu} << 64) | 0xBE87FED0691D3E89u};
// A significand at √2 (between the Extended neighbours of √2 is close enough): from here
// up, m is halved so that |s| stays small.
constexpr UInt128 SQRT2_SIGNIFICAND = UInt128{0xB504F333F9DE6484u} << 64;
constexpr Wide ONE{false, 0, UInt128{1} << 127};
constexpr Wide TWO{false, 1, UInt128{1} << 127};

constexpr int LOG_TERMS = 28; // 0.0295^28 / 57 < 2^-140
constexpr int EXP_TERMS = 34; // 0.6932^33 / 34! < 2^-140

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
constexpr std::array<Wide, LOG_TERMS> ODD_RECIPROCALS = makeOddReciprocals();
constexpr std::array<Wide, EXP_TERMS> FACTORIAL_RECIPROCALS = makeFactorialReciprocals();

// log2 m for m = (1 + s)/(1 − s).
Wide log2FromRatio(Wide s) {
    if (s.isZero())
        return s;
    return multiply(multiply(s, horner(ODD_RECIPROCALS, multiply(s, s))), TWO_OVER_LN2);
}

// log2 x of a positive x.
Wide log2Wide(Wide x) {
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

// log2(1 + u) of a finite u > −1, u ≠ 0. For |u| < 1/4 the ratio s = u/(2 + u) is formed
// from u itself, so that a tiny u keeps all its bits.
Wide log2OnePlus(const Operand& u) {
    const Wide wideU = wideFromOperand(u);
    if (u.lsbExponent + 63 < -2)
        return log2FromRatio(divide(wideU, add(TWO, wideU)));
    return log2Wide(add(ONE, wideU));
}

// y · L for a finite or infinite y and a logarithm L, with the signs of zero and ∞ times L.
Extended scaleLogarithm(const Operand& y, Wide logarithm) {
    const bool negative = y.negative != logarithm.negative;
    if (y.kind == OperandKind::Infinite)
        return infinity(negative);
    if (y.kind == OperandKind::Zero || logarithm.isZero())
        return zero(negative);
    return toExtended(multiply(wideFromOperand(y), logarithm));
}

// y · log2(0): −∞·sign(y), a division by zero for a finite y.
Extended logarithmOfZero(const Operand& y) {
    if (y.kind == OperandKind::Zero)
        return invalidOperation(); // 0 · ∞
    if (y.kind != OperandKind::Infinite)
        signalEvent(EVENT_ZERO_DIVIDE);
    return infinity(!y.negative);
}

// 2^a − 1 of a finite non-zero a with |a| ≤ 1.
Wide exp2MinusOneNear(Wide a) {
    const Wide t = multiply(a, LN2);
    return multiply(t, horner(FACTORIAL_RECIPROCALS, t));
}

} // namespace

Extended log2Product(Extended y, Extended x) {
    if (const auto nan = nanResult(y, x))
        return *nan;
    const Operand Y = decode(y), X = decode(x);
    if (X.kind == OperandKind::Zero)
        return logarithmOfZero(Y);
    if (X.negative)
        return invalidOperation();
    if (X.kind == OperandKind::Infinite) {
        if (Y.kind == OperandKind::Zero)
            return invalidOperation(); // 0 · ∞
        return infinity(Y.negative);
    }
    const Wide logarithm = log2Wide(wideFromOperand(X));
    if (logarithm.isZero() && Y.kind == OperandKind::Infinite)
        return invalidOperation(); // ∞ · log2(1)
    return scaleLogarithm(Y, logarithm);
}

Extended log2OnePlusProduct(Extended y, Extended u) {
    if (const auto nan = nanResult(y, u))
        return *nan;
    const Operand Y = decode(y), U = decode(u);
    if (U.kind == OperandKind::Zero) {
        if (Y.kind == OperandKind::Infinite)
            return invalidOperation(); // ∞ · 0
        return zero(Y.negative != U.negative);
    }
    // Beyond |u| < 1 − √2/2 the x87 unit leaves the result undefined; here it is the
    // mathematical value.
    if (U.kind == OperandKind::Infinite) {
        if (U.negative || Y.kind == OperandKind::Zero)
            return invalidOperation();
        return infinity(Y.negative);
    }
    if (U.negative && U.lsbExponent + 63 >= 0) { // u ≤ −1
        const bool minusOne = U.lsbExponent == -63 && U.significand == Extended::INTEGER_BIT;
        if (!minusOne)
            return invalidOperation();
        return logarithmOfZero(Y);
    }
    return scaleLogarithm(Y, log2OnePlus(U));
}

Extended exp2MinusOne(Extended a) {
    if (const auto nan = nanResult(a))
        return *nan;
    const Operand x = decode(a);
    if (x.kind == OperandKind::Zero)
        return a;
    if (x.kind == OperandKind::Infinite)
        return x.negative ? Extended::fromInteger(-1) : a;
    const int binaryExponent = x.lsbExponent + 63;
    const Wide wideA = wideFromOperand(x);
    if (binaryExponent < 0 || (binaryExponent == 0 && x.significand == Extended::INTEGER_BIT))
        return toExtended(exp2MinusOneNear(wideA));
    // Beyond −1 ≤ a ≤ 1 the x87 unit leaves the result undefined; here it is the
    // mathematical value: 2^a = 2^k · 2^f with k the nearest integer and |f| ≤ 1/2.
    if (binaryExponent >= 15) { // |a| ≥ 32768
        if (!x.negative) {
            signalEvent(EVENT_OVERFLOW);
            return infinity(false);
        }
        return Extended::fromInteger(-1); // −1 + 2^a rounds to −1
    }
    const std::int64_t k = toInt64(a);
    const Wide f = add(wideA, negated(wideFromInteger(k)));
    Wide power = f.isZero() ? ONE : add(ONE, exp2MinusOneNear(f));
    power.exponent += static_cast<int>(k);
    return toExtended(add(power, negated(ONE)));
}

} // namespace penman::soft
