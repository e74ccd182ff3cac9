/*
 * Compares numbers field by field and builds the table of missing-value codes, whose values are
 * read before a decimal comma is put into their texts.
 */
#include "usual_codes.h"

#include "plain_decimal.h"

#include <algorithm>

namespace penman {

bool sameValue(Extended a, Extended b) {
    const auto isZero = [](Extended x) { return x.biasedExponent() == 0 && x.significand() == 0; };
    // Opposite zeros differ in sign bit, so the field comparison below would part them.
    if (isZero(a) && isZero(b))
        return true;
    return a.signBit() == b.signBit() && a.biasedExponent() == b.biasedExponent() && a.significand() == b.significand();
}

UsualCodes usualCodes(bool decimalComma) {
    UsualCodes codes;
    for (std::size_t i = 0; i < USUAL_CODE_COUNT; ++i) {
        codes.values[i] = *readPlainDecimal<'.'>(USUAL_CODE_TEXTS[i]); // each a plain decimal
        codes.texts[i] = std::string(USUAL_CODE_TEXTS[i]);
        if (decimalComma)
            std::replace(codes.texts[i].begin(), codes.texts[i].end(), '.', ',');
    }
    return codes;
}

} // namespace penman
