// The three elementary operations of power's logarithm and exponential steps:
// y·log2(x), y·log2(1 + u) and 2^a − 1. Each tries its fast path first (elementary_fast.cpp);
// where that declines, the reference evaluates the series of elementary_series.h in Wide and
// rounds once. Both give the same result: see the error bounds beside each operation.
#include "elementary_series.h"

namespace penman::soft {

using namespace internal;

namespace {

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

} // namespace

Extended internal::referenceLog2Product(Extended y, Extended x) {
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

Extended internal::referenceLog2OnePlusProduct(Extended y, Extended u) {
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

Extended internal::referenceExp2MinusOne(Extended a) {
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

Extended log2Product(Extended y, Extended x) {
    if (const auto fast = fastLog2Product(y, x))
        return *fast;
    return referenceLog2Product(y, x);
}

Extended log2OnePlusProduct(Extended y, Extended u) {
    if (const auto fast = fastLog2OnePlusProduct(y, u))
        return *fast;
    return referenceLog2OnePlusProduct(y, u);
}

Extended exp2MinusOne(Extended a) {
    if (const auto fast = fastExp2MinusOne(a))
        return *fast;
    return referenceExp2MinusOne(a);
}

} // namespace penman::soft
