// +, −, ×, / and the comparison of the software Extended.
#include "soft_internal.h"

#include <utility>

namespace penman::soft {

using namespace internal;

namespace {

// The exact sum of two finite non-zero operands, rounded once. The larger magnitude sits
// with 63 spare bits below its last one; the smaller is aligned to it, and what falls out
// of the window is kept as a set last bit, which lies far below any rounding position and
// so rounds as the exact value would. (The operands come as plain fields, not as Operand,
// so that they stay in registers.)
Extended addFinite(bool xNegative, std::uint64_t xSignificand, int xLsbExponent, bool yNegative,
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
        return zero(false); // an exact zero sum is +0 when rounding to nearest
    return roundToExtended(xNegative, difference, lsbExponent);
}

Extended add(Extended a, Extended b, bool negateB) {
    if (isNormal(a) && isNormal(b)) [[likely]]
        return addFinite(a.signBit(), a.significand(), normalLsbExponent(a), b.signBit() != negateB, b.significand(),
                         normalLsbExponent(b));
    if (const auto nan = nanResult(a, b))
        return *nan;
    Operand x = decode(a);
    Operand y = decode(b);
    y.negative = y.negative != negateB;
    if (x.kind == OperandKind::Infinite || y.kind == OperandKind::Infinite) {
        if (x.kind == OperandKind::Infinite && y.kind == OperandKind::Infinite && x.negative != y.negative)
            return invalidOperation(); // ∞ − ∞
        return infinity(x.kind == OperandKind::Infinite ? x.negative : y.negative);
    }
    if (x.kind == OperandKind::Zero && y.kind == OperandKind::Zero)
        return zero(x.negative && y.negative);
    // x + 0 is x exactly (in its canonical encoding).
    if (y.kind == OperandKind::Zero)
        return roundToExtended(x.negative, x.significand, x.lsbExponent);
    if (x.kind == OperandKind::Zero)
        return roundToExtended(y.negative, y.significand, y.lsbExponent);
    return addFinite(x.negative, x.significand, x.lsbExponent, y.negative, y.significand, y.lsbExponent);
}

// The quotient of two finite non-zero operands, rounded once. Both significands have their
// top bit set, so the quotient of x·2^64 by y has 64 or 65 bits; one more bit is taken when
// it has 64, and the remainder is the sticky part.
Extended divideFinite(bool negative, std::uint64_t xSignificand, int xLsbExponent, std::uint64_t ySignificand,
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

// The comparison of two operands that are normal or zero: by sign, then by the exponent
// and significand fields, which order normal magnitudes.
Ordering compareNormalOrZero(Extended a, Extended b) {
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

} // namespace

Extended operator+(Extended a, Extended b) { return add(a, b, false); }
Extended operator-(Extended a, Extended b) { return add(a, b, true); }

Extended operator*(Extended a, Extended b) {
    if (isNormal(a) && isNormal(b)) [[likely]]
        return roundToExtended(a.signBit() != b.signBit(), multiplyWide(a.significand(), b.significand()),
                               normalLsbExponent(a) + normalLsbExponent(b));
    if (const auto nan = nanResult(a, b))
        return *nan;
    const Operand x = decode(a), y = decode(b);
    const bool negative = x.negative != y.negative;
    const bool zeroOperand = x.kind == OperandKind::Zero || y.kind == OperandKind::Zero;
    if (x.kind == OperandKind::Infinite || y.kind == OperandKind::Infinite) {
        if (zeroOperand)
            return invalidOperation(); // 0 × ∞
        return infinity(negative);
    }
    if (zeroOperand)
        return zero(negative);
    return roundToExtended(negative, multiplyWide(x.significand, y.significand), x.lsbExponent + y.lsbExponent);
}

Extended operator/(Extended a, Extended b) {
    if (isNormal(a) && isNormal(b)) [[likely]]
        return divideFinite(a.signBit() != b.signBit(), a.significand(), normalLsbExponent(a), b.significand(),
                            normalLsbExponent(b));
    if (const auto nan = nanResult(a, b, OperationKind::Division))
        return *nan;
    const Operand x = decode(a), y = decode(b);
    const bool negative = x.negative != y.negative;
    if (x.kind == OperandKind::Infinite) {
        if (y.kind == OperandKind::Infinite)
            return invalidOperation(OperationKind::Division); // ∞ / ∞
        return infinity(negative);
    }
    if (y.kind == OperandKind::Infinite)
        return zero(negative);
    if (y.kind == OperandKind::Zero) {
        if (x.kind == OperandKind::Zero)
            return invalidOperation(OperationKind::Division); // 0 / 0
        signalEvent(EVENT_ZERO_DIVIDE, OperationKind::Division);
        return infinity(negative);
    }
    if (x.kind == OperandKind::Zero)
        return zero(negative);
    return divideFinite(negative, x.significand, x.lsbExponent, y.significand, y.lsbExponent);
}

Ordering compare(Extended a, Extended b) {
    if (isNormalOrZero(a) && isNormalOrZero(b)) [[likely]]
        return compareNormalOrZero(a, b);
    const Operand x = decode(a), y = decode(b);
    auto unordered = [](const Operand& o) { return o.isNaN() || o.kind == OperandKind::Unsupported; };
    if (unordered(x) || unordered(y)) {
        signalEvent(EVENT_INVALID);
        return Ordering::Less; // as the unit's flags read for an unordered pair
    }
    // Map each value onto a line: zeros in the middle, then magnitude by exponent and
    // significand, infinities at the ends.
    auto rank = [](const Operand& o) {
        struct Key {
            int sign; // -1, 0, +1
            int level;
            int exponent;
            std::uint64_t significand;
        };
        if (o.kind == OperandKind::Zero)
            return Key{0, 0, 0, 0};
        const int sign = o.negative ? -1 : 1;
        if (o.kind == OperandKind::Infinite)
            return Key{sign, 1, 0, 0};
        return Key{sign, 0, o.lsbExponent, o.significand};
    };
    const auto p = rank(x);
    const auto q = rank(y);
    if (p.sign != q.sign)
        return p.sign < q.sign ? Ordering::Less : Ordering::Greater;
    if (p.sign == 0)
        return Ordering::Equal;
    int magnitude = 0; // of |a| against |b|
    if (p.level != q.level)
        magnitude = p.level < q.level ? -1 : 1;
    else if (p.exponent != q.exponent)
        magnitude = p.exponent < q.exponent ? -1 : 1;
    else if (p.significand != q.significand)
        magnitude = p.significand < q.significand ? -1 : 1;
    if (magnitude == 0)
        return Ordering::Equal;
    return (magnitude * p.sign) < 0 ? Ordering::Less : Ordering::Greater;
}

} // namespace penman::soft
