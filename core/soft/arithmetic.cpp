// +, −, ×, / and the comparison of the software Extended, for the operands that
// normal_operations.h leaves: zeros, denormals, infinities, NaNs and unsupported encodings.
#include "soft_internal.h"

namespace penman::soft {

using namespace internal;

// Serves subtraction as well as addition: negateB turns a + b into a − b. The special cases are
// peeled off in order (NaN, infinity, zero), so addFinite gets only two finite, non-zero operands.
Extended internal::addUnusual(Extended a, Extended b, bool negateB) {
    if (const auto nan = nanResult(a, b))
        return *nan;
    Operand x = decode(a);
    Operand y = decode(b);
    // Flipped only after the NaN return above, so a NaN operand passes through with its sign
    // untouched by the subtraction.
    y.negative = y.negative != negateB;
    if (x.kind == OperandKind::Infinite || y.kind == OperandKind::Infinite) {
        if (x.kind == OperandKind::Infinite && y.kind == OperandKind::Infinite && x.negative != y.negative)
            return invalidOperation(); // ∞ − ∞
        return infinity(x.kind == OperandKind::Infinite ? x.negative : y.negative);
    }
    // With b's sign already flipped, the sum is −0 only when both terms are negative: (−0) − (+0)
    // gives −0, (+0) − (+0) gives +0.
    if (x.kind == OperandKind::Zero && y.kind == OperandKind::Zero)
        return zero(x.negative && y.negative);
    // x + 0 is x exactly (in its canonical encoding).
    if (y.kind == OperandKind::Zero)
        return roundToExtended(x.negative, x.significand, x.lsbExponent);
    if (x.kind == OperandKind::Zero)
        return roundToExtended(y.negative, y.significand, y.lsbExponent);
    return addFinite(x.negative, x.significand, x.lsbExponent, y.negative, y.significand, y.lsbExponent);
}

Extended internal::multiplyUnusual(Extended a, Extended b) {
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
    // An operand's value is significand · 2^lsbExponent, so significands multiply and exponents
    // add: 3·2^0 times 5·2^-1 is 15·2^-1. The wide product is rounded once, here.
    return roundToExtended(negative, multiplyWide(x.significand, y.significand), x.lsbExponent + y.lsbExponent);
}

Extended internal::divideUnusual(Extended a, Extended b) {
    // The Division kind matters for the fault code: classifyEvents maps an invalid division to 11,
    // other arithmetic to 5.
    if (const auto nan = nanResult(a, b, OperationKind::Division))
        return *nan;
    const Operand x = decode(a), y = decode(b);
    const bool negative = x.negative != y.negative;
    // Tested before the zero divisor, so ∞ / 0 returns a signed infinity without a zero-divide
    // event.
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
        // Only a finite, non-zero dividend gets here. The event is recorded and the signed
        // infinity still returned: −1 / +0 gives −∞.
        signalEvent(EVENT_ZERO_DIVIDE, OperationKind::Division);
        return infinity(negative);
    }
    if (x.kind == OperandKind::Zero)
        return zero(negative);
    return divideFinite(negative, x.significand, x.lsbExponent, y.significand, y.lsbExponent);
}

Ordering internal::compareUnusual(Extended a, Extended b) {
    const Operand x = decode(a), y = decode(b);
    auto unordered = [](const Operand& o) { return o.isNaN() || o.kind == OperandKind::Unsupported; };
    if (unordered(x) || unordered(y)) {
        signalEvent(EVENT_INVALID);
        return Ordering::Less; // as the unit's flags read for an unordered pair
    }
    // Map each value onto a line: zeros in the middle, then magnitude by exponent and
    // significand, infinities at the ends.
    auto rank = [](const Operand& o) {
        // Fields are compared in order, sign first. Putting exponent before significand is valid
        // only if decode leaves the leading bit of each significand in the same position;
        // otherwise 1·2^1 would rank above 3·2^0.
        struct Key {
            int sign; // -1, 0, +1
            int level;
            int exponent;
            std::uint64_t significand;
        };
        // The sign of a zero is dropped, so −0 and +0 compare equal.
        if (o.kind == OperandKind::Zero)
            return Key{0, 0, 0, 0};
        const int sign = o.negative ? -1 : 1;
        // Level 1 outranks every finite magnitude whatever its exponent, and two infinities of one
        // sign tie.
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
    // Among negatives the larger magnitude is the smaller value: for −3 against −2, magnitude is 1
    // and sign −1, so the product −1 gives Less.
    return (magnitude * p.sign) < 0 ? Ordering::Less : Ordering::Greater;
}

} // namespace penman::soft
