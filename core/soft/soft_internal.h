// The pieces that the operations of the software Extended share: the decoded operand,
// the single rounding of an exact result to a binary format, NaN handling and the
// classification of events into faults.
#pragma once

#include "software_extended.h"
#include "uint128.h"

#include <bit>
#include <cstdint>
#include <optional>

namespace penman::soft::internal {

constexpr int leadingZeros(UInt128 value) {
    const auto high = static_cast<std::uint64_t>(value >> 64);
    return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(value));
}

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

// A normal encoding: biased exponent 1 to 0x7FFE with the integer bit set. Nearly every
// operand is one, and it decodes without a branch on its kind.
constexpr bool isNormal(Extended a) {
    return static_cast<unsigned>(a.biasedExponent() - 1) < 0x7FFEu && (a.significand() & Extended::INTEGER_BIT) != 0;
}
// Neither a NaN nor an encoding the x87 unit does not support.
constexpr bool isOrdered(Extended a) {
    return a.biasedExponent() != Extended::MAX_BIASED_EXPONENT
        ? (a.biasedExponent() == 0 || (a.significand() & Extended::INTEGER_BIT) != 0)
        : a.significand() == Extended::INTEGER_BIT; // an infinity
}

// The exponent of the last significand bit of a normal encoding.
constexpr int normalLsbExponent(Extended a) { return a.biasedExponent() - Extended::EXPONENT_BIAS - 63; }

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

// A binary format: significand bits (with the leading bit), exponent range of normals.
struct Format {
    int precision;
    int minExponent;
    int maxExponent;
};
inline constexpr Format EXTENDED_FORMAT{64, -16382, 16383};
inline constexpr Format SINGLE_FORMAT{24, -126, 127};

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

// The same, into the Extended format, with the sign; overflow signals its event and
// gives the infinity of that sign. A zero significand gives the zero of that sign.
Extended roundToExtendedGeneral(bool negative, UInt128 significand, int lsbExponent, bool sticky);
inline Extended roundToExtended(bool negative, UInt128 significand, int lsbExponent, bool sticky = false) {
    // The common case first: a result in the normal range below the largest binade, where
    // neither gradual underflow nor overflow can occur, rounded from its top 64 bits.
    if (significand != 0) {
        const int shift = leadingZeros(significand);
        const int leadingExponent = lsbExponent + 127 - shift;
        if (leadingExponent >= EXTENDED_FORMAT.minExponent && leadingExponent < EXTENDED_FORMAT.maxExponent) [[likely]] {
            const UInt128 aligned = significand << shift;
            std::uint64_t kept = highHalf(aligned);
            const std::uint64_t dropped = lowHalf(aligned);
            constexpr std::uint64_t HALF = std::uint64_t{1} << 63;
            const bool up = dropped > HALF || (dropped == HALF && (sticky || (kept & 1) != 0));
            int exponent = leadingExponent;
            if (up && ++kept == 0) { // carried into a new leading bit
                kept = Extended::INTEGER_BIT;
                ++exponent;
            }
            return Extended::fromParts(negative, static_cast<std::uint16_t>(exponent + Extended::EXPONENT_BIAS), kept);
        }
    }
    return roundToExtendedGeneral(negative, significand, lsbExponent, sticky);
}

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
