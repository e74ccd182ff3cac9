// The codes that loggers commonly write for a value not measured, and the rule by which a
// value is one of them: the same number, not the same text (-9999 and -9999.0 alike). The
// table mode's --na and its summary, and the C interface's missing-value codes and hints,
// all compare through this.
#pragma once

#include "extended.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace penman {

// Whether two numbers are the same value (the same sign, exponent and significand; the
// two zeros alike). No arithmetic: no fault, whatever the values.
bool sameValue(Extended a, Extended b);

inline constexpr std::size_t USUAL_CODE_COUNT = 7;
inline constexpr std::array<std::string_view, USUAL_CODE_COUNT> USUAL_CODE_TEXTS = {"-9999", "-999.9", "-99.9", "-999",
                                                                                    "-8888", "-7999",  "-6999"};

// The usual codes' values (read as typed, with the point) and their texts under a decimal
// mark.
struct UsualCodes {
    std::array<Extended, USUAL_CODE_COUNT> values;
    std::array<std::string, USUAL_CODE_COUNT> texts; // "-999,9" with a decimal comma
};
UsualCodes usualCodes(bool decimalComma);

} // namespace penman
