// x · 10^n, shared by number input and number text. Every step rounds to Extended.

#include "numbers.h"

#include <array>
#include <cstdint>

namespace penman {

namespace {

// 10^0 to 10^7: exact integers.
const std::array<Extended, 8>& smallPowers() {
    static const std::array<Extended, 8> powers = {
        Extended::fromInteger(1),       Extended::fromInteger(10),       Extended::fromInteger(100),
        Extended::fromInteger(1000),    Extended::fromInteger(10000),    Extended::fromInteger(100000),
        Extended::fromInteger(1000000), Extended::fromInteger(10000000),
    };
    return powers;
}

// 10^(8 · 2^i) for i = 0 … 9, each the Extended nearest to that power. 10^8 and 10^16 are
// exact. The others were found with exact integer arithmetic (Python's integers): the 64
// leading bits of 10^p, rounded to nearest by the remaining bits (no ties occur), the
// biased exponent being 16383 + bitLength(10^p) − 1.
const std::array<Extended, 10>& largePowers() {
    static const std::array<Extended, 10> powers = {
        Extended::fromInteger(100000000),                       // 10^8
        Extended::fromInteger(10000000000000000),               // 10^16
        Extended::fromParts(false, 0x4069, 0x9DC5ADA82B70B59E), // 10^32
        Extended::fromParts(false, 0x40D3, 0xC2781F49FFCFA6D5), // 10^64
        Extended::fromParts(false, 0x41A8, 0x93BA47C980E98CE0), // 10^128
        Extended::fromParts(false, 0x4351, 0xAA7EEBFB9DF9DE8E), // 10^256
        Extended::fromParts(false, 0x46A3, 0xE319A0AEA60E91C7), // 10^512
        Extended::fromParts(false, 0x4D48, 0xC976758681750C17), // 10^1024
        Extended::fromParts(false, 0x5A92, 0x9E8B3B5DC53D5DE5), // 10^2048
        Extended::fromParts(false, 0x7525, 0xC46052028A20979B), // 10^4096
    };
    return powers;
}

constexpr int LARGEST_TABLE_STEP = 4096;
// After the one step by 10^4096 the table of 10^(8 · 2^i) reaches |n| < 8 · 2^10. No
// caller comes near that (number input needs |n| ≤ 4932); a larger |n| is held at this
// bound, where forming the power itself overflows, instead of reading past the table.
constexpr int LARGEST_EXPONENT = LARGEST_TABLE_STEP + 8 * 1024 - 1;

} // namespace

Extended scaleByPowerOfTen(Extended x, int n) {
    if (n > LARGEST_EXPONENT)
        n = LARGEST_EXPONENT;
    if (n < -LARGEST_EXPONENT)
        n = -LARGEST_EXPONENT;

    const Extended& tenToLargestStep = largePowers().back();
    if (n > LARGEST_TABLE_STEP) {
        x = x * tenToLargestStep;
        n -= LARGEST_TABLE_STEP;
    } else if (n < -LARGEST_TABLE_STEP) {
        x = x / tenToLargestStep;
        n += LARGEST_TABLE_STEP;
    }
    if (n == 0)
        return x;

    const int magnitude = n < 0 ? -n : n;
    Extended power = smallPowers()[static_cast<std::size_t>(magnitude % 8)];
    unsigned steps = static_cast<unsigned>(magnitude / 8);
    for (std::size_t bit = 0; steps != 0; ++bit, steps >>= 1) {
        if (steps & 1u)
            power = power * largePowers()[bit];
    }
    return n > 0 ? x * power : x / power;
}

} // namespace penman
