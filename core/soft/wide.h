// Wide: a working number with a 128-bit significand for the elementary operations, twice
// the precision of the result, so that one final rounding to 64 bits is correct except
// where the exact value lies within about 2^-120 (relative) of a rounding boundary.
//
// value = significand · 2^(exponent − 127); the significand has its top bit set, or is 0
// for zero. Every operation truncates to 128 bits; the exponent is unbounded (an int).
#pragma once

#include "soft_internal.h"

#include <utility>

namespace penman::soft::internal {

struct Wide {
    bool negative = false;
    int exponent = 0;
    UInt128 significand = 0;

    constexpr bool isZero() const { return significand == 0; }
};

// value · 2^lsbExponent as a Wide (exact).
constexpr Wide wideFromFixed(bool negative, UInt128 value, int lsbExponent) {
    if (value == 0)
        return Wide{};
    const int shift = leadingZeros(value);
    return Wide{negative, lsbExponent + 127 - shift, value << shift};
}

constexpr Wide wideFromInteger(std::int64_t value) {
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    return wideFromFixed(negative, magnitude, 0);
}

inline Wide wideFromOperand(const Operand& x) { return wideFromFixed(x.negative, x.significand, x.lsbExponent); }

constexpr Wide negated(Wide a) {
    a.negative = !a.negative;
    return a;
}

constexpr Wide multiply(Wide a, Wide b) {
    if (a.isZero() || b.isZero())
        return Wide{};
    const std::uint64_t a1 = highHalf(a.significand), a0 = lowHalf(a.significand);
    const std::uint64_t b1 = highHalf(b.significand), b0 = lowHalf(b.significand);
    const UInt128 p00 = multiplyWide(a0, b0), p01 = multiplyWide(a0, b1), p10 = multiplyWide(a1, b0),
                  p11 = multiplyWide(a1, b1);
    const UInt128 middle = (p00 >> 64) + static_cast<std::uint64_t>(p01) + static_cast<std::uint64_t>(p10);
    const UInt128 high = p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64);
    const bool negative = a.negative != b.negative;
    if (high >> 127)
        return Wide{negative, a.exponent + b.exponent + 1, high};
    const auto nextBit = static_cast<std::uint64_t>(middle) >> 63;
    return Wide{negative, a.exponent + b.exponent, (high << 1) | nextBit};
}

constexpr Wide add(Wide a, Wide b) {
    if (b.isZero())
        return a;
    if (a.isZero())
        return b;
    if (a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand))
        std::swap(a, b);
    const int distance = a.exponent - b.exponent;
    const UInt128 aligned = distance >= 128 ? 0 : b.significand >> distance;
    if (a.negative == b.negative) {
        const UInt128 sum = a.significand + aligned;
        if (sum < a.significand) // carried out of the top bit
            return Wide{a.negative, a.exponent + 1, (sum >> 1) | (UInt128{1} << 127)};
        return Wide{a.negative, a.exponent, sum};
    }
    const UInt128 difference = a.significand - aligned;
    if (difference == 0)
        return Wide{};
    const int shift = leadingZeros(difference);
    return Wide{a.negative, a.exponent - shift, difference << shift};
}

// a / b by long division, 128 quotient bits.
constexpr Wide divide(Wide a, Wide b) {
    if (a.isZero())
        return Wide{};
    UInt128 remainder = a.significand;
    UInt128 quotient = 0;
    int exponent = a.exponent - b.exponent;
    if (remainder >= b.significand) {
        remainder -= b.significand;
        quotient = 1;
    } else {
        --exponent;
    }
    while (!(quotient >> 127)) {
        const bool carry = (remainder >> 127) != 0;
        remainder <<= 1;
        quotient <<= 1;
        if (carry || remainder >= b.significand) {
            remainder -= b.significand;
            quotient |= 1;
        }
    }
    return Wide{a.negative != b.negative, exponent, quotient};
}

// c0 + z·(c1 + z·(c2 + …)) for the coefficients in order.
template <typename Coefficients> constexpr Wide horner(const Coefficients& coefficients, Wide z) {
    Wide sum{};
    for (auto c = coefficients.rbegin(); c != coefficients.rend(); ++c)
        sum = add(*c, multiply(sum, z));
    return sum;
}

// The one rounding of the result; overflow is fault 6.
inline Extended toExtended(Wide a) { return roundToExtended(a.negative, a.significand, a.exponent - 127); }

} // namespace penman::soft::internal
