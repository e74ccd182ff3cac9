// The store of a typed value (a double) as a Single, where it is certainly plain: a finite
// value that rounds to a normal Single or is zero. Anything else (missing as NaN, beyond
// the Single range, infinite, or in the subnormal range) is left to the exact path, whose
// store gives its fault or its subnormal Single.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace penman::fastpath {

inline constexpr double LARGEST_SINGLE = 0x1.fffffep127;
inline constexpr double SMALLEST_NORMAL_SINGLE = 0x1p-126;

// The Single of `value` into `stored`, and whether the store is plain; `stored` is 1 where
// it is not (a harmless value for the chain). The conversion rounds to nearest, ties to
// even, as the store does: the caller runs in the default rounding mode.
inline bool plainStore(double value, float& stored) {
    const bool inRange = std::fabs(value) <= LARGEST_SINGLE; // false for NaN and infinities
    stored = static_cast<float>(inRange ? value : 1.0);
    return inRange & ((value == 0.0) | (static_cast<double>(std::fabs(stored)) >= SMALLEST_NORMAL_SINGLE));
}

// plainStore of `count` values: singles[i] the Single of typed[i]; plain[i] cleared where
// that store is not plain (and left as it is elsewhere). On the processor's vector unit.
void plainStores(const double* typed, std::size_t count, float* singles, std::uint8_t* plain);

// Whether all `count` values at `typed` (doubles, read byte for byte: no alignment
// needed) store plainly, and then the least and the most of their Singles, which go to
// `singles` (1 for a value not plainly stored).
bool plainRange(const void* typed, std::size_t count, float* singles, float& least, float& most);

// How many of `count` Singles lie in the range from `low` (itself included unless
// `lowOpen`) to below `high`, of those whose `selected` flag is not 0.
std::size_t countWithin(const float* singles, const std::uint8_t* selected, std::size_t count, float low, bool lowOpen,
                        float high);

// The same one value at a time: the portable build's, and the vector version's last values.
inline void plainStoresOneByOne(const double* typed, std::size_t count, float* singles, std::uint8_t* plain) {
    for (std::size_t i = 0; i < count; ++i)
        plain[i] &= static_cast<std::uint8_t>(plainStore(typed[i], singles[i]));
}

inline bool plainRangeOneByOne(const unsigned char* typed, std::size_t count, float* singles, float& least,
                               float& most) {
    bool plain = true;
    for (std::size_t i = 0; i < count; ++i) {
        double value;
        std::memcpy(&value, typed + i * sizeof value, sizeof value);
        plain = plainStore(value, singles[i]) && plain;
        least = singles[i] < least ? singles[i] : least;
        most = singles[i] > most ? singles[i] : most;
    }
    return plain;
}

inline bool withinRange(float value, float low, bool lowOpen, float high) {
    return (lowOpen ? value > low : value >= low) && value < high;
}

inline std::size_t countWithinOneByOne(const float* singles, const std::uint8_t* selected, std::size_t count, float low,
                                       bool lowOpen, float high) {
    std::size_t within = 0;
    for (std::size_t i = 0; i < count; ++i)
        within += selected[i] != 0 && withinRange(singles[i], low, lowOpen, high) ? 1 : 0;
    return within;
}

} // namespace penman::fastpath
