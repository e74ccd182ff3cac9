// Extended on the x87 unit: the 80-bit format (64-bit significand, 15-bit exponent) held in
// a long double, every operation one x87 instruction in its own asm statement.
//
// Why asm and not plain long double expressions: an asm volatile statement is never
// reordered against another, never contracted, never folded at compile time and never
// evaluated at another precision, so each operation below is exactly one rounding of the
// x87 unit under the arithmetic mode (64-bit significand, round to nearest, ties to even).
// Each asm statement also reads the status word right after its instruction, so the event
// that an operation signals (invalid, division by zero, overflow) is seen by that operation
// and no other: this is how the first fault of a statement is found and classified.
//
// The events are kept masked in the control word; the check after each instruction turns
// an event into an ArithmeticFault. Denormal operands, underflow and inexact results are
// never looked at.
#pragma once

#include "fault.h"
#include "single.h"

#include <cstdint>
#include <cstring>

#if !defined(__x86_64__) && !defined(__i386__)
#error "the x87 Extended needs an x86 processor; configure with PENMAN_SOFT_EXTENDED=ON"
#endif

namespace penman {

namespace x87 {

inline constexpr std::uint16_t STATUS_INVALID = 0x0001;
inline constexpr std::uint16_t STATUS_ZERO_DIVIDE = 0x0004;
inline constexpr std::uint16_t STATUS_OVERFLOW = 0x0008;
inline constexpr std::uint16_t STATUS_FAULTS = STATUS_INVALID | STATUS_ZERO_DIVIDE | STATUS_OVERFLOW;

// The kind of an operation decides the code of an invalid operation.
enum class OperationKind { Arithmetic, Division, SmallIntegerConversion };

// Classifies the events of one operation, clears them in the unit and throws. The rules
// are tried in order: invalid (6 for a conversion to a 16- or 32-bit integer, 11 for a
// division, 5 otherwise), then division by zero (11), then overflow (6).
[[noreturn]] void signalFault(std::uint16_t status, OperationKind kind);

inline void check(std::uint16_t status, OperationKind kind = OperationKind::Arithmetic) {
    if (status & STATUS_FAULTS) [[unlikely]]
        signalFault(status, kind);
}

} // namespace x87

class Extended {
public:
    constexpr Extended() = default;
    // A Single enters exactly: every binary32 value is an Extended value.
    constexpr Extended(Single value) : value_(static_cast<long double>(value.toFloat())) {}

    // A double constant enters exactly.
    static constexpr Extended fromDouble(double value) { return Extended(static_cast<long double>(value)); }
    static Extended fromDoubleBits(std::uint64_t bits) {
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return fromDouble(value);
    }
    // Every integer below 2^63 in magnitude enters exactly.
    static constexpr Extended fromInteger(std::int64_t value) { return Extended(static_cast<long double>(value)); }
    // The value with these fields of the 80-bit format: sign, 15-bit biased exponent and
    // the 64-bit significand with its explicit integer bit.
    static Extended fromParts(bool negative, std::uint16_t biasedExponent, std::uint64_t significand) {
        Layout layout{significand, static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (biasedExponent & 0x7FFF)), {}};
        Extended result;
        std::memcpy(&result.value_, &layout, 10);
        return result;
    }

    std::uint64_t significand() const { return layout().significand; }
    std::uint16_t signAndExponent() const { return layout().signAndExponent; }
    std::uint16_t biasedExponent() const { return signAndExponent() & 0x7FFF; }
    bool signBit() const { return (signAndExponent() & 0x8000) != 0; }

    bool isZero() const { return biasedExponent() == 0 && significand() == 0; }
    bool isSubnormal() const { return biasedExponent() == 0 && significand() != 0; }
    bool isInfinite() const { return biasedExponent() == 0x7FFF && (significand() << 1) == 0; }
    bool isNaN() const { return biasedExponent() == 0x7FFF && (significand() << 1) != 0; }
    bool isFinite() const { return biasedExponent() != 0x7FFF; }

