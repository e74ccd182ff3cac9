// Missing-value codes: the cells that mean "not measured". A code that reads as a number
// matches every cell of the same value, whatever its text: -9999, -9999.0 and -9999.00
// alike (-9999,0 with a decimal comma). Any other code (NA, "n/a") matches its text
// exactly. The table mode (--na) and the C interface both match through this one rule.
//
//   MissingCodes codes;
//   codes.add("-9999", false);  // false: the decimal mark is the point
//   codes.add("NA", false);
//   codes.matchesText("NA");    // true
//   codes.matchesValue(value);  // true for the value of "-9999.0"
#pragma once

#include "extended.h"
#include "usual_codes.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace penman::batch {

class MissingCodes {
public:
    // A code as typed: read as a cell is read (with `decimalComma`, the comma as its
    // decimal mark). False for an empty code (an empty cell is an error in any case).
    bool add(std::string_view code, bool decimalComma);
    // A code given by its value.
    void addValue(Extended value);

    bool empty() const { return texts_.empty() && values_.empty(); }
    bool hasValues() const { return !values_.empty(); }
    // A cell's text (without its blanks) that is a code other than a number.
    bool matchesText(std::string_view text) const;
    // A cell's number that is the value of a code.
    bool matchesValue(Extended value) const;
    // Whether a number whose store is `stored`, a normal Single or zero, may be the value of
    // a code: a value equal to a code stores as the code's Single, so where this is false
    // matchesValue is false too, and the value need not be known.
    bool mayMatchStored(float stored) const;

private:
    std::vector<std::string> texts_;
    std::vector<Extended> values_;
    // The Singles of the codes whose values store as a normal Single or zero (no other can
    // be the value of such a number).
    std::vector<float> storedValues_;
};

// The codes that --na lists: each argument (the option may be repeated) split at ';', and
// at ',' too unless `decimalComma` makes the comma a decimal mark; blanks around each code
// dropped, empty codes skipped. False when an argument holds no code at all.
bool addListedCodes(MissingCodes& codes, std::string_view list, bool decimalComma);

} // namespace penman::batch
