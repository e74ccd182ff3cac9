// The dialogue's text of a number without the blanks around it, made fast for the rows of
// a table: the seven digits come from a double-precision scaling wherever that decides them
// beyond doubt, and from numberText's own Extended scaling for the rare values near a
// rounding boundary (and for subnormals); both are laid out by layOutNumber.
// tests/numbers/fast_number_text_test.cpp holds the text to numberText.
#include "number_layout.h"
#include "numbers.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace penman {

namespace {

constexpr int MOST_POWER = 52; // |6 − k| for every normal Single

// 10^n for n = −52 … 52, each the double nearest to it (exact from 10^0 to 10^22).
struct PowersOfTen {
    double power[2 * MOST_POWER + 1];
};
PowersOfTen makePowers() {
    PowersOfTen table{};
    for (int n = -MOST_POWER; n <= MOST_POWER; ++n) {
        // The decimal text read by strtod: the nearest double (a unit off would still lie
        // far inside the margin below).
        const std::string text = "1e" + std::to_string(n);
        table.power[n + MOST_POWER] = std::strtod(text.c_str(), nullptr);
    }
    return table;
}
const PowersOfTen POWERS = makePowers();

double powerOfTen(int n) { return POWERS.power[n + MOST_POWER]; }

// How far from a rounding boundary the scaled value must lie for the double scaling to
// decide the seven digits. The double product is within 3e-9 of the exact a · 10^(6−k)
// (two roundings of 2^-53 on a value below 10^7), numberText's 18-digit scaling within
// far less than 1e-9 on the same scale; 1e-6 leaves a wide margin over both.
constexpr double MARGIN = 1e-6;

// The seven digits and the decimal exponent of the first, or false when the double
// scaling does not decide them. `k` is numberText's estimate of ⌊log10 a⌋, low by one at
// most: the comparison with 10^(k+1) settles it.
bool sevenDigitsByDouble(double a, int k, SevenDigits& number) {
    if (k + 1 > MOST_POWER || 6 - k > MOST_POWER || 6 - k < -MOST_POWER)
        return false;
    // Without a branch (the values of a table column straddle powers of ten); near 10^(k+1)
    // either choice gives the same digits: 9999999.9… rounds up to it.
    k += a >= powerOfTen(k + 1) ? 1 : 0;
    const double y = a * powerOfTen(6 - k);
    if (!(y >= 1e6 && y < 1e7))
        return false;
    const std::int32_t whole = static_cast<std::int32_t>(y); // ⌊y⌋
    const double fromHalf = y - static_cast<double>(whole) - 0.5;
    if (fromHalf < MARGIN && fromHalf > -MARGIN)
        return false; // near a half: let numberText decide
    std::int32_t rounded = whole + (fromHalf > 0 ? 1 : 0);
    if (rounded == 10000000) {
        rounded = 1000000;
        ++k;
    }
    number = {rounded, k};
    return true;
}

} // namespace

std::size_t numberTextWithoutBlanks(Single value, char* out) {
    const std::uint32_t bits = value.bits();
    const std::uint32_t biased = (bits >> 23) & 0xFF;
    if ((bits & 0x7FFFFFFFu) == 0) {
        out[0] = '0';
        return 1;
    }
    const bool negative = (bits >> 31) != 0;
    SevenDigits number{};
    if (biased == 0 || biased == 0xFF) // subnormal (or not finite, never printed)
        return layOutNumber(negative, exactSevenDigits(value), out);
    const double a = static_cast<double>(negative ? -value.toFloat() : value.toFloat());
    // numberText's estimate of ⌊log10 a⌋: 19728 / 65536 is log10 2 (floor division).
    const int binaryExponent = static_cast<int>(biased) - 127;
    const int product = binaryExponent * 19728;
    const int k = product >= 0 ? product / 65536 : -((-product + 65535) / 65536);
    if (!sevenDigitsByDouble(a, k, number))
        number = exactSevenDigits(value);
    return layOutNumber(negative, number, out);
}

} // namespace penman
