// Decoding an operand, and the NaN rules of the x87 unit.
#include "soft_internal.h"

#include <bit>

namespace penman::soft::internal {

// Sorts operands that the inline decode does not take as normal into kinds, and picks the result
// when one is a NaN or unsupported. decodeUnusual tests the top exponent first, then the integer
// bit, and normalises what remains. unorderedResult decodes both operands, signals at most one
// invalid event and returns nothing for an ordered pair.
Operand decodeUnusual(Extended a) {
    const int biased = a.biasedExponent();
    const std::uint64_t significand = a.significand();
    const bool integerBit = (significand & Extended::INTEGER_BIT) != 0;
    if (biased == Extended::MAX_BIASED_EXPONENT) {
        if (!integerBit)
            return {OperandKind::Unsupported, a.signBit(), significand, 0};
        // The shift drops the integer bit, so only a zero fraction counts as infinity.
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
    // The smallest denormal, significand 1, gives shift 63 and lsbExponent -16382 - 63 - 63 =
    // -16508, so its value stays 2^-16445.
    return {OperandKind::Finite, a.signBit(), significand << shift, exponent - 63 - shift};
}

std::optional<Extended> unorderedResult(Extended a, Extended b, OperationKind kind) {
    const Operand x = decode(a);
    const Operand y = decode(b);
    const bool unsupported = x.kind == OperandKind::Unsupported || y.kind == OperandKind::Unsupported;
    if (!unsupported && !x.isNaN() && !y.isNaN())
        return std::nullopt;
    if (unsupported || x.kind == OperandKind::SignallingNaN || y.kind == OperandKind::SignallingNaN)
        signalEvent(EVENT_INVALID, kind);
    // Must come before the NaN choice, which takes b whenever a is no NaN, even an unsupported b.
    if (unsupported)
        return INDEFINITE;
    Extended nan = x.isNaN() ? a : b;
    if (x.isNaN() && y.isNaN()) {
        if (x.kind != y.kind)
            nan = x.kind == OperandKind::QuietNaN ? a : b;
        else
            nan = b.significand() > a.significand() ? b : a;
    }
    return Extended::fromParts(nan.signBit(), nan.biasedExponent(), nan.significand() | Extended::QUIET_BIT);
}

} // namespace penman::soft::internal
