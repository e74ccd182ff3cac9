// Extended on the x87 unit: the 80-bit format (64-bit significand, 15-bit exponent) held in
// a long double, every operation one x87 instruction in its own asm statement.
//
// Why asm and not plain long double expressions: an asm volatile statement is never
// reordered against another, never contracted, never folded at compile time and never
// evaluated at another precision, so each operation below is exactly one rounding of the
// x87 unit under the arithmetic mode (64-bit significand, round to nearest, ties to even).
//
// Faults. The events invalid, division by zero and overflow stay masked in the control
// word, so the unit only raises their sticky flags in the status word; denormal operands,
// underflow and inexact results are never looked at. A statement begins with the flags
// clear and tests them once when it ends (see statement.h). Only when a flag is set does
// it evaluate the statement a second time with `checkingEachOperation` on: then every
// operation reads the status word right after its instruction, and the first operation
// that signals an event throws an ArithmeticFault with the code of that event. So the
// operations cost nothing for fault detection on the normal path, and the first fault of a
// statement and its classification come from the unit itself.
#pragma once

#include "fault.h"
#include "penman_tls.h"
#include "single.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#if !defined(__x86_64__) && !defined(__i386__)
#error "the x87 Extended needs an x86 processor; configure with PENMAN_SOFT_EXTENDED=ON"
#endif

