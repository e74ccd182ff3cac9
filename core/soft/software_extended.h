// Extended in software: the 80-bit extended format (sign, 15-bit biased exponent, 64-bit
// significand with an explicit integer bit) kept as its two fields, every operation done in
// integer arithmetic and rounded once to nearest, ties to even, exactly as the x87 unit
// rounds under the arithmetic mode: x87 denormals and gradual underflow, signed zeros,
// infinities, the indefinite NaN for invalid operations, quiet NaNs passed on.
//
// An event (invalid, division by zero, overflow) is recorded and faults exactly as on the
// x87 implementation (see signalledFault below); underflow, denormal operands and inexact
// results pass silently. Encodings the x87 unit does not support (unnormals, pseudo-infinities and
// pseudo-NaNs) are invalid operands; pseudo-denormals count as denormals.
//
// This header declares the type in namespace penman::soft, so that it can sit beside the
// x87 type in one program; extended_soft.h makes it penman's own Extended.
#pragma once

#include "fault.h"
#include "single.h"

#include <bit>
#include <cstdint>
#include <optional>

namespace penman::soft {

class Extended {
public:
    constexpr Extended() = default;
    // A Single enters exactly: every binary32 value is an Extended value.
    constexpr Extended(Single value) : Extended(fromBinary(value.bits(), 23, 8)) {}

    // A double constant enters exactly.
    static constexpr Extended fromDouble(double value) { return fromDoubleBits(std::bit_cast<std::uint64_t>(value)); }
    static constexpr Extended fromDoubleBits(std::uint64_t bits) { return fromBinary(bits, 52, 11); }
    // Every integer below 2^63 in magnitude (and -2^63) enters exactly.
    static constexpr Extended fromInteger(std::int64_t value) {
        if (value == 0)
            return Extended();
        const bool negative = value < 0;
        std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        const int leadingZeros = std::countl_zero(magnitude);
        return fromParts(negative, static_cast<std::uint16_t>(EXPONENT_BIAS + 63 - leadingZeros),
                         magnitude << leadingZeros);
    }
    // The value with these fields of the 80-bit format: sign, 15-bit biased exponent and
    // the 64-bit significand with its explicit integer bit.
    static constexpr Extended fromParts(bool negative, std::uint16_t biasedExponent, std::uint64_t significand) {
        Extended result;
        result.signAndExponent_ = static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (biasedExponent & 0x7FFF));
        result.significand_ = significand;
        return result;
    }

    constexpr std::uint64_t significand() const { return significand_; }
    constexpr std::uint16_t signAndExponent() const { return signAndExponent_; }
    constexpr std::uint16_t biasedExponent() const { return signAndExponent_ & 0x7FFF; }
    constexpr bool signBit() const { return (signAndExponent_ & 0x8000) != 0; }

    constexpr bool isZero() const { return biasedExponent() == 0 && significand() == 0; }
    constexpr bool isSubnormal() const { return biasedExponent() == 0 && significand() != 0; }
    constexpr bool isInfinite() const { return biasedExponent() == 0x7FFF && (significand() << 1) == 0; }
    constexpr bool isNaN() const { return biasedExponent() == 0x7FFF && (significand() << 1) != 0; }
    constexpr bool isFinite() const { return biasedExponent() != 0x7FFF; }

    // ⌊log2 |x|⌋ of a finite non-zero value (exact; subnormals included).
    constexpr int binaryExponent() const {
        const int exponent = biasedExponent() == 0 ? -16382 : biasedExponent() - EXPONENT_BIAS;
        return exponent - std::countl_zero(significand());
    }

    static constexpr int EXPONENT_BIAS = 16383;
    static constexpr std::uint16_t MAX_BIASED_EXPONENT = 0x7FFF;
    static constexpr std::uint64_t INTEGER_BIT = 0x8000000000000000u;
    static constexpr std::uint64_t QUIET_BIT = 0x4000000000000000u;

private:
    // An IEEE binary interchange value (binary32 or binary64) given by its bits.
    static constexpr Extended fromBinary(std::uint64_t bits, int fractionBits, int exponentBits) {
        const bool negative = (bits >> (fractionBits + exponentBits)) & 1;
        const int maxExponent = (1 << exponentBits) - 1;
        const int bias = maxExponent >> 1;
        const int exponent = static_cast<int>((bits >> fractionBits) & static_cast<std::uint64_t>(maxExponent));
        const std::uint64_t fraction = bits & ((std::uint64_t{1} << fractionBits) - 1);
        const std::uint64_t alignedFraction = fraction << (63 - fractionBits);
        if (exponent == maxExponent) // infinity, or a NaN that enters quiet
            return fromParts(negative, MAX_BIASED_EXPONENT,
                             INTEGER_BIT | alignedFraction | (fraction != 0 ? QUIET_BIT : 0));
        if (exponent != 0)
            return fromParts(negative, static_cast<std::uint16_t>(exponent - bias + EXPONENT_BIAS),
                             INTEGER_BIT | alignedFraction);
        if (fraction == 0)
            return fromParts(negative, 0, 0);
        // A subnormal binary value is a normal Extended one.
        const int shift = std::countl_zero(alignedFraction);
        return fromParts(negative, static_cast<std::uint16_t>(1 - bias - shift + EXPONENT_BIAS),
                         alignedFraction << shift);
    }

