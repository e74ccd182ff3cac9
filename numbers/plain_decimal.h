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
    const bool negative = text[0] == '-';
    const std::size_t first = text[0] == '-' || text[0] == '+' ? 1 : 0;
    const std::size_t size = text.size();
    if (size - first > PLAIN_MOST_DIGITS + 1)
        return std::nullopt; // more digits than an int64 holds exactly: the reader's work
    // At most 18 characters, so the digits never leave the 64 bits.
    std::uint64_t digits = 0;
    std::size_t point = 0; // where the point is, once seen
    bool seenPoint = false;
    for (std::size_t i = first; i < size; ++i) {
        const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
        if (digit <= 9) {
            digits = digits * 10 + digit;
        } else if (text[i] == POINT && !seenPoint) {
            seenPoint = true;
            point = i;
        } else {
            return std::nullopt;
        }
    }
    const std::size_t digitCount = size - first - (seenPoint ? 1 : 0);
    const std::size_t decimals = seenPoint ? size - 1 - point : 0;
    if (digitCount == 0 || digitCount > PLAIN_MOST_DIGITS || decimals > PLAIN_MOST_DECIMALS)
        return std::nullopt;
    Extended value = Extended::fromInteger(0);
    if (digits != 0) {
        value = Extended::fromInteger(static_cast<std::int64_t>(digits));
        if (decimals > 0)
            value = value / Extended::fromInteger(PLAIN_POWERS[decimals]);
    }
    return negative ? -value : value;
}

} // namespace penman
