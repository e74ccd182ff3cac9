// Rounding to an integer, the integer conversions, scaling by a power of two and the
// store to a Single.
#include "soft_internal.h"

#include <algorithm>

namespace penman::soft {

using namespace internal;

namespace {

// |x| rounded to the nearest integer, ties to even, of a finite non-zero operand, as
// magnitude · 2^lsbExponent: lsbExponent is 0 unless |x| ≥ 2^64, which is whole already.
struct WholeMagnitude {
    std::uint64_t magnitude;
    int lsbExponent;
};

WholeMagnitude roundedMagnitude(const Operand& x) {
    if (x.lsbExponent >= 0)
        return {x.significand, x.lsbExponent};
    if (x.lsbExponent < -64) // |x| < 2^-1
        return {0, 0};
    return {shiftRightRounded(x.significand, -x.lsbExponent), 0};
}

// The conversion to a signed integer of the given width: NaNs, infinities and values whose
// rounded magnitude does not fit are invalid operations.
std::int64_t toSignedInteger(Extended a, int bits, OperationKind kind) {
    const Operand x = decode(a);
    if (x.kind == OperandKind::Zero)
        return 0;
    const std::uint64_t limit = std::uint64_t{1} << (bits - 1); // −limit fits, +limit does not
    if (x.kind == OperandKind::Finite) {
        const WholeMagnitude rounded = roundedMagnitude(x);
        const bool fits =
            rounded.lsbExponent == 0 && (rounded.magnitude < limit || (rounded.magnitude == limit && x.negative));
        if (fits)
            return x.negative ? static_cast<std::int64_t>(0 - rounded.magnitude)
                              : static_cast<std::int64_t>(rounded.magnitude);
    }
    // The masked result of an invalid conversion is the integer indefinite, −limit.
    signalEvent(EVENT_INVALID, kind);
    return static_cast<std::int64_t>(0 - limit);
}

// An operation on one operand that gives back NaNs (made quiet), zeros and infinities as
// they are, and `finite` of a finite non-zero operand.
template <class Finite> Extended withFiniteOperand(Extended a, Finite&& finite) {
    if (const auto nan = nanResult(a))
        return *nan;
    const Operand x = decode(a);
    return x.kind == OperandKind::Finite ? finite(x) : a;
}

} // namespace

Extended roundToInteger(Extended a) {
    return withFiniteOperand(a, [](const Operand& x) {
        const WholeMagnitude rounded = roundedMagnitude(x);
        return roundToExtended(x.negative, rounded.magnitude, rounded.lsbExponent);
    });
}

std::int64_t toInt64(Extended a) { return toSignedInteger(a, 64, OperationKind::Arithmetic); }

std::int32_t toInt32(Extended a) {
    return static_cast<std::int32_t>(toSignedInteger(a, 32, OperationKind::SmallIntegerConversion));
}

Extended scaleByPowerOfTwo(Extended a, int m) {
    return withFiniteOperand(a, [m](const Operand& x) {
        // Beyond ±2^17 every finite value overflows or underflows to zero alike.
        constexpr int SCALE_LIMIT = 1 << 17;
        return roundToExtended(x.negative, x.significand, x.lsbExponent + std::clamp(m, -SCALE_LIMIT, SCALE_LIMIT));
    });
}

namespace {

// The store itself: the nearest Single, or the infinity of its sign on overflow.
std::uint32_t singleBits(Extended a) {
    constexpr std::uint32_t INFINITE_BITS = 0x7F800000u;
    if (const auto nan = nanResult(a)) // a NaN keeps its leading bits
        return (nan->signBit() ? 0x80000000u : 0u) | INFINITE_BITS |
               static_cast<std::uint32_t>((nan->significand() >> 40) & 0x7FFFFF);
    const std::uint32_t sign = a.signBit() ? 0x80000000u : 0u;
    // A normal Single from a normal operand below the largest binade: the top 24 bits of the
    // significand, rounded by the 40 below them.
    const int exponent = a.biasedExponent() - Extended::EXPONENT_BIAS;
    if (isNormal(a) && exponent >= SINGLE_FORMAT.minExponent && exponent < SINGLE_FORMAT.maxExponent) {
        const std::uint64_t kept = shiftRightRounded(a.significand(), 40);
        const int biased = exponent + 127 + static_cast<int>(kept >> 24); // a carry into a new leading bit
        return sign | (static_cast<std::uint32_t>(biased) << 23) | (static_cast<std::uint32_t>(kept) & 0x7FFFFF);
    }
    const Operand x = decode(a);
    if (x.kind == OperandKind::Infinite)
        return sign | INFINITE_BITS;
    if (x.kind == OperandKind::Zero)
        return sign;
    const Rounded r = roundToFormat(x.significand, x.lsbExponent, false, SINGLE_FORMAT);
    if (r.overflow) {
        signalEvent(EVENT_OVERFLOW);
        return sign | INFINITE_BITS;
    }
    const bool normal = (r.significand >> 23) != 0;
    const std::uint32_t fraction = static_cast<std::uint32_t>(r.significand) & 0x7FFFFF;
    const std::uint32_t biased = normal ? static_cast<std::uint32_t>(r.exponent + 127) : 0;
    return sign | (biased << 23) | fraction;
}

} // namespace

Single storeSingle(Extended a) {
    const std::uint32_t bits = singleBits(a);
    if ((bits & 0x7FFFFFFF) == 0x7F800000) // infinite: an overflow or an infinite value
        raiseFault(FAULT_OVERFLOW);
    return Single::fromBits(bits);
}

} // namespace penman::soft
