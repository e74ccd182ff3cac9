// Cell rules for the tests: a decimal mark and the missing-value codes of an --na list.
#pragma once

#include "cell_numbers.h"
#include "missing_codes.h"

namespace penman::batch::testing {

inline CellRules rulesWith(bool decimalComma, const char* missingCodes = "") {
    CellRules rules;
    rules.decimalComma = decimalComma;
    addListedCodes(rules.missing, missingCodes, decimalComma);
    return rules;
}

} // namespace penman::batch::testing
