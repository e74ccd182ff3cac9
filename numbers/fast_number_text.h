// The dialogue's text of a number without the blanks around it, made fast for the rows of
// a table: the seven digits come from a double-precision scaling wherever that decides them
// beyond doubt, and from numberText's own Extended scaling for the rare values near a
// rounding boundary (and for subnormals); both are laid out by layOutNumber. Inline: a row
// of a table writes eight. tests/numbers/table_number_texts_test.cpp holds the text to
// numberText.
#pragma once

#include "number_layout.h"
#include "single.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace penman {

namespace fast_number_text {

// The scaling of the Singles of one binary exponent (one binade) to seven digits before the
// point: numberText's estimate k of ⌊log10 a⌋ there (decimalExponentEstimate), low by one
// at most, and the powers of ten that settle and apply it. Each power is the double nearest
// to it (exact from 10^0 to 10^22); a unit off would still lie far inside the margin below.
struct BinadeScaling {
    double nextPower = 0; // 10^(k+1): a value at or above it has k+1
    double scale[2] = {}; // 10^(6−k), 10^(5−k)
    int k = 0;
};
struct BinadeScalings {
    BinadeScaling binade[256]; // by the biased exponent, 1 to 254 (the normal Singles)
};
extern const BinadeScalings SCALINGS;

// How far from a rounding boundary the scaled value must lie for the double scaling to
// decide the seven digits. The double product is within 3e-9 of the exact a · 10^(6−k)
// (two roundings of 2^-53 on a value below 10^7), numberText's 18-digit scaling within
// far less than 1e-9 on the same scale; 1e-6 leaves a wide margin over both.
constexpr double MARGIN = 1e-6;

// The seven digits of the normal Single of magnitude `a` and biased exponent `biased`, or
// false when the double scaling does not decide them.
static_assert(FLT_EVAL_METHOD == 0, "the fast number text needs double arithmetic in double precision");
inline bool sevenDigitsByDouble(double a, std::uint32_t biased, SevenDigits& number) {
    const BinadeScaling& binade = SCALINGS.binade[biased];
    // Without a branch (the values of a table column straddle powers of ten); near 10^(k+1)
    // either choice gives the same digits: 9999999.9… rounds up to it.
    const int up = a >= binade.nextPower ? 1 : 0;
    int k = binade.k + up;
    const double y = a * binade.scale[up];
    if (!(y >= 1e6 && y < 1e7))
        return false;
    // y rounded to the nearest integer by one addition: from 2^52 on the doubles are the
    // integers, so 2^52 + y rounds y (exactly; a tie, to even, lies within the margin
    // below), and its low 32 bits are that integer. Both subtractions are exact.
    constexpr double INTEGERS_FROM = 0x1p52;
    const double shifted = y + INTEGERS_FROM;
    std::uint64_t shiftedBits;
    std::memcpy(&shiftedBits, &shifted, sizeof shiftedBits);
    const double fromNearest = y - (shifted - INTEGERS_FROM); // from -1/2 to 1/2
    // One test of the magnitude, not two of the sign's sides: a branch on the sign would
    // be taken at random.
    if (std::fabs(fromNearest) > 0.5 - MARGIN)
        return false; // near a half: let numberText's scaling decide
    std::int32_t rounded = static_cast<std::int32_t>(shiftedBits & 0xFFFFFFFFu);
    if (rounded == 10000000) {
        rounded = 1000000;
        ++k;
    }
    number = {rounded, k};
    return true;
}

} // namespace fast_number_text

// The sign and the seven digits of numberText's text of a finite `value`; a zero of either
// sign is the digits 0 with exponent 0 and no sign, which layOutNumber writes as "0".
// Apart from the layout so that a row's results have their digits found one after the
// other, the arithmetic of each overlapping the next, before any is laid out.
struct SignedDigits {
    bool negative;
    SevenDigits number;
};
[[gnu::always_inline]] inline SignedDigits textDigits(Single value) {
    const std::uint32_t bits = value.bits();
    const std::uint32_t biased = (bits >> 23) & 0xFF;
    if ((bits & 0x7FFFFFFFu) == 0)
        return {false, {0, 0}};
    const bool negative = (bits >> 31) != 0;
    if (biased == 0 || biased == 0xFF) // subnormal (or not finite, never printed)
        return {negative, exactSevenDigits(value)};
    const double a = static_cast<double>(Single::fromBits(bits & 0x7FFFFFFFu).toFloat());
    SevenDigits number{};
    if (!fast_number_text::sevenDigitsByDouble(a, biased, number))
        number = exactSevenDigits(value);
    return {negative, number};
}

// numberText without the blanks around it, written to `out` (room for 16 characters);
// returns its length: the same characters as numberText, for a finite `value`.
[[gnu::always_inline]] inline std::size_t numberTextWithoutBlanks(Single value, char* out) {
    const SignedDigits digits = textDigits(value);
    return layOutNumber(digits.negative, digits.number, out);
}

} // namespace penman