namespace penman {

namespace x87 {

inline constexpr std::uint16_t STATUS_INVALID = 0x0001;
inline constexpr std::uint16_t STATUS_ZERO_DIVIDE = 0x0004;
inline constexpr std::uint16_t STATUS_OVERFLOW = 0x0008;
inline constexpr std::uint16_t STATUS_FAULTS = STATUS_INVALID | STATUS_ZERO_DIVIDE | STATUS_OVERFLOW;

// The code of the events in `status` signalled by an operation of `kind`.
inline FaultCode classify(std::uint16_t status, OperationKind kind) {
    return classifyEvents(status & STATUS_INVALID, status & STATUS_ZERO_DIVIDE, kind);
}

// Clears the events in the unit and throws the ArithmeticFault of their code.
[[noreturn]] void signalFault(std::uint16_t status, OperationKind kind);

// On while a faulting statement is evaluated again to find its first fault; each thread
// has its own, since each has its own x87 unit. Every operation reads it, so it takes the
// initial-exec model of thread-local storage (penman_tls.h).
inline thread_local PENMAN_TLS_MODEL bool checkingEachOperation = false;

inline std::uint16_t statusWord() {
    std::uint16_t status;
    asm volatile("fnstsw %0" : "=a"(status));
    return status;
}

inline void check(std::uint16_t status, OperationKind kind) {
    if (status & STATUS_FAULTS)
        signalFault(status, kind);
}

// Follows the instruction of every operation.
inline void afterOperation(OperationKind kind = OperationKind::Arithmetic) {
    if (checkingEachOperation) [[unlikely]]
        check(statusWord(), kind);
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
        const int exponent = biasedExponent() == 0 ? -16382 : biasedExponent() - 16383;
        return exponent - std::countl_zero(significand());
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
    asm volatile("fadd %%st(1), %%st" : "=t"(result) : "0"(a.native()), "u"(b.native()));
    x87::afterOperation();
    return Extended::fromNative(result);
}

inline Extended operator-(Extended a, Extended b) {
    long double result;
    asm volatile("fsub %%st(1), %%st" : "=t"(result) : "0"(a.native()), "u"(b.native()));
    x87::afterOperation();
    return Extended::fromNative(result);
}

inline Extended operator*(Extended a, Extended b) {
    long double result;
    asm volatile("fmul %%st(1), %%st" : "=t"(result) : "0"(a.native()), "u"(b.native()));
    x87::afterOperation();
    return Extended::fromNative(result);
}

inline Extended operator/(Extended a, Extended b) {
    long double result;
    asm volatile("fdiv %%st(1), %%st" : "=t"(result) : "0"(a.native()), "u"(b.native()));
    x87::afterOperation(OperationKind::Division);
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

// Comparisons are the signalling compare of the unit (FCOMI): a NaN operand is an invalid
// operation, fault 5, whichever relation is asked.
enum class Ordering { Less, Equal, Greater };

inline Ordering compare(Extended a, Extended b) {
    bool below, equal;
    asm volatile("fcomi %%st(1), %%st" : "=@ccb"(below), "=@ccz"(equal) : "t"(a.native()), "u"(b.native()));
    x87::afterOperation();
    if (below)
        return Ordering::Less; // also unordered, whose invalid event is pending
    return equal ? Ordering::Equal : Ordering::Greater;
}

inline bool operator<(Extended a, Extended b) { return compare(a, b) == Ordering::Less; }
inline bool operator>(Extended a, Extended b) { return compare(a, b) == Ordering::Greater; }
inline bool operator<=(Extended a, Extended b) { return compare(a, b) != Ordering::Greater; }
inline bool operator>=(Extended a, Extended b) { return compare(a, b) != Ordering::Less; }
inline bool operator==(Extended a, Extended b) { return compare(a, b) == Ordering::Equal; }

// The nearest integer, ties to even (FRNDINT under the arithmetic mode); exact.
inline Extended roundToInteger(Extended a) {
    long double result;
    asm volatile("frndint" : "=t"(result) : "0"(a.native()));
    x87::afterOperation();
    return Extended::fromNative(result);
}

// Conversion to a signed 64-bit integer, rounded to nearest. A value that does not fit is
// an invalid operation of a 64-bit conversion: fault 5.
inline std::int64_t toInt64(Extended a) {
    std::int64_t result;
    asm volatile("fistpll %0" : "=m"(result) : "t"(a.native()) : "st");
    x87::afterOperation();
    return result;
}

// Conversion to a signed 32-bit integer, rounded to nearest. A value that does not fit is
// fault 6.
inline std::int32_t toInt32(Extended a) {
    std::int32_t result;
    asm volatile("fistl %0" : "=m"(result) : "t"(a.native()));
    x87::afterOperation(OperationKind::SmallIntegerConversion);
    return result;
}

// a · 2^m, exact unless the result leaves the Extended range (FSCALE): overflow is fault 6.
inline Extended scaleByPowerOfTwo(Extended a, int m) {
    long double result;
    const long double scale = m;
    asm volatile("fscale" : "=t"(result) : "0"(a.native()), "u"(scale));
    x87::afterOperation();
    return Extended::fromNative(result);
}

// y · log2(x) with a single rounding (FYL2X).
inline Extended log2Product(Extended y, Extended x) {
    long double result;
    asm volatile("fyl2x" : "=t"(result) : "0"(x.native()), "u"(y.native()) : "st(1)");
    x87::afterOperation();
    return Extended::fromNative(result);
}

// y · log2(1 + u) with a single rounding, for |u| < 1 − √2/2 (FYL2XP1).
inline Extended log2OnePlusProduct(Extended y, Extended u) {
    long double result;
    asm volatile("fyl2xp1" : "=t"(result) : "0"(u.native()), "u"(y.native()) : "st(1)");
    x87::afterOperation();
    return Extended::fromNative(result);
}

// 2^a − 1 with a single rounding, for −1 ≤ a ≤ 1 (F2XM1).
inline Extended exp2MinusOne(Extended a) {
    long double result;
    asm volatile("f2xm1" : "=t"(result) : "0"(a.native()));
    x87::afterOperation();
    return Extended::fromNative(result);
}

// Statement-level fault detection (see the head comment).

// Clears the event flags. The flags are clear when a statement begins, since every
// statement that finds one ends by clearing them; a statement does not clear them itself
// (FNCLEX costs more than the whole of a short statement).
inline void clearEvents() { asm volatile("fnclex"); }

// The code of the events signalled since clearEvents, by the classification rules without
// regard to the kind of operation; nothing when no event was signalled. One test of the
// status word: the check that ends a statement.
inline std::optional<FaultCode> signalledFault() {
    const std::uint16_t status = x87::statusWord();
    if (!(status & x87::STATUS_FAULTS)) [[likely]]
        return std::nullopt;
    return x87::classify(status, OperationKind::Arithmetic);
}

// Turns on the check after every operation for the second evaluation of a faulting
// statement, and off again at the end of its scope.
class CheckingEachOperation {
public:
    CheckingEachOperation() {
        clearEvents();
        x87::checkingEachOperation = true;
    }
    ~CheckingEachOperation() {
        x87::checkingEachOperation = false;
        clearEvents();
    }
    CheckingEachOperation(const CheckingEachOperation&) = delete;
    CheckingEachOperation& operator=(const CheckingEachOperation&) = delete;
};

// An event signalled earlier in the statement while operations are not checked one by one
// (for raiseFault of fault.h).
inline bool eventPendingUnchecked() { return !x87::checkingEachOperation && signalledFault(); }
inline constexpr RaiseFault<eventPendingUnchecked> raiseFault{};

// The nearest Single, ties to even (FST to a 32-bit memory operand). A result beyond the
// Single range, or an infinite value, is fault 6; a result below the normal range becomes
// subnormal or zero silently; a NaN is stored as a NaN.
inline Single storeSingle(Extended a) {
    float result;
    asm volatile("fsts %0" : "=m"(result) : "t"(a.native()));
    x87::afterOperation();
    const Single stored = Single::fromFloat(result);
    if ((stored.bits() & 0x7FFFFFFF) == 0x7F800000) // infinite: an overflow or an infinite value
        raiseFault(FAULT_OVERFLOW);
    return stored;
}

// The arithmetic mode: 64-bit significand, round to nearest, the events kept masked
// (they are read after each operation instead). Set once at program start.
void setArithmeticMode();
// Gives back the mode that was in force before setArithmeticMode.
void restoreArithmeticMode();

// The caller's x87 environment (fnstenv's 28 bytes), for ArithmeticScope
// (arithmetic_scope.h): entering saves it, clears the events and sets the arithmetic mode;
// leaving loads it back.
struct HostArithmetic {
    alignas(4) unsigned char environment[28];
};
HostArithmetic enterArithmeticScope();
void leaveArithmeticScope(const HostArithmetic& host);

} // namespace penman
