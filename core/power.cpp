#include "power.h"

#include <bit>
#include <cstdint>

namespace penman {

namespace {

// ln 2 and log2 e, each the Extended nearest to the true value.
const Extended LN2 = Extended::fromParts(false, 16383 - 1, 0xB17217F7D1CF79AC);
const Extended LOG2E = Extended::fromParts(false, 16383, 0xB8AA3B295C17F0BC);
// √2 one unit in the last place above the Extended nearest to it (…6484): this larger
// factor is the one the results are defined with.
const Extended SQRT2_FACTOR = Extended::fromParts(false, 16383, 0xB504F333F9DE6485);
// The indefinite value: quiet NaN, sign set, only the leading fraction bit set.
const Extended INDEFINITE = Extended::fromParts(true, 0x7FFF, 0xC000000000000000);

constexpr Single HALF = Single::fromBits(0x3F000000);
const Extended ZERO = Extended::fromInteger(0);
const Extended ONE = Extended::fromInteger(1);
constexpr std::int32_t EXP_STEP_LIMIT = 65536;

[[noreturn]] void illegalFunctionCall() { raiseFault(FAULT_ILLEGAL_FUNCTION_CALL); }

bool isWhole(Extended y) { return roundToInteger(y) == y; }

// Left-to-right binary powering for 1 ≤ |y| < 65536: one rounding per multiplication.
Extended binaryPowering(Extended x, std::int64_t exponent) {
    const bool reciprocal = exponent < 0;
    const std::int64_t magnitude = reciprocal ? -exponent : exponent;
    int bit = static_cast<int>(std::bit_width(static_cast<std::uint64_t>(magnitude))) - 1; // the leading 1
    Extended r = x;
    for (--bit; bit >= 0; --bit) {
        r = r * r;
        if ((magnitude >> bit) & 1)
            r = r * x;
    }
    return reciprocal ? ONE / r : r;
}

Extended generalRule(Extended x, Extended y) { return extExp(y * extLn(x)); }

// The integer part of a non-negative a, exact: the nearest integer, one less when that
// lies above a.
Extended truncateNonNegative(Extended a) {
    Extended n = roundToInteger(a);
    if (n > a)
        n = n - ONE;
    return n;
}

} // namespace

Extended extLn(Extended x) {
    if (x.isZero() || x.signBit() || x.isSubnormal() || !x.isFinite())
        illegalFunctionCall();
    // 1 ≤ x < 1 + 2^-15: binary exponent 0 and the top 16 significand bits 1000 0000 0000 0000.
    const bool justAboveOne = x.biasedExponent() == 16383 && (x.significand() >> 48) == 0x8000;
    if (justAboveOne)
        return log2OnePlusProduct(LN2, x - ONE);
    return log2Product(LN2, x);
}

Extended extExp(Extended z) {
    if (z.isZero() || z.isSubnormal())
        return ONE;
    if (!z.isFinite())
        illegalFunctionCall();
    const Extended t = z * LOG2E;
    const Extended a = abs(t);
    Extended P;
    if (a <= HALF) {
        P = exp2MinusOne(a) + ONE;
    } else {
        const Extended twoA = a + a; // exact
        const std::int32_t n = toInt32(truncateNonNegative(twoA));
        if (n >= EXP_STEP_LIMIT)
            illegalFunctionCall();
        const Extended f = a - Extended::fromInteger(n) * HALF; // exact, 0 ≤ f < 0.5
        P = exp2MinusOne(f) + ONE;
        if (n % 2 == 1)
            P = P * SQRT2_FACTOR;
        P = scaleByPowerOfTwo(P, n / 2);
    }
    if (z < ZERO)
        P = ONE / P;
    return P;
}

Extended power(Extended x, Extended y, Location site) {
    if (x < ZERO && !isWhole(y))
        raiseFault(FAULT_ILLEGAL_FUNCTION_CALL, site);
    if (y == ZERO)
        return ONE;
    if (x == ZERO)
        return y > ZERO ? x : INDEFINITE;
    if (isWhole(y)) {
        const int k = y.binaryExponent();
        if (k < 16)
            return binaryPowering(x, toInt64(y));
        if (k < 64) {
            const std::int64_t wholeY = toInt64(y); // no fit: fault 5
            if (x > ZERO)
                return generalRule(x, y);
            const Extended r = generalRule(abs(x), y);
            return (wholeY % 2 != 0) ? -r : r;
        }
    }
    return generalRule(x, y);
}

} // namespace penman
