#include "cell_numbers.h"

#include "numbers.h"
#include "plain_decimal.h"

#include <array>
#include <cstring>
#include <optional>

namespace penman::batch {

namespace {

// The blanks that the number reader itself passes over.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

std::string_view withoutBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

bool isAlphanumeric(char c) { return isDecimalDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Whether a text that the reader took whole has a digit in its mantissa: in the radix form
// ("&H1F", "&17") a digit right behind "&" and its letter, else a decimal digit before the
// exponent letter.
bool hasMantissaDigit(std::string_view text) {
    if (!text.empty() && text.front() == '&') {
        text.remove_prefix(1);
        if (!text.empty() && std::strchr("BbHhOoQq", text.front()) != nullptr)
            text.remove_prefix(1);
        return !text.empty() && isAlphanumeric(text.front());
    }
    for (const char c : text) {
        if (isDecimalDigit(c))
            return true;
        if (c != '-' && c != '+' && c != '.')
            return false;
    }
    return false;
}

CellReading readNumberText(std::string_view text);

// A cell with a decimal comma: read with the comma as the point, shown as it stands.
CellReading readDecimalCommaText(std::string_view text) {
    if (text.find('.') != std::string_view::npos)
        return {CellVerdict::PointInDecimalComma, text, Extended::fromInteger(0)};
    if (text.size() > INPUT_LINE_CAPACITY)
        return {CellVerdict::TooLong, text, Extended::fromInteger(0)};
    std::array<char, INPUT_LINE_CAPACITY> pointed;
    for (std::size_t i = 0; i < text.size(); ++i)
        pointed[i] = text[i] == ',' ? '.' : text[i];
    CellReading reading = readNumberText(std::string_view(pointed.data(), text.size()));
    reading.text = text;
    return reading;
}

} // namespace

namespace {

CellReading readCellText(std::string_view text, const CellRules& rules) {
    if (text.empty())
        return {CellVerdict::Empty, text, Extended::fromInteger(0)};
    // The common cell, a plain decimal, read here at once; any other by the number reader.
    if (const std::optional<Extended> plain =
            rules.decimalComma ? readPlainDecimal<','>(text) : readPlainDecimal<'.'>(text))
        return {CellVerdict::Number, text, *plain};
    return rules.decimalComma ? readDecimalCommaText(text) : readNumberText(text);
}

} // namespace

CellReading readCell(std::string_view cell, const CellRules& rules) {
    const std::string_view text = withoutBlanks(cell);
    CellReading reading = readCellText(text, rules);
    if (!rules.missing.empty()) [[unlikely]] {
        if (reading.verdict == CellVerdict::Number ? rules.missing.matchesValue(reading.value)
                                                   : rules.missing.matchesText(text))
            reading.verdict = CellVerdict::Missing;
    }
    return reading;
}

std::optional<StoredCell> readStoredCell(std::string_view cell, const CellRules& rules) {
    const std::string_view text = withoutBlanks(cell);
    if (text.empty())
        return std::nullopt;
    const std::optional<PlainDecimal> plain =
        rules.decimalComma ? parsePlainDecimal<','>(text) : parsePlainDecimal<'.'>(text);
    float single = 0;
    if (!plain || !plainDecimalSingle(*plain, single))
        return std::nullopt;
    // A number is missing by its value alone (codes by text are texts of no number).
    if (rules.missing.hasValues() && rules.missing.mayMatchStored(single))
        return std::nullopt;
    return StoredCell{text, single};
}

namespace {

// A text without blanks around it, not empty, and no plain decimal (readCell has tried
// that, with either decimal mark).
CellReading readNumberText(std::string_view text) {
    if (text.size() > INPUT_LINE_CAPACITY)
        return {CellVerdict::TooLong, text, Extended::fromInteger(0)};
    std::size_t position = 0;
    const Extended value = readNumberField(text, position);
    const bool whole = position == text.size() && text.find(',') == std::string_view::npos;
    if (!whole || !hasMantissaDigit(text))
        return {CellVerdict::NotANumber, text, Extended::fromInteger(0)};
    return {CellVerdict::Number, text, value};
}

} // namespace

} // namespace penman::batch
