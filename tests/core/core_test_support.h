// Small helpers shared by the core tests.
#pragma once

#include "penman_core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

namespace penman::testing {

inline Single S(float value) { return Single::fromFloat(value); }
inline Single bitsSingle(std::uint32_t bits) { return Single::fromBits(bits); }
inline Extended X(double value) { return Extended::fromDouble(value); }

// The neighbouring Single one step towards +∞ (for positive values: one step above).
inline Single nextUp(Single value) {
    const std::uint32_t bits = value.bits();
    if (bits & 0x80000000u)
        return Single::fromBits(bits == 0x80000000u ? 1u : bits - 1);
    return Single::fromBits(bits + 1);
}
inline Single nextDown(Single value) {
    const std::uint32_t bits = value.bits();
    if (bits & 0x80000000u)
        return Single::fromBits(bits + 1);
    return Single::fromBits(bits == 0 ? 0x80000001u : bits - 1);
}

// The 80 bits of an Extended, for exact comparison.
inline std::pair<std::uint16_t, std::uint64_t> bitsOf(Extended value) {
    return {value.signAndExponent(), value.significand()};
}

// The value of a finite Extended as a long double, from its fields alone (so that it
// reads any implementation of Extended); only for tolerances in tests.
inline long double approx(Extended value) {
    const int exponent = value.biasedExponent() == 0 ? -16382 : value.biasedExponent() - 16383;
    const long double magnitude = std::ldexp(static_cast<long double>(value.significand()), exponent - 63);
    return value.signBit() ? -magnitude : magnitude;
}

// Runs `action` as one statement (at location 0) and returns the RuntimeFault it raised,
// if any.
template <class Action> std::optional<RuntimeFault> faultOf(Action&& action) {
    try {
        (void)runStatement(0, [&] {
            action();
            return 0;
        });
    } catch (const RuntimeFault& fault) {
        return fault;
    }
    return std::nullopt;
}

// Runs `action` with every operation checked and returns the code of the first
// ArithmeticFault it raised, if any.
template <class Action> std::optional<FaultCode> arithmeticFaultOf(Action&& action) {
    try {
        const CheckingEachOperation checking;
        action();
    } catch (const ArithmeticFault& fault) {
        return fault.code;
    }
    return std::nullopt;
}

} // namespace penman::testing
