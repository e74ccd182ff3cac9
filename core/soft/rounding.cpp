#include "soft_internal.h"

#include <bit>

namespace penman::soft::internal {

namespace {

int bitLength(UInt128 value) {
    const auto high = static_cast<std::uint64_t>(value >> 64);
    if (high != 0)
        return 128 - std::countl_zero(high);
    return 64 - std::countl_zero(static_cast<std::uint64_t>(value));
}

// value / 2^shift rounded to nearest, ties to even; sticky stands for a non-zero amount
// below the last bit of value. A non-positive shift scales up exactly.
UInt128 shiftRightRounded(UInt128 value, int shift, bool sticky) {
    if (shift <= 0)
        return value << -shift;
    if (shift > 128) // value < 2^128 is below half of 2^shift
        return 0;
    const UInt128 kept = shift == 128 ? 0 : value >> shift;
    const UInt128 dropped = shift == 128 ? value : value & ((UInt128{1} << shift) - 1);
    const UInt128 half = UInt128{1} << (shift - 1);
    const bool above = dropped > half || (dropped == half && sticky);
    const bool tie = dropped == half && !sticky;
    return kept + ((above || (tie && (kept & 1))) ? 1 : 0);
}

} // namespace

Operand decode(Extended a) {
    const int biased = a.biasedExponent();
    const std::uint64_t significand = a.significand();
    const bool integerBit = (significand & Extended::INTEGER_BIT) != 0;
    if (biased == Extended::MAX_BIASED_EXPONENT) {
        if (!integerBit)
            return {OperandKind::Unsupported, a.signBit(), significand, 0};
        if ((significand << 1) == 0)
            return {OperandKind::Infinite, a.signBit(), significand, 0};
        const bool quiet = (significand & Extended::QUIET_BIT) != 0;
        return {quiet ? OperandKind::QuietNaN : OperandKind::SignallingNaN, a.signBit(), significand, 0};
    }
    if (biased != 0 && !integerBit)
        return {OperandKind::Unsupported, a.signBit(), significand, 0};
    if (significand == 0)
        return {OperandKind::Zero, a.signBit(), 0, 0};
    // Denormals (and pseudo-denormals) carry the exponent of the smallest normals.
    const int exponent = biased == 0 ? 1 - Extended::EXPONENT_BIAS : biased - Extended::EXPONENT_BIAS;
    const int shift = std::countl_zero(significand);
    return {OperandKind::Finite, a.signBit(), significand << shift, exponent - 63 - shift};
}

Rounded roundToFormat(UInt128 significand, int lsbExponent, bool sticky, Format format) {
    if (significand == 0)
        return {false, 0, format.minExponent};
    const int leadingExponent = lsbExponent + bitLength(significand) - 1;
    const int resultExponent = leadingExponent < format.minExponent ? format.minExponent : leadingExponent;
    int resultLsb = resultExponent - (format.precision - 1);
    UInt128 rounded = shiftRightRounded(significand, resultLsb - lsbExponent, sticky);
    if (rounded >> format.precision) { // carried into a new leading bit
        rounded >>= 1;
        ++resultLsb;
    }
    const bool normal = (rounded >> (format.precision - 1)) != 0;
    const int exponent = normal ? resultLsb + format.precision - 1 : format.minExponent;
    return {exponent > format.maxExponent, static_cast<std::uint64_t>(rounded), exponent};
}

Extended roundToExtended(bool negative, UInt128 significand, int lsbExponent, bool sticky) {
    const Rounded r = roundToFormat(significand, lsbExponent, sticky, EXTENDED_FORMAT);
    if (r.overflow)
        signalFault(EVENT_OVERFLOW);
    const bool normal = (r.significand & Extended::INTEGER_BIT) != 0;
    const int biased = normal ? r.exponent + Extended::EXPONENT_BIAS : 0;
    return Extended::fromParts(negative, static_cast<std::uint16_t>(biased), r.significand);
}

bool takeNaN(Extended a, Extended b, OperationKind kind, Extended& result) {
    const Operand x = decode(a);
    const Operand y = decode(b);
    auto invalid = [](const Operand& o) {
        return o.kind == OperandKind::SignallingNaN || o.kind == OperandKind::Unsupported;
    };
    if (invalid(x) || invalid(y))
        signalFault(EVENT_INVALID, kind);
    const bool xNaN = x.kind == OperandKind::QuietNaN;
    const bool yNaN = y.kind == OperandKind::QuietNaN;
    if (!xNaN && !yNaN)
        return false;
    if (xNaN && yNaN)
        result = b.significand() > a.significand() ? b : a;
    else
        result = xNaN ? a : b;
    return true;
}

bool takeNaN(Extended a, OperationKind kind, Extended& result) { return takeNaN(a, Extended(), kind, result); }

void signalFault(unsigned events, OperationKind kind) {
    if (events & EVENT_INVALID) {
        if (kind == OperationKind::SmallIntegerConversion)
            throw ArithmeticFault{FAULT_OVERFLOW};
        if (kind == OperationKind::Division)
            throw ArithmeticFault{FAULT_DIVISION_BY_ZERO};
        throw ArithmeticFault{FAULT_ILLEGAL_FUNCTION_CALL};
    }
    if (events & EVENT_ZERO_DIVIDE)
        throw ArithmeticFault{FAULT_DIVISION_BY_ZERO};
    throw ArithmeticFault{FAULT_OVERFLOW};
}

} // namespace penman::soft::internal
