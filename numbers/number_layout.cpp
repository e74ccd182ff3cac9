#include "number_layout.h"

#include <bit>
#include <cstring>

namespace penman {

namespace {

constexpr int SHOWN_DIGITS = 7;

} // namespace

std::size_t layOutNumber(bool negative, SevenDigits number, char* out) {
    // The seven digits, two at a time.
    static constexpr char PAIRS[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                    "8081828384858687888990919293949596979899";
    std::int32_t digits = number.digits;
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
    const int p = number.exponent + 1; // digits before the decimal point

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

} // namespace penman
