#include "cell_numbers.h"

#include "console.h"

#include <charconv>
#include <cstring>
#include <string>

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

} // namespace

CellReading readCell(std::string_view cell) {
    const std::string_view text = withoutBlanks(cell);
    if (text.empty())
        return {CellVerdict::Empty, text, Extended::fromInteger(0)};
    if (text.size() > INPUT_LINE_CAPACITY)
        return {CellVerdict::TooLong, text, Extended::fromInteger(0)};
    std::size_t position = 0;
    const Extended value = readNumberField(text, position);
    const bool whole = position == text.size() && text.find(',') == std::string_view::npos;
    if (!whole || !hasMantissaDigit(text))
        return {CellVerdict::NotANumber, text, Extended::fromInteger(0)};
    return {CellVerdict::Number, text, value};
}

std::size_t resultText(Single value, NumberForm form, char* out) {
    if (form == NumberForm::Shortest) {
        const std::to_chars_result written = std::to_chars(out, out + NUMBER_TEXT_ROOM, value.toFloat());
        return static_cast<std::size_t>(written.ptr - out);
    }
    // The dialogue's text is a sign place (a blank or "-"), the digits and a blank.
    const std::string text = numberText(value);
    const std::size_t first = text.front() == ' ' ? 1 : 0;
    const std::size_t length = text.size() - first - 1;
    std::memcpy(out, text.data() + first, length);
    return length;
}

} // namespace penman::batch
