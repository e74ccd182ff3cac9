// A small exact unsigned integer of any size, for checking the decimal arithmetic against
// values computed without any rounding.
#pragma once

#include "extended.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace penman::testing {

class BigUnsigned {
public:
    BigUnsigned() = default;
    explicit BigUnsigned(std::uint64_t value) {
        while (value != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(value));
            value >>= 32;
        }
    }
    static BigUnsigned powerOfTen(int exponent) {
        BigUnsigned result(1);
        for (int i = 0; i < exponent; ++i)
            result.multiplySmall(10);
        return result;
    }

    bool isZero() const { return limbs_.empty(); }

    int bitLength() const {
        if (limbs_.empty())
            return 0;
        return static_cast<int>(32 * (limbs_.size() - 1)) + (32 - std::countl_zero(limbs_.back()));
    }
    bool bit(int index) const {
        const auto limb = static_cast<std::size_t>(index / 32);
        return limb < limbs_.size() && ((limbs_[limb] >> (index % 32)) & 1u) != 0;
    }
    // Whether any bit below `index` is set.
    bool anyBitBelow(int index) const {
        for (int i = 0; i < index; ++i) {
            if (bit(i))
                return true;
        }
        return false;
    }

    void multiplySmall(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (auto& limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0)
            limbs_.push_back(static_cast<std::uint32_t>(carry));
        trim();
    }
    // Divides by `divisor` and returns the remainder.
    std::uint32_t divideSmall(std::uint32_t divisor) {
        std::uint64_t remainder = 0;
        for (auto limb = limbs_.rbegin(); limb != limbs_.rend(); ++limb) {
            const std::uint64_t current = (remainder << 32) | *limb;
            *limb = static_cast<std::uint32_t>(current / divisor);
            remainder = current % divisor;
        }
        trim();
        return static_cast<std::uint32_t>(remainder);
    }
    void shiftLeft(int count) {
        for (; count > 0; count -= 31)
            multiplySmall(1u << std::min(count, 31));
    }
    // Shifts right and returns whether a set bit was shifted out.
    bool shiftRight(int count) {
        bool lost = false;
        for (; count > 0; count -= 31)
            lost = divideSmall(1u << std::min(count, 31)) != 0 || lost;
        return lost;
    }

    // The value of a number below 2^64.
    std::uint64_t toUint64() const {
        std::uint64_t result = 0;
        for (std::size_t i = std::min<std::size_t>(limbs_.size(), 2); i-- > 0;)
            result = (result << 32) | limbs_[i];
        return result;
    }

    std::string toDecimal() const {
        if (isZero())
            return "0";
        BigUnsigned rest = *this;
        std::string digits;
        while (!rest.isZero())
            digits += static_cast<char>('0' + rest.divideSmall(10));
        std::reverse(digits.begin(), digits.end());
        return digits;
    }

    // The Extended nearest to (this + ε) · 2^binaryOffset, where ε is a positive amount
    // below one unit when `sticky` is set: the 64 leading bits, rounded to nearest by the
    // rest, ties to even. For a normal result; with `sticky`, the integer must have more
    // than 65 bits.
    Extended nearestExtended(int binaryOffset = 0, bool sticky = false) const {
        const int length = bitLength();
        int exponent = length - 1 + binaryOffset;
        std::uint64_t significand = 0;
        for (int i = 0; i < 64; ++i) {
            const int index = length - 1 - i;
            significand = (significand << 1) | (index >= 0 && bit(index) ? 1u : 0u);
        }
        const int roundIndex = length - 65;
        if (roundIndex >= 0 && bit(roundIndex) && (sticky || anyBitBelow(roundIndex) || (significand & 1u))) {
            ++significand;
            if (significand == 0) {
                significand = 0x8000000000000000u;
                ++exponent;
            }
        }
        return Extended::fromParts(false, static_cast<std::uint16_t>(16383 + exponent), significand);
    }

    // The Extended nearest to mantissa · 10^decimalExponent, computed exactly.
    static Extended nearestDecimal(std::uint64_t mantissa, int decimalExponent) {
        BigUnsigned value(mantissa);
        if (decimalExponent >= 0) {
            for (int i = 0; i < decimalExponent; ++i)
                value.multiplySmall(10);
            return value.nearestExtended();
        }
        // Enough fraction bits that the quotient keeps more than 65 bits.
        const int fractionBits = 128 + 4 * -decimalExponent;
        value.shiftLeft(fractionBits);
        bool remainder = false;
        for (int i = 0; i < -decimalExponent; ++i)
            remainder = value.divideSmall(10) != 0 || remainder;
        return value.nearestExtended(-fractionBits, remainder);
    }

    friend bool operator<(const BigUnsigned& a, const BigUnsigned& b) {
        if (a.limbs_.size() != b.limbs_.size())
            return a.limbs_.size() < b.limbs_.size();
        return std::lexicographical_compare(a.limbs_.rbegin(), a.limbs_.rend(), b.limbs_.rbegin(), b.limbs_.rend());
    }

private:
    void trim() {
        while (!limbs_.empty() && limbs_.back() == 0)
            limbs_.pop_back();
    }
    std::vector<std::uint32_t> limbs_; // least significant first
};

} // namespace penman::testing
