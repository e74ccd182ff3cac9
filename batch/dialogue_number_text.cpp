#include "dialogue_number_text.h"

#include "numbers.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace penman::batch {

namespace {

constexpr int SHOWN_DIGITS = 7;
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
bool sevenDigits(double a, int k, std::int32_t& digits, int& exponent) {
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
    digits = rounded;
    exponent = k;
    return true;
}

// The layout of numberText, from the digits on: fixed form while it fits in seven digits
// each way, else one digit, the rest behind the point and the exponent. `out` has room
// for 16 characters, so the digits are copied seven at a time and cut by the length.
std::size_t layOut(bool negative, std::int32_t digits, int k, char* out) {
    // The seven digits, two at a time.
    static constexpr char PAIRS[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                    "8081828384858687888990919293949596979899";
    char shown[2 * SHOWN_DIGITS + 2]; // blanks behind the digits: every copy of seven stays inside
    std::memset(shown, ' ', sizeof shown);
    for (int i = SHOWN_DIGITS - 2; i >= 1; i -= 2) {
        const int pair = digits % 100;
        digits /= 100;
        std::memcpy(shown + i, PAIRS + 2 * pair, 2);
    }
    shown[0] = static_cast<char>('0' + digits);
    // The digits shown, trailing zeros dropped: one past the last byte of the eight that is
    // not "0" (the first digit never is), found without a loop.
    std::uint64_t word;
    std::memcpy(&word, shown, sizeof word);
    std::uint64_t zeros;
    std::memcpy(&zeros, "0000000 ", sizeof zeros);
    const std::uint64_t notZero = word ^ zeros;
    int m = 0;
    if constexpr (std::endian::native == std::endian::little)
        m = (std::bit_width(notZero) + 7) / 8;
    else
        m = 8 - std::countr_zero(notZero) / 8;
    const int p = k + 1; // digits before the decimal point

    char* o = out;
    *o = '-';
    o += negative ? 1 : 0;
    if (p <= SHOWN_DIGITS && m - p <= SHOWN_DIGITS) {
        if (p >= m) {
            std::memcpy(o, shown, SHOWN_DIGITS); // the digits, zeros up to the point
            return static_cast<std::size_t>(o - out + p);
        }
        if (p > 0) {
            std::memcpy(o, shown, SHOWN_DIGITS);
            o[p] = '.';
            std::memcpy(o + p + 1, shown + p, SHOWN_DIGITS);
            return static_cast<std::size_t>(o - out + m + 1);
        }
        o[0] = '.';
        std::memset(o + 1, '0', SHOWN_DIGITS);
        std::memcpy(o + 1 - p, shown, SHOWN_DIGITS);
        return static_cast<std::size_t>(o - out + 1 - p + m);
    }
    *o++ = shown[0];
    if (m > 1) {
        *o++ = '.';
        std::memcpy(o, shown + 1, SHOWN_DIGITS);
        o += m - 1;
    }
    *o++ = 'E';
    *o++ = p - 1 > 0 ? '+' : '-';
    const int e = p - 1 > 0 ? p - 1 : 1 - p;
    if (e >= 10)
        *o++ = static_cast<char>('0' + e / 10);
    *o++ = static_cast<char>('0' + e % 10);
    return static_cast<std::size_t>(o - out);
}

std::size_t fromNumberText(Single value, char* out) {
    const std::string text = numberText(value); // a sign place, the digits, a blank
    const std::size_t first = text.front() == ' ' ? 1 : 0;
    const std::size_t length = text.size() - first - 1;
    std::memcpy(out, text.data() + first, length);
    return length;
}

} // namespace

std::size_t dialogueNumberText(Single value, char* out) {
    const std::uint32_t bits = value.bits();
    const std::uint32_t biased = (bits >> 23) & 0xFF;
    if ((bits & 0x7FFFFFFFu) == 0) {
        out[0] = '0';
        return 1;
    }
    if (biased == 0 || biased == 0xFF)
        return fromNumberText(value, out); // subnormal (or not finite)
    const bool negative = (bits >> 31) != 0;
    const double a = static_cast<double>(negative ? -value.toFloat() : value.toFloat());
    // numberText's estimate of ⌊log10 a⌋: 19728 / 65536 is log10 2 (floor division).
    const int binaryExponent = static_cast<int>(biased) - 127;
    const int product = binaryExponent * 19728;
    const int k = product >= 0 ? product / 65536 : -((-product + 65535) / 65536);
    std::int32_t digits = 0;
    int exponent = 0;
    if (!sevenDigits(a, k, digits, exponent))
        return fromNumberText(value, out);
    return layOut(negative, digits, exponent, out);
}

} // namespace penman::batch
