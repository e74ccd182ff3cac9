#include "dialogue_number_text.h"

#include "console.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace penman::batch {

namespace {

constexpr int SHOWN_DIGITS = 7;

// 10^0 … 10^22 are exact doubles; the larger ones (up to 10^52) are the nearest doubles.
constexpr std::array<double, 53> powersOfTen() {
    std::array<double, 53> powers{};
    double power = 1.0;
    for (double& p : powers) {
        p = power;
        power *= 10.0;
    }
    return powers;
}
constexpr std::array<double, 53> POWERS_OF_TEN = powersOfTen();

// How far from a rounding boundary the scaled value must lie for the double scaling to
// decide the seven digits. The double result is within 4e-9 of the exact a · 10^(6-k) (two
// roundings of 2^-53 on a value below 10^7), numberText's 18-digit scaling within far less
// than 1e-9 on the same scale; 1e-6 leaves a wide margin over both.
constexpr double MARGIN = 1e-6;

// The seven digits and the decimal exponent of the first, or false when the double
// scaling does not decide them.
bool sevenDigits(double a, int k, std::int32_t& digits, int& exponent) {
    int n = 6 - k;
    if (n > 51 || n < -52)
        return false;
    double y = n >= 0 ? a * POWERS_OF_TEN[static_cast<std::size_t>(n)] : a / POWERS_OF_TEN[static_cast<std::size_t>(-n)];
    if (y >= 1e7) {
        // The estimate was one too low (near 10^7 either way gives the same digits).
        ++k;
        --n;
        y = n >= 0 ? a * POWERS_OF_TEN[static_cast<std::size_t>(n)] : a / POWERS_OF_TEN[static_cast<std::size_t>(-n)];
        if (y >= 1e7)
            return false;
    }
    if (y < 1e6)
        return false; // the estimate was too high: numberText shows fewer digits then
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
// each way, else one digit, the rest behind the point and the exponent.
std::size_t layOut(bool negative, std::int32_t digits, int k, char* out) {
    // The seven digits, two at a time.
    static constexpr char PAIRS[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                    "8081828384858687888990919293949596979899";
    char shown[SHOWN_DIGITS];
    for (int i = SHOWN_DIGITS - 2; i >= 1; i -= 2) {
        const int pair = digits % 100;
        digits /= 100;
        shown[i] = PAIRS[2 * pair];
        shown[i + 1] = PAIRS[2 * pair + 1];
    }
    shown[0] = static_cast<char>('0' + digits);
    int m = SHOWN_DIGITS;
    while (m > 1 && shown[m - 1] == '0')
        --m;
    const int p = k + 1; // digits before the decimal point

    char* o = out;
    if (negative)
        *o++ = '-';
    if (p <= SHOWN_DIGITS && m - p <= SHOWN_DIGITS) {
        if (p >= m) {
            o = std::copy(shown, shown + m, o);
            o = std::fill_n(o, p - m, '0');
        } else if (p > 0) {
            o = std::copy(shown, shown + p, o);
            *o++ = '.';
            o = std::copy(shown + p, shown + m, o);
        } else {
            *o++ = '.';
            o = std::fill_n(o, -p, '0');
            o = std::copy(shown, shown + m, o);
        }
    } else {
        *o++ = shown[0];
        if (m > 1) {
            *o++ = '.';
            o = std::copy(shown + 1, shown + m, o);
        }
        *o++ = 'E';
        *o++ = p - 1 > 0 ? '+' : '-';
        const int e = p - 1 > 0 ? p - 1 : 1 - p;
        if (e >= 10)
            *o++ = static_cast<char>('0' + e / 10);
        *o++ = static_cast<char>('0' + e % 10);
    }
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
