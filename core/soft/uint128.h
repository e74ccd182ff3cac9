// UInt128: the 128-bit unsigned integer of the significand arithmetic. Where the compiler
// has one (every 64-bit target, and wasm32 with clang) it is the compiler's own; elsewhere
// it is UInt128Halves, two 64-bit halves with the same operations. PENMAN_SOFT_UINT128_HALVES
// selects the halves on any compiler, so that the tests check that path here too.
//
// The two helpers below are the only products the operations need beyond * itself:
// multiplyWide (64 × 64 → 128 bits, exact) and multiplyHigh (the upper 128 bits of a
// 128 × 128-bit product).
#pragma once

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>

namespace penman::soft::internal {

// 128 bits as two 64-bit halves, with the arithmetic of an unsigned integer modulo 2^128.
class UInt128Halves {
public:
    constexpr UInt128Halves() = default;
    // Any integer converts as it would to an unsigned 128-bit integer (a negative one wraps).
    template <std::integral T>
    constexpr UInt128Halves(T value) // implicit, as for the compiler's own type
        : high_(isNegative(value) ? ~std::uint64_t{0} : 0), low_(static_cast<std::uint64_t>(value)) {}
    static constexpr UInt128Halves fromHalves(std::uint64_t high, std::uint64_t low) {
        UInt128Halves result;
        result.high_ = high;
        result.low_ = low;
        return result;
    }

    constexpr std::uint64_t high() const { return high_; }
    constexpr std::uint64_t low() const { return low_; }
    explicit constexpr operator std::uint64_t() const { return low_; }
    explicit constexpr operator bool() const { return (high_ | low_) != 0; }

    friend constexpr bool operator==(UInt128Halves a, UInt128Halves b) = default;
    friend constexpr std::strong_ordering operator<=>(UInt128Halves a, UInt128Halves b) {
        if (a.high_ != b.high_)
            return a.high_ <=> b.high_;
        return a.low_ <=> b.low_;
    }

    friend constexpr UInt128Halves operator+(UInt128Halves a, UInt128Halves b) {
        const std::uint64_t low = a.low_ + b.low_;
        return fromHalves(a.high_ + b.high_ + (low < a.low_ ? 1 : 0), low);
    }
    friend constexpr UInt128Halves operator-(UInt128Halves a, UInt128Halves b) {
        return fromHalves(a.high_ - b.high_ - (a.low_ < b.low_ ? 1 : 0), a.low_ - b.low_);
    }
    friend constexpr UInt128Halves operator*(UInt128Halves a, UInt128Halves b) {
        const UInt128Halves low = multiply64(a.low_, b.low_);
        return fromHalves(low.high_ + a.high_ * b.low_ + a.low_ * b.high_, low.low_);
    }
    friend constexpr UInt128Halves operator/(UInt128Halves a, UInt128Halves b) {
        UInt128Halves remainder;
        return divide(a, b, remainder);
    }
    friend constexpr UInt128Halves operator%(UInt128Halves a, UInt128Halves b) {
        UInt128Halves remainder;
        divide(a, b, remainder);
        return remainder;
    }

    friend constexpr UInt128Halves operator<<(UInt128Halves a, int shift) {
        if (shift == 0)
            return a;
        if (shift >= 64)
            return fromHalves(a.low_ << (shift - 64), 0);
        return fromHalves((a.high_ << shift) | (a.low_ >> (64 - shift)), a.low_ << shift);
    }
    friend constexpr UInt128Halves operator>>(UInt128Halves a, int shift) {
        if (shift == 0)
            return a;
        if (shift >= 64)
            return fromHalves(0, a.high_ >> (shift - 64));
        return fromHalves(a.high_ >> shift, (a.low_ >> shift) | (a.high_ << (64 - shift)));
    }
    friend constexpr UInt128Halves operator&(UInt128Halves a, UInt128Halves b) {
        return fromHalves(a.high_ & b.high_, a.low_ & b.low_);
    }
    friend constexpr UInt128Halves operator|(UInt128Halves a, UInt128Halves b) {
        return fromHalves(a.high_ | b.high_, a.low_ | b.low_);
    }
    friend constexpr UInt128Halves operator^(UInt128Halves a, UInt128Halves b) {
        return fromHalves(a.high_ ^ b.high_, a.low_ ^ b.low_);
    }
    friend constexpr UInt128Halves operator~(UInt128Halves a) { return fromHalves(~a.high_, ~a.low_); }

