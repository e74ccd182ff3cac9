// The text form of a Single: seven significant digits, in fixed or exponent form, with a
// leading blank or "-" and a trailing blank.

#include "number_layout.h"
#include "numbers.h"

#include <cstdint>
#include <string>

namespace penman {

namespace {

constexpr std::int64_t TEN_TO_18 = 1000000000000000000;
constexpr std::int64_t TEN_TO_11 = 100000000000;
constexpr std::int64_t TEN_TO_10 = 10000000000;
constexpr std::int64_t TEN_TO_7 = 10000000;
constexpr std::int64_t TEN_TO_6 = 1000000;

} // namespace

SevenDigits exactSevenDigits(Single value) {
    // k estimates ⌊log10 a⌋ from the binary exponent.
    const Extended a = abs(Extended(value));
    int k = decimalExponentEstimate(a.binaryExponent());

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
    return {static_cast<std::int32_t>(digits), k};
}

std::string numberText(Single value) {
    const Extended v(value);
    if (v.isZero())
        return " 0 ";
    // A blank in the place of the sign, the text, a blank.
    char text[NUMBER_TEXT_ROOM];
    const std::size_t start = v.signBit() ? 0 : 1;
    text[0] = ' ';
    const std::size_t end = start + layOutNumber(v.signBit(), exactSevenDigits(value), text + start);
    text[end] = ' ';
    return std::string(text, end + 1);
}

} // namespace penman
