// The text form of a Single: seven significant digits, in fixed or exponent form, with a
// leading blank or "-" and a trailing blank.

#include "numbers.h"

#include <cstdint>
#include <string>

namespace penman {

namespace {

constexpr int SHOWN_DIGITS = 7;
constexpr std::int64_t TEN_TO_18 = 1000000000000000000;
constexpr std::int64_t TEN_TO_11 = 100000000000;
constexpr std::int64_t TEN_TO_10 = 10000000000;
constexpr std::int64_t TEN_TO_7 = 10000000;
constexpr std::int64_t TEN_TO_6 = 1000000;

// ⌊numerator / 65536⌋, rounding towards −∞ also for negative numerators.
int floorDivide65536(int numerator) {
    const int quotient = numerator / 65536;
    return (numerator % 65536 != 0 && numerator < 0) ? quotient - 1 : quotient;
}

} // namespace

std::string numberText(Single value) {
    const Extended v(value);
    const char signCharacter = v.signBit() ? '-' : ' ';
    if (v.isZero())
        return " 0 ";

    // k estimates ⌊log10 a⌋ from the binary exponent: 19728 / 65536 is log10 2 to within
    // the whole Single range.
    const Extended a = abs(v);
    int k = floorDivide65536(a.binaryExponent() * 19728);

    // The 18 leading decimal digits of a, as an integer.
    Extended scaled = roundToInteger(scaleByPowerOfTen(a, 17 - k));
    if (scaled >= Extended::fromInteger(TEN_TO_18)) {
        scaled = roundToInteger(scaled / Extended::fromInteger(10));
        ++k;
    }
    const std::int64_t eighteenDigits = toInt64(scaled);

    // Seven digits, rounded up by the eighth digit alone.
    std::int64_t digits = eighteenDigits / TEN_TO_11;
    if ((eighteenDigits / TEN_TO_10) % 10 >= 5) {
        ++digits;
        if (digits == TEN_TO_7) {
            digits = TEN_TO_6;
            ++k;
        }
    }

    std::string shown = std::to_string(digits);
    while (shown.size() > 1 && shown.back() == '0')
        shown.pop_back();
    const int m = static_cast<int>(shown.size());
    const int p = k + 1; // digits before the decimal point

    std::string text(1, signCharacter);
    if (p <= SHOWN_DIGITS && m - p <= SHOWN_DIGITS) {
        if (p >= m) {
            text += shown;
            text.append(static_cast<std::size_t>(p - m), '0');
        } else if (p > 0) {
            text += shown.substr(0, static_cast<std::size_t>(p));
            text += '.';
            text += shown.substr(static_cast<std::size_t>(p));
        } else {
            text += '.';
            text.append(static_cast<std::size_t>(-p), '0');
            text += shown;
        }
    } else {
        text += shown[0];
        if (m > 1) {
            text += '.';
            text += shown.substr(1);
        }
        text += 'E';
        text += p - 1 > 0 ? '+' : '-';
        text += std::to_string(p - 1 > 0 ? p - 1 : 1 - p);
    }
    text += ' ';
    return text;
}

} // namespace penman
