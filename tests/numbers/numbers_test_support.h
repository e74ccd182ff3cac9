// Small helpers shared by the number tests.
#pragma once

#include "numbers.h"

#include <cstdint>
#include <utility>

namespace penman::testing {

// The 80 bits of an Extended, for exact comparison.
inline std::pair<std::uint16_t, std::uint64_t> bitsOf(Extended value) {
    return {value.signAndExponent(), value.significand()};
}

inline Extended integer(std::int64_t value) { return Extended::fromInteger(value); }

inline Extended twoToThe127() { return Extended::fromParts(false, 16383 + 127, 0x8000000000000000u); }

} // namespace penman::testing
