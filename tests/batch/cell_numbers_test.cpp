// The numbers of a batch table: which cells are numbers, the fast reading of plain
// decimals and the fast dialogue text held against the number reader and numberText
// themselves, and the shortest form read back.
#include "cell_numbers.h"
#include "console.h"
#include "dialogue_number_text.h"
#include "penman_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace penman::batch {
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
    return std::string(out, dialogueNumberText(value, out));
}

Extended typed(const std::string& line) {
    std::size_t position = 0;
    return readNumberField(line, position);
}

bool sameExtended(Extended a, Extended b) {
    return a.significand() == b.significand() && a.biasedExponent() == b.biasedExponent() && a.signBit() == b.signBit();
}

TEST(CellReading, WhatIsANumberAndWhatIsNot) {
    struct Case {
        std::string cell;
        CellVerdict verdict;
        std::string text; // without the blanks around it
    };
    const std::vector<Case> cases = {
        {"20", CellVerdict::Number, "20"},
        {"  -1.5 ", CellVerdict::Number, "-1.5"},
        {"\t25\t", CellVerdict::Number, "25"},
        {"1E39", CellVerdict::Number, "1E39"},
        {"2.5d-3", CellVerdict::Number, "2.5d-3"},
        {"+.5", CellVerdict::Number, "+.5"},
        {"5.", CellVerdict::Number, "5."},
        {"&HFF", CellVerdict::Number, "&HFF"},
        {"&17", CellVerdict::Number, "&17"},
        {"", CellVerdict::Empty, ""},
        {"   ", CellVerdict::Empty, ""},
        {"17,8", CellVerdict::NotANumber, "17,8"},
        {"17,", CellVerdict::NotANumber, "17,"}, // the reader would pass over the comma
        {"25 C", CellVerdict::NotANumber, "25 C"},
        {"abc", CellVerdict::NotANumber, "abc"},
        {"12x34", CellVerdict::NotANumber, "12x34"},
        {".", CellVerdict::NotANumber, "."},
        {"-", CellVerdict::NotANumber, "-"},
        {"E5", CellVerdict::NotANumber, "E5"}, // an exponent without a mantissa digit
        {"5.e-", CellVerdict::Number, "5.e-"}, // as typed: 5
        {"&H", CellVerdict::NotANumber, "&H"},
        {"&", CellVerdict::NotANumber, "&"},
        {"1 2", CellVerdict::NotANumber, "1 2"},
        {std::string(255, '1'), CellVerdict::Number, std::string(255, '1')},
        {std::string(256, '1'), CellVerdict::TooLong, std::string(256, '1')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("cell '" + c.cell + "'");
        const CellReading reading = readCell(c.cell);
        EXPECT_EQ(reading.verdict, c.verdict);
        EXPECT_EQ(reading.text, c.text);
        if (reading.verdict == CellVerdict::Number) {
            EXPECT_TRUE(sameExtended(reading.value, typed(c.text))) << "not the value typing it gives";
        }
    }
}

// Plain decimals take the fast path; their values must be the reader's, bit for bit.
TEST(CellReading, PlainDecimalsReadAsTheNumberReaderReadsThem) {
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
        const CellReading reading = readCell(text);
        ASSERT_EQ(reading.verdict, CellVerdict::Number) << text;
        ASSERT_TRUE(sameExtended(reading.value, typed(text))) << text;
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

TEST(DialogueNumberText, IsNumberTextWithoutItsBlanks) {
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
        // Through the program's own reader and store, as a cell of another table would be.
        const CellReading reading = readCell(text);
        ASSERT_EQ(reading.verdict, CellVerdict::Number) << text;
        ASSERT_EQ(storeInput(reading.value, 1).bits(), value.bits()) << text;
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
                                              : std::count_if(mantissa.begin() + first, mantissa.begin() + last + 1,
                                                              [](char c) { return c >= '0' && c <= '9'; });
        };
        ASSERT_LE(significantDigits(searched), significantDigits(text)) << searched << " " << text;
    }
}

} // namespace
} // namespace penman::batch
