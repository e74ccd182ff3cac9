#include "missing_codes.h"

#include "cell_numbers.h"

#include <algorithm>

namespace penman::batch {

bool sameValue(Extended a, Extended b) {
    const auto isZero = [](Extended x) { return x.biasedExponent() == 0 && x.significand() == 0; };
    if (isZero(a) && isZero(b))
        return true;
    return a.signBit() == b.signBit() && a.biasedExponent() == b.biasedExponent() && a.significand() == b.significand();
}

bool MissingCodes::add(std::string_view code, bool decimalComma) {
    CellRules rules;
    rules.decimalComma = decimalComma;
    const CellReading reading = readCell(code, rules);
    if (reading.verdict == CellVerdict::Empty)
        return false;
    if (reading.verdict == CellVerdict::Number)
        values_.push_back(reading.value);
    else
        texts_.emplace_back(reading.text);
    return true;
}

bool MissingCodes::matchesText(std::string_view text) const {
    return std::find(texts_.begin(), texts_.end(), text) != texts_.end();
}

bool MissingCodes::matchesValue(Extended value) const {
    for (const Extended code : values_)
        if (sameValue(code, value))
            return true;
    return false;
}

bool addListedCodes(MissingCodes& codes, std::string_view list, bool decimalComma) {
    bool any = false;
    for (;;) {
        const std::size_t end = list.find_first_of(decimalComma ? ";" : ";,");
        any = codes.add(list.substr(0, end), decimalComma) || any;
        if (end == std::string_view::npos)
            return any;
        list.remove_prefix(end + 1);
    }
}

UsualCodes usualCodes(bool decimalComma) {
    UsualCodes codes;
    for (std::size_t i = 0; i < USUAL_CODE_COUNT; ++i) {
        codes.values[i] = readCell(USUAL_CODE_TEXTS[i]).value;
        codes.texts[i] = std::string(USUAL_CODE_TEXTS[i]);
        if (decimalComma)
            std::replace(codes.texts[i].begin(), codes.texts[i].end(), '.', ',');
    }
    return codes;
}

} // namespace penman::batch
