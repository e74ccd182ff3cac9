#include "fault_line.h"

#include <string>

namespace penman {

namespace {

// A blank before zero or a positive number, "-" before a negative one, then the digits.
std::string integerText(long long value) {
    const bool negative = value < 0;
    const unsigned long long magnitude =
        negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    // Built by appending: g++ 12 warns (-Wrestrict, falsely) about "literal" + std::string.
    std::string text(1, negative ? '-' : ' ');
    text += std::to_string(magnitude);
    return text;
}

} // namespace

std::string faultLineText(const RuntimeFault& fault) {
    std::string text = "Error" + integerText(fault.code);
    if (fault.site != 0)
        text += " at pgm-ctr:" + integerText(fault.site);
    return text;
}

} // namespace penman
