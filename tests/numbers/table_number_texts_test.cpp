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
#include <ostream>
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

// A plain decimal read to its stored Single in double precision: the case's name, its
// text, and whether the shortcut decides its Single (or leaves it to the Extended store).
struct StoredDecimalCase {
    const char* name;
    const char* text;
    bool decided;
};
void PrintTo(const StoredDecimalCase& each, std::ostream* out) {
    *out << each.name << " (\"" << each.text << "\"" << (each.decided ? "" : ", left to the store") << ")";
}

float storedByExtended(const PlainDecimal& plain) { return storeInput(plainDecimalValue(plain), 1).toFloat(); }

std::uint32_t bitsOfFloat(float value) { return Single::fromFloat(value).bits(); }

class PlainDecimalSingle : public ::testing::TestWithParam<StoredDecimalCase> {};

// Where the shortcut decides a Single it is the store of the Extended value, bit for bit
// (the sign of a zero too); digits beyond 2^53, and a decimal that is itself a tie between
// two Singles, are left to the store.
TEST_P(PlainDecimalSingle, IsTheStoreOfTheExtendedValue) {
    const StoredDecimalCase& each = GetParam();
    const std::optional<PlainDecimal> plain = parsePlainDecimal<'.'>(each.text);
    ASSERT_TRUE(plain.has_value());
    float single = 0;
    const bool decided = plainDecimalSingle(*plain, single);
    EXPECT_EQ(decided, each.decided);
    if (decided) {
        EXPECT_EQ(bitsOfFloat(single), bitsOfFloat(storedByExtended(*plain)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Decimals, PlainDecimalSingle,
    ::testing::Values(StoredDecimalCase{"Zero", "0", true}, StoredDecimalCase{"NegativeZero", "-0", true},
                      StoredDecimalCase{"NegativeZeroWithDecimals", "-0.0000000", true},
                      StoredDecimalCase{"SmallestDecimal", "0.0000001", true},
                      StoredDecimalCase{"Temperature", "-12.5", true}, StoredDecimalCase{"Pressure", "1013.2", true},
                      StoredDecimalCase{"SevenDecimals", "0.3333333", true},
                      // 2^24 + 1 and 2^24 + 3 lie halfway between two Singles.
                      StoredDecimalCase{"TieAbove2To24", "16777217", false},
                      StoredDecimalCase{"TieRoundingToEven", "-16777219", false},
                      StoredDecimalCase{"JustAboveATie", "16777217.0000001", true},
                      StoredDecimalCase{"JustBelowATie", "16777216.9999999", true},
                      // 2^33 + 512 is a tie; a millionth beside it is the nearest a plain
                      // decimal of at most 2^53 digits comes to one that far up.
                      StoredDecimalCase{"MillionthAboveATieAt2To33", "8589935104.000001", true},
                      StoredDecimalCase{"MillionthBelowATieAt2To33", "8589935103.999999", true},
                      StoredDecimalCase{"Digits2To53", "9007199254740992", true},
                      StoredDecimalCase{"Digits2To53WithDecimals", "900719925.4740992", true},
                      StoredDecimalCase{"DigitsBeyond2To53", "9007199254740993", false},
                      StoredDecimalCase{"SeventeenDigits", "99999999999999999", false}),
    [](const ::testing::TestParamInfo<StoredDecimalCase>& each) { return std::string(each.param.name); });

// Decimals at and beside the midpoints between adjacent Singles, over the whole range the
// shortcut takes (10^-7 to 2^53), with every number of decimals: where it decides, its
// Single is the Extended store's; it decides all but the exact ties.
TEST(PlainDecimalSingle, DecimalsBesideSingleMidpointsStoreAsTheExtendedValue) {
    std::mt19937_64 random(24);
    for (int i = 0; i < 100000; ++i) {
        // A random Single from 2^-23 to 2^52 and the midpoint above it.
        const int exponent = static_cast<int>(random() % 76) - 23;
        const double single = std::ldexp(1.0 + static_cast<double>(random() % (1u << 23)) * 0x1p-23, exponent);
        const double midpoint = single + std::ldexp(1.0, exponent - 24);
        const int decimals = static_cast<int>(random() % (PLAIN_MOST_DECIMALS + 1));
        const long double scaled = std::round(static_cast<long double>(midpoint) * PLAIN_POWERS[decimals]);
        if (scaled >= 1e17L)
            continue; // more digits than a plain decimal has
        for (const std::int64_t step : {-1, 0, 1}) {
            const std::int64_t digits = static_cast<std::int64_t>(scaled) + step;
            if (digits < 0)
                continue;
            std::string text = std::to_string(digits);
            if (decimals > 0) {
                const std::size_t least = static_cast<std::size_t>(decimals) + 1; // "0.000ddd"
                if (text.size() < least)
                    text.insert(0, least - text.size(), '0');
                text.insert(text.size() - static_cast<std::size_t>(decimals), ".");
            }
            const std::optional<PlainDecimal> plain = parsePlainDecimal<'.'>(text);
            ASSERT_TRUE(plain.has_value()) << text;
            float fast = 0;
            const bool decided = plainDecimalSingle(*plain, fast);
            // The midpoint times 10^decimals has at most 49 bits: exact in long double.
            const bool tie = static_cast<long double>(digits) ==
                             static_cast<long double>(midpoint) * static_cast<long double>(PLAIN_POWERS[decimals]);
            ASSERT_EQ(decided, !tie && plain->digits <= PLAIN_SINGLE_MOST_DIGITS) << text;
            if (decided) {
                ASSERT_EQ(bitsOfFloat(fast), bitsOfFloat(storedByExtended(*plain))) << text;
            }
        }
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