    // ⌊log2 |x|⌋ of a finite non-zero value (exact; subnormals included).
    int binaryExponent() const {
        int exponent = biasedExponent() == 0 ? -16382 : biasedExponent() - 16383;
        std::uint64_t significandBits = significand();
        while (!(significandBits & 0x8000000000000000u)) {
            significandBits <<= 1;
            --exponent;
        }
        return exponent;
    }

    // The x87 value itself: only the operations of this folder and tests read it.
    long double native() const { return value_; }
    static Extended fromNative(long double value) { return Extended(value); }

private:
    struct Layout {
        std::uint64_t significand;
        std::uint16_t signAndExponent;
        std::uint16_t padding[3];
    };
    Layout layout() const {
        Layout result{};
        std::memcpy(&result, &value_, 10);
        return result;
    }
    constexpr explicit Extended(long double value) : value_(value) {}
    long double value_ = 0.0L;
};

// +, -, *, /: one rounding each. fop %st(1),%st computes st(0) op st(1) into st(0), so the
// left operand goes to st(0); these forms are not affected by the operand swap that some
// assemblers make in the popping forms of fsub and fdiv.
inline Extended operator+(Extended a, Extended b) {
    long double result;
    std::uint16_t status;
    asm volatile("fadd %%st(1), %%st\n\tfnstsw %1" : "=t"(result), "=a"(status) : "0"(a.native()), "u"(b.native()));
    x87::check(status);
    return Extended::fromNative(result);
}

inline Extended operator-(Extended a, Extended b) {
    long double result;
    std::uint16_t status;
    asm volatile("fsub %%st(1), %%st\n\tfnstsw %1" : "=t"(result), "=a"(status) : "0"(a.native()), "u"(b.native()));
    x87::check(status);
    return Extended::fromNative(result);
}

inline Extended operator*(Extended a, Extended b) {
    long double result;
    std::uint16_t status;
    asm volatile("fmul %%st(1), %%st\n\tfnstsw %1" : "=t"(result), "=a"(status) : "0"(a.native()), "u"(b.native()));
    x87::check(status);
    return Extended::fromNative(result);
}

inline Extended operator/(Extended a, Extended b) {
    long double result;
    std::uint16_t status;
    asm volatile("fdiv %%st(1), %%st\n\tfnstsw %1" : "=t"(result), "=a"(status) : "0"(a.native()), "u"(b.native()));
    x87::check(status, x87::OperationKind::Division);
    return Extended::fromNative(result);
}

// Negation and absolute value are exact and signal nothing.
inline Extended operator-(Extended a) {
    long double result;
    asm volatile("fchs" : "=t"(result) : "0"(a.native()));
    return Extended::fromNative(result);
}

inline Extended abs(Extended a) {
    long double result;
    asm volatile("fabs" : "=t"(result) : "0"(a.native()));
    return Extended::fromNative(result);
}

// Comparisons are the signalling compare of the unit (FCOM): a NaN operand is an invalid
// operation, fault 5, whichever relation is asked.
enum class Ordering { Less, Equal, Greater };

inline Ordering compare(Extended a, Extended b) {
    std::uint16_t status;
    asm volatile("fcom %%st(1)\n\tfnstsw %0" : "=a"(status) : "t"(a.native()), "u"(b.native()));
    x87::check(status);
    constexpr std::uint16_t C0 = 0x0100, C3 = 0x4000;
    if (status & C3)
        return Ordering::Equal;
    return (status & C0) ? Ordering::Less : Ordering::Greater;
}

inline bool operator<(Extended a, Extended b) { return compare(a, b) == Ordering::Less; }
inline bool operator>(Extended a, Extended b) { return compare(a, b) == Ordering::Greater; }
inline bool operator<=(Extended a, Extended b) { return compare(a, b) != Ordering::Greater; }
inline bool operator>=(Extended a, Extended b) { return compare(a, b) != Ordering::Less; }
inline bool operator==(Extended a, Extended b) { return compare(a, b) == Ordering::Equal; }

