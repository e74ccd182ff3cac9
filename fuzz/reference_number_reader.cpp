#include "reference_number_reader.h"

#include <cstdint>

namespace penman::fuzz {

namespace {

bool blank(char c) { return c != '\0' && std::string_view(" \t\n").find(c) != std::string_view::npos; }
bool digit(char c) { return c >= '0' && c <= '9'; }

std::size_t skipBlanks(std::string_view line, std::size_t at) {
    while (at < line.size() && blank(line[at]))
        ++at;
    return at;
}

char at(std::string_view line, std::size_t i) { return i < line.size() ? line[i] : '\0'; }

// The digit string of the mantissa with the point's position, the way one writes it down.
void readDecimal(std::string_view line, std::size_t& i, ReferenceField& field) {
    if (at(line, i) == '+' || at(line, i) == '-') {
        field.negative = at(line, i) == '-';
        ++i;
    }
    std::string beforePoint, afterPoint;
    while (digit(at(line, i)))
        beforePoint += line[i++];
    if (at(line, i) == '.') {
        ++i;
        while (digit(at(line, i)))
            afterPoint += line[i++];
    }
    long exponent = 0;
    if (std::string_view("EeDd").find(at(line, i)) != std::string_view::npos && at(line, i) != '\0') {
        ++i;
        bool exponentNegative = false;
        if (at(line, i) == '+' || at(line, i) == '-') {
            exponentNegative = at(line, i) == '-';
            ++i;
        }
        std::string exponentDigits;
        while (digit(at(line, i)))
            exponentDigits += line[i++];
        // Leading zeros aside, more than four digits or a value above 9999 stop at 9999.
        const auto firstNonZero = exponentDigits.find_first_not_of('0');
        if (firstNonZero != std::string::npos) {
            const std::string significant = exponentDigits.substr(firstNonZero);
            exponent = significant.size() > 4 ? 9999 : std::stol(significant);
        }
        if (exponentNegative)
            exponent = -exponent;
    }

    // 0.d1d2… × 10^decimalExponent, from the digits with the leading zeros taken off.
    const std::string all = beforePoint + afterPoint;
    const auto firstSignificant = all.find_first_not_of('0');
    if (firstSignificant == std::string::npos)
        return; // no digit or only zeros: Zero
    const long pointPlace = static_cast<long>(beforePoint.size()) - static_cast<long>(firstSignificant);
    const long decimalExponent = pointPlace + exponent;
    if (decimalExponent >= 4933) {
        field.kind = ReferenceField::Kind::Largest;
        return;
    }
    if (decimalExponent <= -4933)
        return;
    std::string significant = all.substr(firstSignificant);
    if (significant.size() > 18)
        significant.resize(18);
    const long scale = decimalExponent - static_cast<long>(significant.size());
    if (scale < -4932)
        return;
    field.kind = ReferenceField::Kind::Decimal;
    field.digits = significant;
    field.scale = static_cast<int>(scale);
}

// The radix form: a letter naming the base, then its digits (0-9, then the letters in
// either case for 10 on); without a letter the digits are octal.
int baseNamedBy(char letter) {
    constexpr std::string_view LETTERS = "bhoq";
    constexpr int BASES[] = {2, 16, 8, 8};
    const char lower = letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter + ('a' - 'A')) : letter;
    const std::size_t found = letter == '\0' ? std::string_view::npos : LETTERS.find(lower);
    return found == std::string_view::npos ? 0 : BASES[found];
}

// A digit's value in the radix form; 36 (no base takes it) for anything else.
int valueOfDigit(char c) {
    constexpr std::string_view DIGITS = "0123456789abcdefghijklmnopqrstuvwxyz";
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
    const std::size_t found = c == '\0' ? std::string_view::npos : DIGITS.find(lower);
    return found == std::string_view::npos ? 36 : static_cast<int>(found);
}

// The digits first, then their value: above 65535 it reads as 0; otherwise its 16 bits
// are a two's complement number.
void readRadix(std::string_view line, std::size_t& i, ReferenceField& field) {
    field.kind = ReferenceField::Kind::Radix;
    const int named = baseNamedBy(at(line, i));
    if (named != 0)
        ++i;
    const int base = named != 0 ? named : 8;
    std::string digits;
    while (valueOfDigit(at(line, i)) < base)
        digits += line[i++];
    unsigned long value = 0;
    for (const char d : digits) {
        value = value * static_cast<unsigned long>(base) + static_cast<unsigned long>(valueOfDigit(d));
        if (value > 0xFFFFul) {
            value = 0;
            break;
        }
    }
    field.radixValue = static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

} // namespace

ReferenceField readReferenceField(std::string_view line, std::size_t start) {
    ReferenceField field;
    std::size_t i = skipBlanks(line, start);
    if (at(line, i) == '&' && i < line.size()) {
        ++i;
        readRadix(line, i, field);
    } else {
        readDecimal(line, i, field);
    }
    i = skipBlanks(line, i);
    if (at(line, i) == ',' && i < line.size())
        i = skipBlanks(line, i + 1);
    field.end = i;
    return field;
}

} // namespace penman::fuzz
