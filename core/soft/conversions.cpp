// Rounding to an integer, the integer conversions, scaling by a power of two and the
// store to a Single.
#include "soft_internal.h"

namespace penman::soft {

using namespace internal;

namespace {

// A format whose last bit always has the weight 1: rounding into it rounds to an integer.
constexpr Format INTEGER_FORMAT{64, 63, 1 << 20};

struct IntegerMagnitude {
    bool beyond64Bits;
    std::uint64_t magnitude;
};

// |x| rounded to the nearest integer, ties to even, of a finite non-zero operand.
IntegerMagnitude roundedMagnitude(const Operand& x) {
    if (x.lsbExponent >= 0)
        return {x.lsbExponent > 0, x.significand};
    return {false, roundToFormat(x.significand, x.lsbExponent, false, INTEGER_FORMAT).significand};
}

// The conversion to a signed integer of the given width: NaNs, infinities and values whose
// rounded magnitude does not fit are invalid operations.
std::int64_t toSignedInteger(Extended a, int bits, OperationKind kind) {
    const Operand x = decode(a);
    if (x.kind == OperandKind::Zero)
        return 0;
    const std::uint64_t limit = std::uint64_t{1} << (bits - 1); // −limit fits, +limit does not
    // The masked result of an invalid conversion is the integer indefinite, −limit.
    const auto integerIndefinite = static_cast<std::int64_t>(0 - limit);
    if (x.kind != OperandKind::Finite) {
        signalEvent(EVENT_INVALID, kind);
        return integerIndefinite;
    }
    const IntegerMagnitude rounded = roundedMagnitude(x);
    if (rounded.beyond64Bits || rounded.magnitude > limit || (rounded.magnitude == limit && !x.negative)) {
        signalEvent(EVENT_INVALID, kind);
        return integerIndefinite;
    }
    return x.negative ? static_cast<std::int64_t>(0 - rounded.magnitude) : static_cast<std::int64_t>(rounded.magnitude);
}

} // namespace

Extended roundToInteger(Extended a) {
    Extended nan;
    if (takeNaN(a, OperationKind::Arithmetic, nan))
        return nan;
    const Operand x = decode(a);
    if (x.kind != OperandKind::Finite)
        return a;
    if (x.lsbExponent >= 0) // already whole
        return roundToExtended(x.negative, x.significand, x.lsbExponent);
    const Rounded r = roundToFormat(x.significand, x.lsbExponent, false, INTEGER_FORMAT);
    return r.significand == 0 ? zero(x.negative) : roundToExtended(x.negative, r.significand, 0);
}

std::int64_t toInt64(Extended a) { return toSignedInteger(a, 64, OperationKind::Arithmetic); }

std::int32_t toInt32(Extended a) {
    return static_cast<std::int32_t>(toSignedInteger(a, 32, OperationKind::SmallIntegerConversion));
}

Extended scaleByPowerOfTwo(Extended a, int m) {
    Extended nan;
    if (takeNaN(a, OperationKind::Arithmetic, nan))
        return nan;
    const Operand x = decode(a);
    if (x.kind != OperandKind::Finite)
        return a;
    // Beyond ±2^17 every finite value overflows or underflows to zero alike.
    constexpr int SCALE_LIMIT = 1 << 17;
    const int scale = m > SCALE_LIMIT ? SCALE_LIMIT : (m < -SCALE_LIMIT ? -SCALE_LIMIT : m);
    return roundToExtended(x.negative, x.significand, x.lsbExponent + scale);
}

namespace {

// The store itself: the nearest Single, or the infinity of its sign on overflow.
std::uint32_t singleBits(Extended a) {
    Extended nan;
    if (takeNaN(a, OperationKind::Arithmetic, nan)) // a NaN keeps its leading bits
        return (nan.signBit() ? 0x80000000u : 0u) | 0x7F800000u |
               static_cast<std::uint32_t>((nan.significand() >> 40) & 0x7FFFFF);
    const Operand x = decode(a);
    const std::uint32_t sign = x.negative ? 0x80000000u : 0u;
    constexpr std::uint32_t INFINITE_BITS = 0x7F800000u;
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
