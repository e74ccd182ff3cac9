#include "cell_numbers.h"

#include "numbers.h"
#include "dialogue_number_text.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

constexpr int PLAIN_MOST_DIGITS = 17; // below the reader's 18 significant digits
constexpr int PLAIN_MOST_DECIMALS = 7;
constexpr std::array<std::int64_t, PLAIN_MOST_DECIMALS + 1> PLAIN_POWERS = {1,     10,     100,     1000,
                                                                            10000, 100000, 1000000, 10000000};

// The plain decimal that loggers write ("-12.5", "1013", ".25", or "-12,5" with a decimal
// comma as `point`): a sign, digits, at most one point with at most seven digits behind
// it, nothing else. Its value is what the
// number reader computes for it, by the same Extended operations: the digits as an
// integer, divided by the power of ten of the decimals (exact for up to seven), negated
// for a "-". Anything else, or too many digits, is left to the reader.
// Inlined into the reading of every cell: it is the common case.
template <char POINT> [[gnu::always_inline]] inline std::optional<Extended> readPlainDecimal(std::string_view text) {
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (text[0] == '-' || text[0] == '+')
        i = 1;
    std::int64_t digits = 0;
    int digitCount = 0;
    int decimals = 0;
    bool seenPoint = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (isDecimalDigit(c)) {
            if (++digitCount > PLAIN_MOST_DIGITS)
                return std::nullopt; // more than an int64 can hold exactly: the reader's work
            digits = digits * 10 + (c - '0');
            if (seenPoint)
                ++decimals;
        } else if (c == POINT && !seenPoint) {
            seenPoint = true;
        } else {
            return std::nullopt;
        }
    }
    if (digitCount == 0 || decimals > PLAIN_MOST_DECIMALS)
        return std::nullopt;
    Extended value = Extended::fromInteger(0);
    if (digits != 0) {
        value = Extended::fromInteger(digits);
        if (decimals > 0)
            value = value / Extended::fromInteger(PLAIN_POWERS[static_cast<std::size_t>(decimals)]);
    }
    return negative ? -value : value;
}

} // namespace

namespace {

CellReading readNumberText(std::string_view text);

bool isMissingText(std::string_view text, const std::vector<std::string>& missingTexts) {
    for (const std::string& missing : missingTexts)
        if (text == missing)
            return true;
    return false;
}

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

CellReading readCell(std::string_view cell, const CellRules& rules) {
    const std::string_view text = withoutBlanks(cell);
    if (text.empty())
        return {CellVerdict::Empty, text, Extended::fromInteger(0)};
    if (!rules.missingTexts.empty() && isMissingText(text, rules.missingTexts))
        return {CellVerdict::Missing, text, Extended::fromInteger(0)};
    // The common cell, a plain decimal, read here at once; any other by the number reader.
    if (const std::optional<Extended> plain =
            rules.decimalComma ? readPlainDecimal<','>(text) : readPlainDecimal<'.'>(text))
        return {CellVerdict::Number, text, *plain};
    return rules.decimalComma ? readDecimalCommaText(text) : readNumberText(text);
}

namespace {

// A text without blanks around it, not empty, and no plain decimal.
CellReading readNumberText(std::string_view text) {
    if (const std::optional<Extended> plain = readPlainDecimal<'.'>(text))
        return {CellVerdict::Number, text, *plain}; // a plain decimal once its comma is a point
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

std::size_t shortestBySearch(Single value, char* out) {
    // The fewest significant digits (1 to 9; 9 always suffice for a Single) whose text the
    // C library reads back to the same Single.
    for (int digits = 1;; ++digits) {
        const int length = std::snprintf(out, NUMBER_TEXT_ROOM, "%.*g", digits, static_cast<double>(value.toFloat()));
        if (digits == 9 || Single::fromFloat(std::strtof(out, nullptr)) == value)
            return static_cast<std::size_t>(length);
    }
}

std::size_t resultText(Single value, NumberForm form, char* out) {
    if (form == NumberForm::Shortest) {
#if defined(__cpp_lib_to_chars)
        const std::to_chars_result written = std::to_chars(out, out + NUMBER_TEXT_ROOM, value.toFloat());
        return static_cast<std::size_t>(written.ptr - out);
#else
        return shortestBySearch(value, out); // a standard library without to_chars for float
#endif
    }
    return dialogueNumberText(value, out);
}

} // namespace penman::batch
