#include "reference_number_reader.h"

namespace penman::fuzz {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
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

int baseOf(char letter) {
    switch (letter) {
    case 'B':
    case 'b':
        return 2;
    case 'H':
    case 'h':
        return 16;
    case 'O':
    case 'o':
    case 'Q':
    case 'q':
        return 8;
    default:
        return 0;
    }
}

int radixDigit(char c) {
    if (digit(c))
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return 99;
}

void readRadix(std::string_view line, std::size_t& i, ReferenceField& field) {
    field.kind = ReferenceField::Kind::Radix;
    int base = baseOf(at(line, i));
    if (base != 0)
        ++i;
    else
        base = 8;
    long value = 0;
    while (radixDigit(at(line, i)) < base) {
        if (value <= 65535)
            value = value * base + radixDigit(line[i]);
        ++i;
    }
    if (value > 65535)
        value = 0;
    field.radixValue = static_cast<int>(value > 32767 ? value - 65536 : value);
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
