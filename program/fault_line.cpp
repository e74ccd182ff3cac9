#include "fault_line.h"

#include <string>

namespace penman {

namespace {

// A blank before zero or a positive number, "-" before a negative one, then the digits.
std::string integerText(long long value) {
    const bool negative = value < 0;
    const unsigned long long magnitude =
        negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    return (negative ? "-" : " ") + std::to_string(magnitude);
}

} // namespace

std::string faultLineText(const RuntimeFault& fault) {
    std::string text = "Error" + integerText(fault.code);
    if (fault.site != 0)
        text += " at pgm-ctr:" + integerText(fault.site);
    return text;
}

} // namespace penman