// The nearest integer, ties to even (FRNDINT under the arithmetic mode); exact.
inline Extended roundToInteger(Extended a) {
    long double result;
    std::uint16_t status;
    asm volatile("frndint\n\tfnstsw %1" : "=t"(result), "=a"(status) : "0"(a.native()));
    x87::check(status);
    return Extended::fromNative(result);
}

// Conversion to a signed 64-bit integer, rounded to nearest. A value that does not fit is
// an invalid operation of a 64-bit conversion: fault 5.
inline std::int64_t toInt64(Extended a) {
    std::int64_t result;
    std::uint16_t status;
    asm volatile("fistpll %0\n\tfnstsw %1" : "=m"(result), "=a"(status) : "t"(a.native()) : "st");
    x87::check(status);
    return result;
}

// Conversion to a signed 32-bit integer, rounded to nearest. A value that does not fit is
// fault 6.
inline std::int32_t toInt32(Extended a) {
    std::int32_t result;
    std::uint16_t status;
    asm volatile("fistl %0\n\tfnstsw %1" : "=m"(result), "=a"(status) : "t"(a.native()));
    x87::check(status, x87::OperationKind::SmallIntegerConversion);
    return result;
}

// a · 2^m, exact unless the result leaves the Extended range (FSCALE): overflow is fault 6.
inline Extended scaleByPowerOfTwo(Extended a, int m) {
    long double result;
    std::uint16_t status;
    const long double scale = m;
    asm volatile("fscale\n\tfnstsw %1" : "=t"(result), "=a"(status) : "0"(a.native()), "u"(scale));
    x87::check(status);
    return Extended::fromNative(result);
}

// y · log2(x) with a single rounding (FYL2X).
inline Extended log2Product(Extended y, Extended x) {
    long double result;
    std::uint16_t status;
    asm volatile("fyl2x\n\tfnstsw %1" : "=t"(result), "=a"(status) : "0"(x.native()), "u"(y.native()) : "st(1)");
    x87::check(status);
    return Extended::fromNative(result);
}

// y · log2(1 + u) with a single rounding, for |u| < 1 − √2/2 (FYL2XP1).
inline Extended log2OnePlusProduct(Extended y, Extended u) {
    long double result;
    std::uint16_t status;
    asm volatile("fyl2xp1\n\tfnstsw %1" : "=t"(result), "=a"(status) : "0"(u.native()), "u"(y.native()) : "st(1)");
    x87::check(status);
    return Extended::fromNative(result);
}

// 2^a − 1 with a single rounding, for −1 ≤ a ≤ 1 (F2XM1).
inline Extended exp2MinusOne(Extended a) {
    long double result;
    std::uint16_t status;
    asm volatile("f2xm1\n\tfnstsw %1" : "=t"(result), "=a"(status) : "0"(a.native()));
    x87::check(status);
    return Extended::fromNative(result);
}

// The nearest Single, ties to even (FST to a 32-bit memory operand). A result beyond the
// Single range, or an infinite value, is fault 6; a result below the normal range becomes
// subnormal or zero silently; a NaN is stored as a NaN.
inline Single storeSingle(Extended a) {
    float result;
    std::uint16_t status;
    asm volatile("fsts %0\n\tfnstsw %1" : "=m"(result), "=a"(status) : "t"(a.native()));
    x87::check(status);
    if (a.isInfinite())
        throw ArithmeticFault{FAULT_OVERFLOW};
    return Single::fromFloat(result);
}

// The arithmetic mode: 64-bit significand, round to nearest, the events kept masked
// (they are read after each operation instead). Set once at program start.
void setArithmeticMode();
// Gives back the mode that was in force before setArithmeticMode.
void restoreArithmeticMode();

} // namespace penman
