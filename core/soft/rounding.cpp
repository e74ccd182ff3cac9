// The one rounding of an exact result to the Extended or the Single format.
#include "soft_internal.h"

namespace penman::soft::internal {

// Brings an exact significand to a target format with one rounding shift. roundToFormat chooses
// the weight of the result's last bit and shifts; roundToExtendedGeneral then signals overflow or
// packs the fields. Overflow is judged after rounding, so a carry counts.
Rounded roundToFormat(UInt128 significand, int lsbExponent, bool sticky, Format format) {
    if (significand == 0)
        return {false, 0, format.minExponent};
    const int leadingExponent = lsbExponent + (127 - leadingZeros(significand));
    // Clamping raises the last bit's weight for tiny values, so gradual underflow happens within
    // the same single rounding.
    const int resultExponent = leadingExponent < format.minExponent ? format.minExponent : leadingExponent;
    int resultLsb = resultExponent - (format.precision - 1);
    UInt128 rounded = shiftRightRounded(significand, resultLsb - lsbExponent, sticky);
    // Only all ones rounding up reaches 2^precision, so the bit shifted out is zero.
    if (rounded >> format.precision) { // carried into a new leading bit
        rounded >>= 1;
        ++resultLsb;
    }
    // A subnormal that rounds up to 2^(precision - 1) becomes normal at minExponent.
    const bool normal = (rounded >> (format.precision - 1)) != 0;
    const int exponent = normal ? resultLsb + format.precision - 1 : format.minExponent;
    return {exponent > format.maxExponent, static_cast<std::uint64_t>(rounded), exponent};
}

Extended roundToExtendedGeneral(bool negative, UInt128 significand, int lsbExponent, bool sticky) {
    const Rounded r = roundToFormat(significand, lsbExponent, sticky, EXTENDED_FORMAT);
    if (r.overflow) {
        signalEvent(EVENT_OVERFLOW);
        return infinity(negative);
    }
    const bool normal = (r.significand & Extended::INTEGER_BIT) != 0;
    const int biased = normal ? r.exponent + Extended::EXPONENT_BIAS : 0;
    return Extended::fromParts(negative, static_cast<std::uint16_t>(biased), r.significand);
}

} // namespace penman::soft::internal
