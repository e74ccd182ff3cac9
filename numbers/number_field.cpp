// The numeric field of a typed line: a decimal number with an optional exponent, or a
// 16-bit integer in the radix form "&H…", "&B…", "&O…", "&Q…", "&…". Never fails: a
// malformed field reads as its longest valid beginning, or 0.

#include "numbers.h"

#include <cstdint>

namespace penman {

namespace {

constexpr int SIGNIFICANT_DIGITS = 18;
constexpr int EXPONENT_LIMIT = 9999;
// 0.d1d2… × 10^(t + x) from this decimal exponent up reads as 2^127, and from its negative
// down as 0.
constexpr int DECIMAL_EXPONENT_BOUND = 4933;
// Below 10^-4932 the divisor 10^|n| itself would leave the Extended range.
constexpr int SMALLEST_SCALE = -4932;

class FieldReader {
public:
    FieldReader(std::string_view line, std::size_t& position) : line_(line), position_(position) {}

    // The character at the read position; behind the end of the line a character that no
    // rule accepts (the line itself may hold a 0 character, which no rule accepts either).
    char peek() const { return position_ < line_.size() ? line_[position_] : '\0'; }
    void advance() { ++position_; }

    bool accept(char wanted) {
        if (peek() != wanted)
            return false;
        advance();
        return true;
    }

    void skipBlanks() {
        while (peek() == ' ' || peek() == '\t' || peek() == '\n')
            advance();
    }

private:
    std::string_view line_;
    std::size_t& position_;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isExponentLetter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// The value of a digit or letter in the radix form (A = 10, …, Z = 35), or -1.
int radixDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    return -1;
}

int radixBase(char letter) {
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

// The radix form, read from just behind the "&".
Extended readRadixNumber(FieldReader& reader) {
    int base = radixBase(reader.peek());
    if (base != 0)
        reader.advance();
    else
        base = 8;

    std::int32_t value = 0;
    bool tooLarge = false;
    for (;;) {
        const int digit = radixDigitValue(reader.peek());
        if (digit < 0 || digit >= base)
            break;
        reader.advance();
        if (!tooLarge) {
            value = value * base + digit;
            tooLarge = value > 65535;
        }
    }
    if (tooLarge)
        return Extended::fromInteger(0);
    // A 16-bit two's complement number.
    return Extended::fromInteger(value >= 32768 ? value - 65536 : value);
}

// The decimal form: sign, mantissa, exponent.
Extended readDecimalNumber(FieldReader& reader) {
    bool negative = false;
    if (reader.accept('-'))
        negative = true;
    else
        reader.accept('+');

    std::int64_t digits = 0;   // M: the first 18 significant digits
    int significantCount = 0;  // s
    int digitsBeforePoint = 0; // t
    bool seenPoint = false;
    for (;;) {
        const char c = reader.peek();
        if (c == '.' && !seenPoint) {
            seenPoint = true;
            reader.advance();
            continue;
        }
        if (!isDigit(c))
            break;
        reader.advance();
        const int digit = c - '0';
        if (significantCount == 0 && digit == 0) {
            // A leading zero: behind the point it moves the point one place further left.
            if (seenPoint)
                --digitsBeforePoint;
            continue;
        }
        if (significantCount < SIGNIFICANT_DIGITS)
            digits = digits * 10 + digit;
        ++significantCount;
        if (!seenPoint)
            ++digitsBeforePoint;
    }

    int exponent = 0; // x
    if (isExponentLetter(reader.peek())) {
        reader.advance();
        bool exponentNegative = false;
        if (reader.accept('-'))
            exponentNegative = true;
        else
            reader.accept('+');
        while (isDigit(reader.peek())) {
            exponent = exponent * 10 + (reader.peek() - '0');
            if (exponent > EXPONENT_LIMIT)
                exponent = EXPONENT_LIMIT;
            reader.advance();
        }
        if (exponentNegative)
            exponent = -exponent;
    }

    Extended value = Extended::fromInteger(0);
    const int decimalExponent = digitsBeforePoint + exponent; // t + x
    if (significantCount == 0) {
        // no digit, or only zeros: 0
    } else if (decimalExponent >= DECIMAL_EXPONENT_BOUND) {
        value = Extended::fromParts(false, 16383 + 127, 0x8000000000000000u); // 2^127
    } else if (decimalExponent <= -DECIMAL_EXPONENT_BOUND) {
        // 0
    } else {
        const int countedDigits = significantCount < SIGNIFICANT_DIGITS ? significantCount : SIGNIFICANT_DIGITS;
        const int scale = decimalExponent - countedDigits; // n
        const Extended mantissa = Extended::fromInteger(digits);
        if (scale == 0) {
            value = mantissa;
        } else if (scale > 0) {
            // Below 10^4932, so inside the Extended range (up to 1.19 · 10^4932).
            value = mantissa * scaleByPowerOfTen(Extended::fromInteger(1), scale);
        } else if (scale >= SMALLEST_SCALE) {
            value = mantissa / scaleByPowerOfTen(Extended::fromInteger(1), -scale);
        }
    }
    return negative ? -value : value;
}

} // namespace

Extended readNumberField(std::string_view line, std::size_t& readPosition) {
    FieldReader reader(line, readPosition);
    reader.skipBlanks();
    Extended value;
    if (reader.accept('&'))
        value = readRadixNumber(reader);
    else
        value = readDecimalNumber(reader);

    reader.skipBlanks();
    if (reader.accept(','))
        reader.skipBlanks();
    return value;
}

} // namespace penman
