// Single: the IEEE 754 binary32 value in which every named quantity is kept.
#pragma once

#include <bit>
#include <cstdint>

namespace penman {

class Single {
public:
    constexpr Single() = default;
    static constexpr Single fromBits(std::uint32_t bits) { return Single(std::bit_cast<float>(bits)); }
    static constexpr Single fromFloat(float value) { return Single(value); }

    constexpr std::uint32_t bits() const { return std::bit_cast<std::uint32_t>(value_); }
    // The value as a float, for tests and for reading its bits; Single deliberately has no
    // implicit conversion to float, so that arithmetic on Singles can only happen in Extended.
    constexpr float toFloat() const { return value_; }

    friend constexpr bool operator==(Single a, Single b) { return a.bits() == b.bits(); }

private:
    constexpr explicit Single(float value) : value_(value) {}
    float value_ = 0.0f;
};

} // namespace penman
