// A second, deliberately plain reading of a typed number field, written from the rules of the
// number syntax alone, for the fuzzers to hold readNumberField against. It finds where the
// field ends and what it denotes, but computes no Extended value itself: the decimal form is
// described by its significant digits and its power of ten, so that a checker can compare
// the parser's result with a correctly rounded reading (strtold) of the same decimal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace penman::fuzz {

struct ReferenceField {
    enum class Kind {
        Zero,    // no digit, only zeros, or below 10^-4933: (signed) zero
        Largest, // 0.d1d2… × 10^(t + x) with t + x ≥ 4933: 2^127
        Decimal, // digits × 10^scale
        Radix,   // a 16-bit integer
    };
    Kind kind = Kind::Zero;
    bool negative = false;
    std::string digits;  // Decimal: the first (at most 18) significant digits, no leading zero
    int scale = 0;       // Decimal: the value is digits × 10^scale
    int radixValue = 0;  // Radix: −32768 … 32767
    std::size_t end = 0; // the read position behind the field, its blanks and its comma
};

ReferenceField readReferenceField(std::string_view line, std::size_t start);

} // namespace penman::fuzz
