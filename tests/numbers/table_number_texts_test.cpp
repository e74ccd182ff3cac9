// The number texts and the plain-decimal reading of the table mode, held against
// numberText and the number reader themselves: the fast dialogue text, the plain decimals,
// and the shortest form read back.
#include "fast_number_text.h"
#include "number_layout.h"
#include "numbers.h"
#include "numbers_test_support.h"
#include "penman_core.h"
#include "plain_decimal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace penman {
namespace {

std::string dialogueTrimmed(Single value) {
    std::string text = numberText(value);
    text.pop_back();
    if (text.front() == ' ')
        text.erase(0, 1);
    return text;
}

std::string fastText(Single value) {
    char out[NUMBER_TEXT_ROOM];
    return std::string(out, numberTextWithoutBlanks(value, out));
}

Extended typed(const std::string& line) {
    std::size_t position = 0;
    return readNumberField(line, position);
}

// Plain decimals of up to 17 digits and 7 decimals take the fast path; their values must be
// the reader's, bit for bit, with the point or (as a decimal comma) the comma; the longer
// ones are left to the reader.
TEST(PlainDecimal, ReadsAsTheNumberReaderReadsIt) {
    std::mt19937_64 random(11);
    for (int i = 0; i < 200000; ++i) {
        std::string text;
        const int sign = static_cast<int>(random() % 4);
        if (sign == 1)
            text += '-';
        else if (sign == 2)
            text += '+';
        const int digits = 1 + static_cast<int>(random() % 18);
        const int point = static_cast<int>(random() % (digits + 2)) - 1; // -1: no point
        for (int d = 0; d < digits; ++d) {
            if (d == point)
                text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        if (point == digits)
            text += '.';
        const int decimals = point < 0 ? 0 : digits - point;
        const std::optional<Extended> plain = readPlainDecimal<'.'>(text);
        if (digits > 17 || decimals > 7) {
            ASSERT_FALSE(plain.has_value()) << text;
            continue;
        }
        ASSERT_TRUE(plain.has_value()) << text;
        ASSERT_EQ(testing::bitsOf(*plain), testing::bitsOf(typed(text))) << text;
        std::string withComma = text;
        std::replace(withComma.begin(), withComma.end(), '.', ',');
        const std::optional<Extended> comma = readPlainDecimal<','>(withComma);
        ASSERT_TRUE(comma.has_value()) << withComma;
        ASSERT_EQ(testing::bitsOf(*comma), testing::bitsOf(*plain)) << withComma;
    }
}

// Every normal exponent with random significands, the neighbours of the powers of ten and
// of the seven-digit halves (where the fast text defers to numberText), subnormals, zeros.
std::vector<Single> textCases() {
    std::vector<Single> values;
    std::mt19937_64 random(7);
    for (std::uint32_t exponent = 0; exponent < 255; ++exponent)
        for (int i = 0; i < 600; ++i)
            values.push_back(Single::fromBits((static_cast<std::uint32_t>(random() & 1) << 31) | (exponent << 23) |
                                              static_cast<std::uint32_t>(random() & 0x7FFFFF)));
    for (int p = -45; p <= 38; ++p) {
        const float power = std::pow(10.0f, static_cast<float>(p));
        for (int step = -3; step <= 3; ++step) {
            const std::uint32_t bits = Single::fromFloat(power).bits() + static_cast<std::uint32_t>(step);
            values.push_back(Single::fromBits(bits));
        }
    }
    for (int i = 0; i < 20000; ++i) {
        // d.dddddd5 × 10^e: a half of the seventh digit, and the Singles beside it.
        std::string text = std::to_string(1 + random() % 9);
        text.append(".").append(std::to_string(100000 + random() % 900000));
        text.append("5E").append(std::to_string(static_cast<int>(random() % 76) - 37));
        float value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        for (int step = -1; step <= 1; ++step)
            values.push_back(Single::fromBits(Single::fromFloat(value).bits() + static_cast<std::uint32_t>(step)));
    }
    values.push_back(Single::fromBits(0));
    values.push_back(Single::fromBits(0x80000000u));
    return values;
}

// Every seven digits, as the integer they make with the point behind them: the digits
// split into bytes all at once must be the decimal digits in order.
TEST(NumberLayout, EverySevenDigitsComeOutInOrder) {
    std::string expected = "1000000";
    char out[NUMBER_TEXT_ROOM];
    for (std::int32_t digits = 1000000; digits <= 9999999; ++digits) {
        const std::size_t length = layOutNumber(false, {digits, 6}, out);
        ASSERT_EQ(std::string_view(out, length), expected) << digits;
        for (std::size_t i = expected.size(); i-- > 0;) { // the next decimal
            if (expected[i] != '9') {
                ++expected[i];
                break;
            }
            expected[i] = '0';
        }
    }
}

TEST(NumberTextWithoutBlanks, IsNumberTextWithoutItsBlanks) {
    for (const Single value : textCases()) {
        if ((value.bits() & 0x7F800000u) == 0x7F800000u)
            continue; // not finite: never printed
        ASSERT_EQ(fastText(value), dialogueTrimmed(value)) << "bits " << std::hex << value.bits();
    }
}

TEST(ShortestText, ReadsBackToTheSameSingle) {
    for (const Single value : textCases()) {
        if ((value.bits() & 0x7F800000u) == 0x7F800000u)
            continue;
        char out[NUMBER_TEXT_ROOM];
        const std::string text(out, resultText(value, NumberForm::Shortest, out));
        // Through the program's own reader, which takes it whole, and store, as a cell of
        // another table would be.
        std::size_t position = 0;
        const Extended reread = readNumberField(text, position);
        ASSERT_EQ(position, text.size()) << text;
        ASSERT_EQ(storeInput(reread, 1).bits(), value.bits()) << text;
        // And through a correctly rounding reader.
        float back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(Single::fromFloat(back).bits(), value.bits()) << text;
        // The search of the libraries without to_chars for float: the same value, and no more
        // digits (to_chars writes a whole number in full where that is the shorter text).
        const std::string searched(out, shortestBySearch(value, out));
        float searchedBack = 0;
        std::from_chars(searched.data(), searched.data() + searched.size(), searchedBack);
        ASSERT_EQ(Single::fromFloat(searchedBack).bits(), value.bits()) << searched;
        const auto significantDigits = [](const std::string& number) {
            const std::string mantissa = number.substr(0, number.find_first_of("eE"));
            const std::size_t first = mantissa.find_first_of("123456789");
            const std::size_t last = mantissa.find_last_of("123456789");
            return first == std::string::npos ? 0
                                              : std::count_if(mantissa.begin() + static_cast<std::ptrdiff_t>(first),
                                                              mantissa.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                                                              [](char c) { return c >= '0' && c <= '9'; });
        };
        ASSERT_LE(significantDigits(searched), significantDigits(text)) << searched << " " << text;
    }
}

} // namespace
} // namespace penman
