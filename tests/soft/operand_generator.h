// Random 80-bit operands for comparing the two Extended implementations: every kind of
// value with its edges (zeros, denormals, the smallest and largest normals, values near 1,
// significands with long runs of zeros or ones so that ties and exact results occur,
// infinities, quiet and signalling NaNs, and now and then an encoding the x87 unit does
// not support), and pairs of close operands for cancellation.
#pragma once

#include <cstdint>
#include <random>

namespace soft_differential {

struct Bits {
    bool negative;
    std::uint16_t biasedExponent;
    std::uint64_t significand;
};

class OperandGenerator {
public:
    explicit OperandGenerator(std::uint64_t seed) : random_(seed) {}

    // Any operand.
    Bits any() {
        const bool negative = coin();
        switch (below(16)) {
        case 0:
            return {negative, 0, 0};
        case 1: // denormal, of any magnitude
            return {negative, 0, significandBits() >> (1 + below(63))};
        case 2: // smallest normals
            return {negative, static_cast<std::uint16_t>(1 + below(3)), normalSignificand()};
        case 3: // largest normals
            return {negative, static_cast<std::uint16_t>(0x7FFE - below(3)), normalSignificand()};
        case 4:
        case 5: // near 1
            return {negative, static_cast<std::uint16_t>(16383 - 3 + below(7)), normalSignificand()};
        case 6:
            return {negative, 0x7FFF, 0x8000000000000000u};
        case 7: // quiet NaN
            return {negative, 0x7FFF, 0xC000000000000000u | (random_() >> 2)};
        case 8: { // signalling NaN
            const std::uint64_t payload = (random_() >> 2) | 1;
            return {negative, 0x7FFF, 0x8000000000000000u | payload};
        }
        case 9: // small integers and halves
            return small(negative);
        case 10: // an unsupported encoding or a pseudo-denormal, rarely
            if (below(4) == 0)
                return unusual(negative);
            [[fallthrough]];
        default: // normal, any exponent
            return {negative, static_cast<std::uint16_t>(1 + below(0x7FFE)), normalSignificand()};
        }
    }

    // A second operand: often close to the first (same or neighbouring exponent, a few
    // units apart, or equal or opposite), otherwise any.
    Bits partner(const Bits& first) {
        if (first.biasedExponent == 0x7FFF || below(4) != 0)
            return any();
        Bits second = first;
        switch (below(4)) {
        case 0:
            second.negative = !second.negative;
            break;
        case 1:
            second.significand += below(5) - 2;
            break;
        default: {
            const int exponent = first.biasedExponent + static_cast<int>(below(131)) - 65;
            second.biasedExponent =
                static_cast<std::uint16_t>(exponent < 1 ? 1 : (exponent > 0x7FFE ? 0x7FFE : exponent));
            second.negative = coin();
            if (second.biasedExponent != 0)
                second.significand |= 0x8000000000000000u;
        }
        }
        return second;
    }

    // A positive finite operand weighted towards 1 and to 1 ± a few units.
    Bits positiveNearOne() {
        switch (below(4)) {
        case 0:
            return {false, 16383, 0x8000000000000000u | (random_() >> (1 + below(63)))};
        case 1:
            return {false, 16382, ~std::uint64_t{0} - (random_() >> (1 + below(63)))};
        default: {
            Bits b = any();
            b.negative = false;
            return b;
        }
        }
    }

    // |u| below 1 − √2/2 (0.29289…), tiny ones included.
    Bits belowLog1pBound() {
        for (;;) {
            Bits b = mostlyFinite();
            if (b.biasedExponent >= 16383 - 2 && b.biasedExponent != 0x7FFF) {
                if (b.biasedExponent >= 16383 - 1)
                    b.biasedExponent = static_cast<std::uint16_t>(16383 - 2 - below(40));
                if (b.biasedExponent == 16383 - 2 && b.significand >= 0x95F619980C4336F7u) // 0.29289… · 4
                    continue;
            }
            return b;
        }
    }

    // −1 ≤ a ≤ 1, tiny ones included.
    Bits withinOne() {
        for (;;) {
            Bits b = mostlyFinite();
            if (b.biasedExponent >= 16383 && b.biasedExponent != 0x7FFF) {
                if (below(16) == 0)
                    return {b.negative, 16383, 0x8000000000000000u}; // ±1
                b.biasedExponent = static_cast<std::uint16_t>(16383 - 1 - below(70));
            }
            return b;
        }
    }

    int anyScale() {
        switch (below(3)) {
        case 0:
            return static_cast<int>(below(200)) - 100;
        case 1:
            return static_cast<int>(below(70000)) - 35000;
        default:
            return static_cast<int>(random_());
        }
    }

private:
    // Any operand, infinities and NaNs kept one time in eight.
    Bits mostlyFinite() {
        for (;;) {
            const Bits b = any();
            if (b.biasedExponent != 0x7FFF || below(8) == 0)
                return b;
        }
    }

    bool coin() { return (random_() & 1) != 0; }
    std::uint64_t below(std::uint64_t n) { return random_() % n; }

    // Random bits with a random number of trailing zeros, or runs of ones.
    std::uint64_t significandBits() {
        switch (below(6)) {
        case 0:
            return ~std::uint64_t{0} << below(64);
        case 1:
            return ~std::uint64_t{0} >> below(64);
        case 2:
            return random_() & (~std::uint64_t{0} << below(64));
        default:
            return random_();
        }
    }
    std::uint64_t normalSignificand() { return 0x8000000000000000u | significandBits(); }

    Bits small(bool negative) {
        const std::uint64_t value = 1 + below(4096);
        int shift = 0;
        while (!((value << shift) & 0x8000000000000000u))
            ++shift;
        const int exponent = 63 - shift - static_cast<int>(below(2)); // n or n/2
        return {negative, static_cast<std::uint16_t>(16383 + exponent), value << shift};
    }

    Bits unusual(bool negative) {
        switch (below(3)) {
        case 0: // unnormal: exponent without the integer bit
            return {negative, static_cast<std::uint16_t>(1 + below(0x7FFE)), random_() >> 1};
        case 1: // pseudo-infinity or pseudo-NaN
            return {negative, 0x7FFF, random_() >> 1};
        default: // pseudo-denormal: no exponent but the integer bit
            return {negative, 0, 0x8000000000000000u | random_()};
        }
    }

    std::mt19937_64 random_;
};

} // namespace soft_differential
