// The seven significant digits of a printed number and their layout: numberText and the
// fast text of the table mode find the digits each in their own way and lay them out
// through the one function here.
#pragma once

#include "single.h"

#include <cstddef>
#include <cstdint>

namespace penman {

// A number that is not zero, rounded to seven significant digits: its magnitude is
// digits · 10^(exponent − 6), with digits from 1000000 to 9999999.
struct SevenDigits {
    std::int32_t digits;
    int exponent; // the decimal exponent of the first digit
};

// The seven digits of a finite Single that is not zero, by numberText's scaling of its
// 18 leading digits in Extended.
SevenDigits exactSevenDigits(Single value);

// The dialogue's text of the number, without the blanks around it: "-" for a negative
// one, then the fixed form while it fits in seven digits each way of the point, else one
// digit, the rest behind the point and the exponent; trailing zeros of the digits are
// dropped. `out` must have room for 16 characters (the digits are copied seven at a time
// and cut by the length). Returns the length (at most 14).
std::size_t layOutNumber(bool negative, SevenDigits number, char* out);

} // namespace penman
