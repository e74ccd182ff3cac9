// The seven significant digits of a printed number and their layout: numberText and the
// fast text of the table mode find the digits each in their own way and lay them out
// through the one function here (inline: a row of a table lays out eight numbers).
#pragma once

#include "single.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace penman {

// A number that is not zero, rounded to seven significant digits: its magnitude is
// digits · 10^(exponent − 6), with digits from 1000000 to 9999999. (The digits 0 with
// exponent 0 stand for a zero.)
struct SevenDigits {
    std::int32_t digits;
    int exponent; // the decimal exponent of the first digit
};

// The seven digits of a finite Single that is not zero, by numberText's scaling of its
// 18 leading digits in Extended.
SevenDigits exactSevenDigits(Single value);

// An estimate of ⌊log10 a⌋ for a number a of binary exponent e (2^e <= a < 2^(e+1)),
// low by one at most: ⌊e · 19728 / 65536⌋, rounded towards −∞ for a negative e too
// (19728 / 65536 is log10 2 to within the whole Single range).
constexpr int decimalExponentEstimate(int binaryExponent) {
    const int product = binaryExponent * 19728;
    const int quotient = product / 65536;
    return (product % 65536 != 0 && product < 0) ? quotient - 1 : quotient;
}

namespace number_layout {

constexpr int SHOWN_DIGITS = 7;
constexpr std::uint64_t ZERO_BYTES = 0x3030303030303030u; // "00000000"

// The eight decimal digits of x < 10^8, one to a byte (0 to 9), the first digit in the
// lowest byte: x split into halves of four digits, each into pairs, each pair into its
// digits, all lanes at once. The divisions are multiplications by scaled reciprocals,
// exact in these ranges (tests/numbers lays out every seven digits).
inline std::uint64_t digitBytes(std::uint32_t x) {
    const std::uint64_t high = (static_cast<std::uint64_t>(x) * 109951163u) >> 40; // x / 10^4
    const std::uint64_t low = x - high * 10000;
    const std::uint64_t quads = high | (low << 32);                               // two lanes of 32 bits
    const std::uint64_t hundreds = ((quads * 10486) >> 20) & 0x0000007F0000007Fu; // each lane / 100
    const std::uint64_t pairs = ((quads - 100 * hundreds) << 16) + hundreds;      // four lanes of 16 bits
    const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000Fu;       // each lane / 10
    return tens + ((pairs - 10 * tens) << 8);
}

// Eight characters from `word` as they lie in memory on a little-endian machine.
inline void putBytes(char* out, std::uint64_t word) {
    if constexpr (std::endian::native == std::endian::big) {
        std::uint64_t swapped = 0;
        for (int i = 0; i < 8; ++i)
            swapped |= ((word >> (8 * i)) & 0xFF) << (8 * (7 - i));
        word = swapped;
    }
    std::memcpy(out, &word, sizeof word);
}

} // namespace number_layout

// The dialogue's text of the number, without the blanks around it: "-" for a negative
// one, then the fixed form while it fits in seven digits each way of the point, else one
// digit, the rest behind the point and the exponent; trailing zeros of the digits are
// dropped; a zero (the digits 0, exponent 0) is "0". `out` must have room for 16 characters (the digits are copied
// eight at a time and cut by the length). Returns the length (at most 14).
[[gnu::always_inline]] inline std::size_t layOutNumber(bool negative, SevenDigits number, char* out) {
    using namespace number_layout;
    // The seven digits and a zero behind them, as characters; `m` of them are shown (the
    // trailing zeros dropped: one past the last byte that is not 0; only a zero's first is 0).
    const std::uint64_t digits = digitBytes(static_cast<std::uint32_t>(number.digits) * 10);
    const int m = (static_cast<int>(std::bit_width(digits)) + 7) / 8;
    const std::uint64_t shown = digits + ZERO_BYTES;
    const int p = number.exponent + 1; // digits before the decimal point

    // Every copy is of eight characters, cut by the length returned; they stay within 16.
    char* o = out;
    *o = '-';
    o += negative ? 1 : 0;
    if (p <= SHOWN_DIGITS && m - p <= SHOWN_DIGITS) {
        if (p >= m) {
            putBytes(o, shown); // the digits, zeros up to the point
            return static_cast<std::size_t>(o - out + p);
        }
        if (p > 0) {
            putBytes(o, shown);
            o[p] = '.';
            putBytes(o + p + 1, shown >> (8 * p));
            return static_cast<std::size_t>(o - out + m + 1);
        }
        o[0] = '.';
        putBytes(o + 1, ZERO_BYTES);
        putBytes(o + 1 - p, shown);
        return static_cast<std::size_t>(o - out + 1 - p + m);
    }
    putBytes(o, shown);
    if (m > 1) {
        o[1] = '.';
        putBytes(o + 2, shown >> 8);
        o += m + 1;
    } else {
        o += 1;
    }
    *o++ = 'E';
    *o++ = p - 1 > 0 ? '+' : '-';
    const int e = p - 1 > 0 ? p - 1 : 1 - p;
    if (e >= 10)
        *o++ = static_cast<char>('0' + e / 10);
    *o++ = static_cast<char>('0' + e % 10);
    return static_cast<std::size_t>(o - out);
}

} // namespace penman