    constexpr UInt128Halves& operator+=(UInt128Halves b) { return *this = *this + b; }
    constexpr UInt128Halves& operator-=(UInt128Halves b) { return *this = *this - b; }
    constexpr UInt128Halves& operator<<=(int shift) { return *this = *this << shift; }
    constexpr UInt128Halves& operator>>=(int shift) { return *this = *this >> shift; }
    constexpr UInt128Halves& operator|=(UInt128Halves b) { return *this = *this | b; }
    constexpr UInt128Halves& operator&=(UInt128Halves b) { return *this = *this & b; }

    // The exact product of two 64-bit numbers, from four 32 × 32-bit products.
    static constexpr UInt128Halves multiply64(std::uint64_t a, std::uint64_t b) {
        const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
        const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
        const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
        return fromHalves(p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFFu));
    }

private:
    template <std::integral T> static constexpr bool isNegative(T value) {
        if constexpr (std::signed_integral<T>)
            return value < 0;
        else
            return false;
    }

    // Long division, one quotient bit a step from the divisor's leading bit down; the
    // remainder is what is left of a.
    static constexpr UInt128Halves divide(UInt128Halves a, UInt128Halves b, UInt128Halves& remainder) {
        remainder = a;
        UInt128Halves quotient;
        if (b > a)
            return quotient;
        const int shift = leadingZeros(b) - leadingZeros(a);
        UInt128Halves divisor = b << shift;
        for (int bit = shift; bit >= 0; --bit) {
            quotient = quotient << 1;
            if (remainder >= divisor) {
                remainder = remainder - divisor;
                quotient.low_ |= 1;
            }
            divisor = divisor >> 1;
        }
        return quotient;
    }
    static constexpr int leadingZeros(UInt128Halves a) {
        return a.high_ != 0 ? std::countl_zero(a.high_) : 64 + std::countl_zero(a.low_);
    }

    std::uint64_t high_ = 0;
    std::uint64_t low_ = 0;
};

#if defined(__SIZEOF_INT128__) && !defined(PENMAN_SOFT_UINT128_HALVES)
__extension__ typedef unsigned __int128 UInt128;

constexpr UInt128 makeUInt128(std::uint64_t high, std::uint64_t low) { return (UInt128{high} << 64) | low; }
constexpr UInt128 multiplyWide(std::uint64_t a, std::uint64_t b) { return UInt128{a} * b; }
#else
using UInt128 = UInt128Halves;

constexpr UInt128 makeUInt128(std::uint64_t high, std::uint64_t low) { return UInt128::fromHalves(high, low); }
constexpr UInt128 multiplyWide(std::uint64_t a, std::uint64_t b) { return UInt128Halves::multiply64(a, b); }
#endif

constexpr std::uint64_t highHalf(UInt128 value) { return static_cast<std::uint64_t>(value >> 64); }
constexpr std::uint64_t lowHalf(UInt128 value) { return static_cast<std::uint64_t>(value); }

// The upper 128 bits of a · b, less than 2 units below the exact ⌊a · b / 2^128⌋ (the product
// of the two low halves is left out).
constexpr UInt128 multiplyHigh(UInt128 a, UInt128 b) {
    const UInt128 middle1 = multiplyWide(highHalf(a), lowHalf(b));
    const UInt128 middle2 = multiplyWide(lowHalf(a), highHalf(b));
    const UInt128 middle = (middle1 >> 64) + (middle2 >> 64) + ((UInt128{lowHalf(middle1)} + lowHalf(middle2)) >> 64);
    return multiplyWide(highHalf(a), highHalf(b)) + middle;
}

} // namespace penman::soft::internal