    std::uint64_t significand_ = 0;
    std::uint16_t signAndExponent_ = 0;
};

// +, -, *, /: one rounding each; events become ArithmeticFault (normal_operations.h).
inline Extended operator+(Extended a, Extended b);
inline Extended operator-(Extended a, Extended b);
inline Extended operator*(Extended a, Extended b);
inline Extended operator/(Extended a, Extended b);

// Negation and absolute value are exact and signal nothing.
constexpr Extended operator-(Extended a) {
    return Extended::fromParts(!a.signBit(), a.biasedExponent(), a.significand());
}
constexpr Extended abs(Extended a) { return Extended::fromParts(false, a.biasedExponent(), a.significand()); }

// The signalling compare: a NaN operand is fault 5, whichever relation is asked.
enum class Ordering { Less, Equal, Greater };
inline Ordering compare(Extended a, Extended b);

inline bool operator<(Extended a, Extended b) { return compare(a, b) == Ordering::Less; }
inline bool operator>(Extended a, Extended b) { return compare(a, b) == Ordering::Greater; }
inline bool operator<=(Extended a, Extended b) { return compare(a, b) != Ordering::Greater; }
inline bool operator>=(Extended a, Extended b) { return compare(a, b) != Ordering::Less; }
inline bool operator==(Extended a, Extended b) { return compare(a, b) == Ordering::Equal; }

// The nearest integer, ties to even; exact.
Extended roundToInteger(Extended a);
// Conversion to a signed 64-bit integer, rounded to nearest; no fit is fault 5.
std::int64_t toInt64(Extended a);
// Conversion to a signed 32-bit integer, rounded to nearest; no fit is fault 6.
std::int32_t toInt32(Extended a);
// a · 2^m, rounded only when the result is below the normal range; overflow is fault 6.
Extended scaleByPowerOfTwo(Extended a, int m);

// The three elementary operations, each with a single rounding to nearest. Error bound:
// half a unit in the last place (the correctly rounded result), except where the exact
// value lies within about 2^-120 (relative) of the midpoint between two Extended values,
// where the result may be the other neighbour: one unit at most. Why it holds: a fast path
// (elementary_fast.cpp) approximates the exact value to within 2^-100 and rounds only when
// the approximation lies more than 2^-92 from every midpoint, so that the exact value lies
// on the same side; every other operand goes to the reference (elementary_series.h), which
// sums its series in 128-bit arithmetic to within about 2^-120 before its one rounding.
//
// y · log2(x).
Extended log2Product(Extended y, Extended x);
// y · log2(1 + u); the x87 unit defines it for |u| < 1 − √2/2.
Extended log2OnePlusProduct(Extended y, Extended u);
// 2^a − 1; the x87 unit defines it for −1 ≤ a ≤ 1.
Extended exp2MinusOne(Extended a);

// The nearest Single, ties to even. A result beyond the Single range, or an infinite
// value, is fault 6; a result below the normal range becomes subnormal or zero silently;
// a quiet NaN is stored as a NaN with its leading significand bits.
Single storeSingle(Extended a);

// Fault detection, as on the x87 unit. The events invalid, division by zero and overflow
// are kept as sticky flags: an operation that signals one records it and gives the x87
// unit's masked result (the indefinite NaN, an infinity, the integer indefinite). A
// statement tests the flags once when it ends; only a faulting statement is evaluated
// again with each operation checked, and then the first operation that signals an event
// throws an ArithmeticFault with the code of that event.
void clearEvents();
// The code of the events signalled since clearEvents: invalid 5, division by zero 11,
// overflow 6, in that order, without regard to the kind of operation.
std::optional<FaultCode> signalledFault();
// Each operation throws its event at once while one of these is alive.
class CheckingEachOperation {
public:
    CheckingEachOperation();
    ~CheckingEachOperation();
    CheckingEachOperation(const CheckingEachOperation&) = delete;
    CheckingEachOperation& operator=(const CheckingEachOperation&) = delete;
};
// An event signalled earlier in the statement while operations are not checked one by one
// (for raiseFault of fault.h).
bool eventPendingUnchecked();
inline constexpr RaiseFault<eventPendingUnchecked> raiseFault{};

// The software type has no mode to set: both only clear the event flags.
void setArithmeticMode();
void restoreArithmeticMode();

// The calling thread's events and checking state, for ArithmeticScope (arithmetic_scope.h):
// entering saves and clears them, leaving puts them back.
struct HostArithmetic {
    unsigned pendingEvents;
    bool checkingEachOperation;
};
HostArithmetic enterArithmeticScope();
void leaveArithmeticScope(const HostArithmetic& host);

} // namespace penman::soft

#include "normal_operations.h"
