/*
 * Sorts each code into values or texts by reading it as a cell is read, so codes and cells follow
 * one rule. Values are kept a second time as Singles where possible, for the quick test on stored
 * numbers.
 */
#include "missing_codes.h"

#include "cell_numbers.h"

#include <algorithm>

namespace penman::batch {

bool MissingCodes::add(std::string_view code, bool decimalComma) {
    // These rules hold no missing codes, so the reading cannot come back as Missing.
    CellRules rules;
    rules.decimalComma = decimalComma;
    const CellReading reading = readCell(code, rules);
    if (reading.verdict == CellVerdict::Empty)
        return false;
    // Whatever is neither empty nor a number is kept as text, even "1.5" under a decimal comma.
    if (reading.verdict == CellVerdict::Number)
        addValue(reading.value);
    else
        texts_.emplace_back(reading.text);
    return true;
}

void MissingCodes::addValue(Extended value) {
    values_.push_back(value);
    // Below 2^127 in magnitude the store rounds to a finite Single without a fault; from
    // 2^-126 on that Single is normal.
    if (value.isZero() || (value.isFinite() && value.binaryExponent() >= -126 && value.binaryExponent() <= 126))
        storedValues_.push_back(storeSingle(value).toFloat());
}

bool MissingCodes::mayMatchStored(float stored) const {
    return std::find(storedValues_.begin(), storedValues_.end(), stored) != storedValues_.end();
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
        // add stands before the || so that it still runs once a code has been found. In
        // "NA;;-9999" the empty middle part adds nothing and the result stays true.
        any = codes.add(list.substr(0, end), decimalComma) || any;
        if (end == std::string_view::npos)
            return any;
        list.remove_prefix(end + 1);
    }
}

} // namespace penman::batch
