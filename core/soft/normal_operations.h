// The common case of the arithmetic operations, inline: +, −, ×, / and the comparison of two
// normal operands (and compare with zeros), which nearly every operation of a statement has.
// Everything else (zeros, denormals, infinities, NaNs, unsupported encodings, results
// outside the normal range) goes to the general code in arithmetic.cpp and rounding.cpp.
#pragma once

#include "software_extended.h"
#include "uint128.h"

#include <bit>
#include <cstdint>
#include <utility>

namespace penman::soft {

namespace internal {

constexpr int leadingZeros(UInt128 value) {
    const auto high = static_cast<std::uint64_t>(value >> 64);
    return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(value));
}

// A normal encoding: biased exponent 1 to 0x7FFE with the integer bit set. Nearly every
// operand is one, and it decodes without a branch on its kind.
constexpr bool isNormal(Extended a) {
    return static_cast<unsigned>(a.biasedExponent() - 1) < 0x7FFEu && (a.significand() & Extended::INTEGER_BIT) != 0;
}
// The exponent of the last significand bit of a normal encoding.
constexpr int normalLsbExponent(Extended a) { return a.biasedExponent() - Extended::EXPONENT_BIAS - 63; }

// A binary format: significand bits (with the leading bit), exponent range of normals.
struct Format {
    int precision;
    int minExponent;
    int maxExponent;
};
inline constexpr Format EXTENDED_FORMAT{64, -16382, 16383};
inline constexpr Format SINGLE_FORMAT{24, -126, 127};

// An exact value significand · 2^lsbExponent (and a non-zero amount below its last bit
// when sticky is set) rounded once to nearest, ties to even, into the Extended format, with
// the sign; overflow signals its event and gives the infinity of that sign. A zero
// significand gives the zero of that sign.
Extended roundToExtendedGeneral(bool negative, UInt128 significand, int lsbExponent, bool sticky);

// The common case of that rounding: a result in the normal range below the largest binade,
// where neither gradual underflow nor overflow can occur, given as its top 64 bits (`kept`,
// leading bit set, which has the unbiased exponent `exponent`), the 64 bits below them and
// the sticky part.
inline Extended roundNormalToExtended(bool negative, std::uint64_t kept, std::uint64_t dropped, bool sticky,
                                      int exponent) {
    constexpr std::uint64_t HALF = std::uint64_t{1} << 63;
    const bool up = dropped > HALF || (dropped == HALF && (sticky || (kept & 1) != 0));
    if (up && ++kept == 0) { // carried into a new leading bit
        kept = Extended::INTEGER_BIT;
        ++exponent;
    }
    return Extended::fromParts(negative, static_cast<std::uint16_t>(exponent + Extended::EXPONENT_BIAS), kept);
}

inline Extended roundToExtended(bool negative, UInt128 significand, int lsbExponent, bool sticky = false) {
    if (significand != 0) {
        const int shift = leadingZeros(significand);
        const int leadingExponent = lsbExponent + 127 - shift;
        if (leadingExponent >= EXTENDED_FORMAT.minExponent && leadingExponent < EXTENDED_FORMAT.maxExponent)
            [[likely]] {
            const UInt128 aligned = significand << shift;
            return roundNormalToExtended(negative, highHalf(aligned), lowHalf(aligned), sticky, leadingExponent);
        }
    }
    return roundToExtendedGeneral(negative, significand, lsbExponent, sticky);
}

// The sum of two finite non-zero operands, rounded once. The larger magnitude sits with 63
// spare bits below its last one; the smaller is aligned to it, and what falls out of the
// window is kept as a set last bit, which lies far below any rounding position and so
// rounds as the exact value would. (Plain fields rather than a struct, so that they stay
// in registers.)
inline Extended addFinite(bool xNegative, std::uint64_t xSignificand, int xLsbExponent, bool yNegative,
                          std::uint64_t ySignificand, int yLsbExponent) {
    if (xLsbExponent < yLsbExponent || (xLsbExponent == yLsbExponent && xSignificand < ySignificand)) {
        std::swap(xNegative, yNegative);
        std::swap(xSignificand, ySignificand);
        std::swap(xLsbExponent, yLsbExponent);
    }
    const UInt128 largeBits = UInt128{xSignificand} << 63;
    const int distance = xLsbExponent - yLsbExponent;
    const UInt128 smallBits = UInt128{ySignificand} << 63;
    UInt128 aligned = distance >= 128 ? 0 : smallBits >> distance;
    // The 63 spare bits hold a shift by up to 63; beyond, the low distance − 63 bits of the
    // smaller significand fall out.
    const bool lost = distance >= 128 || (distance > 63 && (ySignificand << (127 - distance)) != 0);
    if (lost)
        aligned |= 1;
    const int lsbExponent = xLsbExponent - 63;
    if (xNegative == yNegative)
        return roundToExtended(xNegative, largeBits + aligned, lsbExponent);
    const UInt128 difference = largeBits - aligned;
    if (difference == 0)
        return Extended(); // an exact zero sum is +0 when rounding to nearest
    return roundToExtended(xNegative, difference, lsbExponent);
}

// The quotient of two finite non-zero operands, rounded once. Both significands have their
// top bit set, so the quotient of x·2^64 by y has 64 or 65 bits; one more bit is taken when
// it has 64, and the remainder is the sticky part.
inline Extended divideFinite(bool negative, std::uint64_t xSignificand, int xLsbExponent, std::uint64_t ySignificand,
                             int yLsbExponent) {
    const UInt128 numerator = UInt128{xSignificand} << 64;
    UInt128 quotient = numerator / ySignificand;
    UInt128 remainder = numerator % ySignificand;
    int lsbExponent = xLsbExponent - yLsbExponent - 64;
    if ((quotient >> 64) == 0) {
        remainder <<= 1;
        quotient <<= 1;
        if (remainder >= ySignificand) {
            remainder -= ySignificand;
            quotient |= 1;
        }
        --lsbExponent;
    }
    return roundToExtended(negative, quotient, lsbExponent, remainder != 0);
}

// Either a normal encoding or a zero.
constexpr bool isNormalOrZero(Extended a) { return isNormal(a) || a.isZero(); }

// The operations with any other operand (arithmetic.cpp).
Extended addUnusual(Extended a, Extended b, bool negateB);
Extended multiplyUnusual(Extended a, Extended b);
Extended divideUnusual(Extended a, Extended b);
Ordering compareUnusual(Extended a, Extended b);

} // namespace internal

