// The plain decimal that loggers write, read at once: the common cell of a table, read
// here without the number reader's general machinery but to the same value, and for the
// table's rows straight to the Single its store gives where that is certain.
#pragma once

#include "extended.h"

#include <array>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace penman {

constexpr int PLAIN_MOST_DIGITS = 17; // below the reader's 18 significant digits
constexpr int PLAIN_MOST_DECIMALS = 7;
constexpr std::array<std::int64_t, PLAIN_MOST_DECIMALS + 1> PLAIN_POWERS = {1,     10,     100,     1000,
                                                                            10000, 100000, 1000000, 10000000};

// A plain decimal as its parts: ±digits / 10^decimals.
struct PlainDecimal {
    std::uint64_t digits;   // below 10^17
    std::uint32_t decimals; // at most PLAIN_MOST_DECIMALS
    bool negative;
};

// The plain decimal that loggers write ("-12.5", "1013", ".25", or "-12,5" with a decimal
// comma as `point`): a sign, digits, at most one point with at most seven digits behind
// it, nothing else. Anything else, or too many digits, is left to the number reader:
// nothing. Inlined into the reading of every cell: it is the common case. `text` is not
// empty.
template <char POINT>
[[gnu::always_inline]] inline std::optional<PlainDecimal> parsePlainDecimal(std::string_view text) {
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
    return PlainDecimal{digits, static_cast<std::uint32_t>(decimals), negative};
}

// The value that the number reader (readNumberField) computes for a plain decimal, by the
// same Extended operations: the digits as an integer, divided by the power of ten of the
// decimals (exact for up to seven), negated for a "-".
inline Extended plainDecimalValue(const PlainDecimal& plain) {
    Extended value = Extended::fromInteger(0);
    if (plain.digits != 0) {
        value = Extended::fromInteger(static_cast<std::int64_t>(plain.digits));
        if (plain.decimals > 0)
            value = value / Extended::fromInteger(PLAIN_POWERS[plain.decimals]);
    }
    return plain.negative ? -value : value;
}

// The plain decimal's value as readNumberField computes it, or nothing for any other text.
template <char POINT> [[gnu::always_inline]] inline std::optional<Extended> readPlainDecimal(std::string_view text) {
    const std::optional<PlainDecimal> plain = parsePlainDecimal<POINT>(text);
    if (!plain)
        return std::nullopt;
    return plainDecimalValue(*plain);
}

// The digits' limit of plainDecimalSingle: every integer up to 2^53 is a double.
constexpr std::uint64_t PLAIN_SINGLE_MOST_DIGITS = std::uint64_t{1} << 53;

// The Single that storing plainDecimalValue(plain) gives (storeSingle: no fault, since the
// value lies well inside the normal Single range or is zero), found in double precision
// without the Extended value: false where that cannot be certain, and then the caller
// stores the Extended value itself. The caller runs in the default rounding mode.
//
// Why the double decides it. Let x = digits / 10^decimals be the exact quotient, E its
// Extended rounding (the value stored) and q its double rounding: with digits <= 2^53
// both operands are doubles, so q is the one correctly rounded division. The Single of E
// and of q is decided by where each lies against the midpoints between adjacent Singles
// (rounding to nearest is monotone; only a value on a midpoint is a tie). Every midpoint
// M has 25 significant bits and is no power of two, so near M the doubles are spaced by
// one unit u = ulp(M) and M ± u/2 have 54 bits: both are Extended values.
// - If q > M, then q >= M + u, and x >= M + u/2 (x lies within half a spacing of q, and
//   rounds to the power of two 2^k above M only from 2^k − u/2 on), so E >= M + u/2 > M:
//   E, like q, lies above M.
// - If q < M, then q <= M − u, x <= q + u/2 <= M − u/2, so E <= M − u/2 < M.
// So when q is no midpoint, E and q lie on the same side of every midpoint and on none:
// their Singles are the same, and q's is the conversion's (round to nearest). When q is a
// midpoint (its 29 bits below a Single's 24 are 1 then 28 zeros) nothing is claimed.
// x lies from 10^-7 to 2^53 or is zero: far inside the normal Singles, so neither store
// overflows or leaves the normal range. A zero keeps its sign, as the negation does in
// Extended. This needs the double operations in double precision (not an x87's
// Extended registers).
static_assert(FLT_EVAL_METHOD == 0, "the plain decimal's Single needs double arithmetic in double precision");
inline bool plainDecimalSingle(const PlainDecimal& plain, float& single) {
    static constexpr std::array<double, PLAIN_MOST_DECIMALS + 1> POWERS = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
    if (plain.digits > PLAIN_SINGLE_MOST_DIGITS)
        return false;
    const double q = static_cast<double>(plain.digits) / POWERS[plain.decimals];
    std::uint64_t bits;
    std::memcpy(&bits, &q, sizeof bits);
    constexpr std::uint64_t BELOW_SINGLE = (std::uint64_t{1} << 29) - 1; // the 29 bits a Single drops
    constexpr std::uint64_t MIDPOINT = std::uint64_t{1} << 28;
    if ((bits & BELOW_SINGLE) == MIDPOINT)
        return false;
    const float magnitude = static_cast<float>(q);
    single = plain.negative ? -magnitude : magnitude;
    return true;
}

} // namespace penman
