// +, −, ×, / and the comparison of the software Extended.
#include "soft_internal.h"

namespace penman::soft {

using namespace internal;

namespace {

// The exact sum of two finite non-zero operands, rounded once. The larger magnitude sits
// with 63 spare bits below its last one; the smaller is aligned to it, and what falls out
// of the window is kept as a set last bit, which lies far below any rounding position and
// so rounds as the exact value would.
Extended addFinite(Operand x, Operand y) {
    const bool xLarger =
        x.lsbExponent > y.lsbExponent || (x.lsbExponent == y.lsbExponent && x.significand >= y.significand);
    const Operand& large = xLarger ? x : y;
    const Operand& small = xLarger ? y : x;
    const UInt128 largeBits = UInt128{large.significand} << 63;
    const int distance = large.lsbExponent - small.lsbExponent;
    const UInt128 smallBits = UInt128{small.significand} << 63;
    UInt128 aligned = distance >= 128 ? 0 : smallBits >> distance;
    const bool lost = distance >= 128 || (aligned << distance) != smallBits;
    if (lost)
        aligned |= 1;
    const int lsbExponent = large.lsbExponent - 63;
    if (large.negative == small.negative)
        return roundToExtended(large.negative, largeBits + aligned, lsbExponent);
    const UInt128 difference = largeBits - aligned;
    if (difference == 0)
        return zero(false); // an exact zero sum is +0 when rounding to nearest
    return roundToExtended(large.negative, difference, lsbExponent);
}

Extended add(Extended a, Extended b, bool negateB) {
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
    return addFinite(x, y);
}

} // namespace

Extended operator+(Extended a, Extended b) { return add(a, b, false); }
Extended operator-(Extended a, Extended b) { return add(a, b, true); }

Extended operator*(Extended a, Extended b) {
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
    return roundToExtended(negative, UInt128{x.significand} * y.significand, x.lsbExponent + y.lsbExponent);
}

Extended operator/(Extended a, Extended b) {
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
    // Both significands have their top bit set, so the quotient of x·2^64 by y has 64 or
    // 65 bits; one more bit is taken when it has 64, and the remainder is the sticky part.
    const UInt128 numerator = UInt128{x.significand} << 64;
    UInt128 quotient = numerator / y.significand;
    UInt128 remainder = numerator % y.significand;
    int lsbExponent = x.lsbExponent - y.lsbExponent - 64;
    if ((quotient >> 64) == 0) {
        remainder <<= 1;
        quotient <<= 1;
        if (remainder >= y.significand) {
            remainder -= y.significand;
            quotient |= 1;
        }
        --lsbExponent;
    }
    return roundToExtended(negative, quotient, lsbExponent, remainder != 0);
}

Ordering compare(Extended a, Extended b) {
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