inline Extended operator+(Extended a, Extended b) {
    using namespace internal;
    if (isNormal(a) && isNormal(b)) [[likely]]
        return addFinite(a.signBit(), a.significand(), normalLsbExponent(a), b.signBit(), b.significand(),
                         normalLsbExponent(b));
    return addUnusual(a, b, false);
}

inline Extended operator-(Extended a, Extended b) {
    using namespace internal;
    if (isNormal(a) && isNormal(b)) [[likely]]
        return addFinite(a.signBit(), a.significand(), normalLsbExponent(a), !b.signBit(), b.significand(),
                         normalLsbExponent(b));
    return addUnusual(a, b, true);
}

// The product of two normal significands has its leading bit at 127 or 126: at most one
// shift, then roundToExtended's common case.
inline Extended operator*(Extended a, Extended b) {
    using namespace internal;
    if (!isNormal(a) || !isNormal(b)) [[unlikely]]
        return multiplyUnusual(a, b);
    const bool negative = a.signBit() != b.signBit();
    const UInt128 product = multiplyWide(a.significand(), b.significand());
    std::uint64_t kept = highHalf(product);
    std::uint64_t dropped = lowHalf(product);
    int exponent = a.biasedExponent() + b.biasedExponent() - 2 * Extended::EXPONENT_BIAS + 1; // of bit 127
    if ((kept & Extended::INTEGER_BIT) == 0) {
        kept = (kept << 1) | (dropped >> 63);
        dropped <<= 1;
        --exponent;
    }
    if (exponent < EXTENDED_FORMAT.minExponent || exponent >= EXTENDED_FORMAT.maxExponent) [[unlikely]]
        return roundToExtended(negative, product, normalLsbExponent(a) + normalLsbExponent(b));
    return roundNormalToExtended(negative, kept, dropped, false, exponent);
}

inline Extended operator/(Extended a, Extended b) {
    using namespace internal;
    if (isNormal(a) && isNormal(b)) [[likely]]
        return divideFinite(a.signBit() != b.signBit(), a.significand(), normalLsbExponent(a), b.significand(),
                            normalLsbExponent(b));
    return divideUnusual(a, b);
}

// Two operands that are normal or zero compare by sign, then by the exponent and
// significand fields, which order normal magnitudes.
inline Ordering compare(Extended a, Extended b) {
    using namespace internal;
    if (!isNormalOrZero(a) || !isNormalOrZero(b)) [[unlikely]]
        return compareUnusual(a, b);
    auto sign = [](Extended e) { return e.isZero() ? 0 : (e.signBit() ? -1 : 1); };
    const int p = sign(a), q = sign(b);
    if (p != q)
        return p < q ? Ordering::Less : Ordering::Greater;
    if (p == 0 || (a.biasedExponent() == b.biasedExponent() && a.significand() == b.significand()))
        return Ordering::Equal;
    const bool aLarger = a.biasedExponent() != b.biasedExponent() ? a.biasedExponent() > b.biasedExponent()
                                                                  : a.significand() > b.significand();
    return (aLarger == (p > 0)) ? Ordering::Greater : Ordering::Less;
}

} // namespace penman::soft
