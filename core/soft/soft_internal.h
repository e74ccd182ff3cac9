// The pieces that the operations of the software Extended share: the decoded operand,
// the single rounding of an exact result to a binary format, NaN handling and the
// classification of events into faults.
#pragma once

#include "normal_operations.h"

#include <bit>
#include <cstdint>
#include <optional>

namespace penman::soft::internal {

// What an operand is. A finite non-zero value is significand · 2^lsbExponent with the
// significand's top bit set (denormals are normalised on the way in).
enum class OperandKind { Zero, Finite, Infinite, QuietNaN, SignallingNaN, Unsupported };

struct Operand {
    OperandKind kind;
    bool negative;
    std::uint64_t significand;
    int lsbExponent;

    bool isNaN() const { return kind == OperandKind::QuietNaN || kind == OperandKind::SignallingNaN; }
};

// Neither a NaN nor an encoding the x87 unit does not support.
constexpr bool isOrdered(Extended a) {
    return a.biasedExponent() != Extended::MAX_BIASED_EXPONENT
               ? (a.biasedExponent() == 0 || (a.significand() & Extended::INTEGER_BIT) != 0)
               : a.significand() == Extended::INTEGER_BIT; // an infinity
}

Operand decodeUnusual(Extended a);
inline Operand decode(Extended a) {
    if (isNormal(a)) [[likely]]
        return {OperandKind::Finite, a.signBit(), a.significand(), normalLsbExponent(a)};
    return decodeUnusual(a);
}

// The events of the x87 status word that are faults; the kind of operation that decides the
// code of an invalid one is penman::OperationKind.
enum Event : unsigned { EVENT_INVALID = 0x1, EVENT_ZERO_DIVIDE = 0x4, EVENT_OVERFLOW = 0x8 };

// Records the events of one operation. While each operation is checked it throws their
// ArithmeticFault instead, with the code classifyEvents gives. The caller goes on with the
// masked result.
void signalEvent(unsigned events, OperationKind kind = OperationKind::Arithmetic);

// value / 2^shift rounded to nearest, ties to even, of an unsigned 64- or 128-bit value;
// sticky stands for a non-zero amount below the last bit of value. A non-positive shift
// scales up exactly.
template <class Unsigned> constexpr Unsigned shiftRightRounded(Unsigned value, int shift, bool sticky = false) {
    constexpr int BITS = 8 * sizeof(Unsigned);
    if (shift <= 0)
        return value << -shift;
    if (shift > BITS) // value < 2^BITS is below half of 2^shift
        return 0;
    const Unsigned kept = shift == BITS ? Unsigned{0} : value >> shift;
    const Unsigned dropped = shift == BITS ? value : value & ((Unsigned{1} << shift) - 1);
    const Unsigned half = Unsigned{1} << (shift - 1);
    const bool above = dropped > half || (dropped == half && sticky);
    const bool tie = dropped == half && !sticky;
    return kept + ((above || (tie && (kept & 1) != 0)) ? 1 : 0);
}

// An exact value significand · 2^lsbExponent (plus a non-zero amount below its last bit
// when sticky is set) rounded once to nearest, ties to even, into a format, with gradual
// underflow. A normal result has its leading bit at precision − 1 and the unbiased
// exponent of that bit; a subnormal one has the exponent minExponent and no leading bit.
struct Rounded {
    bool overflow;
    std::uint64_t significand;
    int exponent;
};
Rounded roundToFormat(UInt128 significand, int lsbExponent, bool sticky, Format format);

// The indefinite value: quiet NaN, sign set, only the leading fraction bit set.
inline constexpr Extended INDEFINITE = Extended::fromParts(true, Extended::MAX_BIASED_EXPONENT, 0xC000000000000000u);

// The result of an invalid operation: the event, and the indefinite value.
inline Extended invalidOperation(OperationKind kind = OperationKind::Arithmetic) {
    signalEvent(EVENT_INVALID, kind);
    return INDEFINITE;
}

// The result of an operation with NaN or unsupported operands; nothing when no operand is
// a NaN or unsupported. A signalling NaN or an unsupported encoding signals an invalid
// operation. The result is the indefinite value for an unsupported encoding, else the NaN
// operand made quiet: of a quiet and a signalling one the quiet one, of two alike the one
// with the larger significand.
std::optional<Extended> unorderedResult(Extended a, Extended b, OperationKind kind);
inline std::optional<Extended> nanResult(Extended a, Extended b, OperationKind kind = OperationKind::Arithmetic) {
    if (isOrdered(a) && isOrdered(b)) [[likely]]
        return std::nullopt;
    return unorderedResult(a, b, kind);
}
inline std::optional<Extended> nanResult(Extended a) { return nanResult(a, Extended()); }

// The elementary operations, two ways. The reference evaluates the series of
// elementary_series.h for every operand; the fast path (table, short polynomial) gives
// nothing where it declines: an operand or result outside the normal range, or a result
// too close to a rounding boundary to be sure of its rounding. Where it gives a result, it
// is the reference's.
Extended referenceLog2Product(Extended y, Extended x);
Extended referenceLog2OnePlusProduct(Extended y, Extended u);
Extended referenceExp2MinusOne(Extended a);
std::optional<Extended> fastLog2Product(Extended y, Extended x);
std::optional<Extended> fastLog2OnePlusProduct(Extended y, Extended u);
std::optional<Extended> fastExp2MinusOne(Extended a);

inline Extended zero(bool negative) { return Extended::fromParts(negative, 0, 0); }
inline Extended infinity(bool negative) {
    return Extended::fromParts(negative, Extended::MAX_BIASED_EXPONENT, Extended::INTEGER_BIT);
}

} // namespace penman::soft::internal
