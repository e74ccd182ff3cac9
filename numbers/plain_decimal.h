// The plain decimal that loggers write, read at once: the common cell of a table, read
// here without the number reader's general machinery but to the same value.
#pragma once

#include "extended.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace penman {

constexpr int PLAIN_MOST_DIGITS = 17; // below the reader's 18 significant digits
constexpr int PLAIN_MOST_DECIMALS = 7;
constexpr std::array<std::int64_t, PLAIN_MOST_DECIMALS + 1> PLAIN_POWERS = {1,     10,     100,     1000,
                                                                            10000, 100000, 1000000, 10000000};

// The plain decimal that loggers write ("-12.5", "1013", ".25", or "-12,5" with a decimal
// comma as `point`): a sign, digits, at most one point with at most seven digits behind
// it, nothing else. Its value is what the number reader (readNumberField) computes for
// it, by the same Extended operations: the digits as an integer, divided by the power of
// ten of the decimals (exact for up to seven), negated for a "-". Anything else, or too
// many digits, is left to the reader: nothing.
// Inlined into the reading of every cell: it is the common case. `text` is not empty.
template <char POINT> [[gnu::always_inline]] inline std::optional<Extended> readPlainDecimal(std::string_view text) {
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (text[0] == '-' || text[0] == '+')
        i = 1;
    std::int64_t digits = 0;
    int digitCount = 0;
    int decimals = 0;
    bool seenPoint = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (++digitCount > PLAIN_MOST_DIGITS)
                return std::nullopt; // more than an int64 can hold exactly: the reader's work
            digits = digits * 10 + (c - '0');
            if (seenPoint)
                ++decimals;
        } else if (c == POINT && !seenPoint) {
            seenPoint = true;
        } else {
            return std::nullopt;
        }
    }
    if (digitCount == 0 || decimals > PLAIN_MOST_DECIMALS)
        return std::nullopt;
    Extended value = Extended::fromInteger(0);
    if (digits != 0) {
        value = Extended::fromInteger(digits);
        if (decimals > 0)
            value = value / Extended::fromInteger(PLAIN_POWERS[static_cast<std::size_t>(decimals)]);
    }
    return negative ? -value : value;
}

} // namespace penman
