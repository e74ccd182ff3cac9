#include "big_unsigned.h"
#include "numbers_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace penman::testing {
namespace {

struct FieldCase {
    std::string line;
    Extended value;
    std::size_t position; // the read position afterwards
};

// mantissa · 10^exponent rounded once, from exact arithmetic; the reader must reach the
// same value whenever its power of ten is exact (|n| ≤ 27).
Extended decimal(std::uint64_t mantissa, int exponent) { return BigUnsigned::nearestDecimal(mantissa, exponent); }

// Each line gives its value and read position, and signals no arithmetic event: reading a
// number never becomes a fault of the statement that stores it.
void expectFields(const std::vector<FieldCase>& cases) {
    for (const FieldCase& c : cases) {
        SCOPED_TRACE("line \"" + c.line + "\"");
        clearEvents();
        std::size_t position = 0;
        const Extended value = readNumberField(c.line, position);
        EXPECT_EQ(bitsOf(value), bitsOf(c.value));
        EXPECT_EQ(position, c.position);
        EXPECT_FALSE(signalledFault().has_value());
    }
}

TEST(ReadNumberField, DecimalForms) {
    expectFields({
        {"17.8", decimal(178, -1), 4},
        {"  -3.5e2x", integer(-350), 8},
        {"1d2", integer(100), 3},
        {"1.5E+3", integer(1500), 6},
        {"2.5D-1", decimal(25, -2), 6},
        {"000123.45", decimal(12345, -2), 9},
        {".5", decimal(5, -1), 2},
        {"0.0001234", decimal(1234, -7), 9},
        {"+42", integer(42), 3},
        {"\t\n 42", integer(42), 5},
        {"1200", integer(1200), 4},
        {"7.", integer(7), 2},
        {" -0", -integer(0), 3},
    });
}

// The first 18 significant digits are kept; later ones are dropped without rounding but
// still move the point.
TEST(ReadNumberField, EighteenSignificantDigits) {
    expectFields({
        {"123456789012345678901", decimal(123456789012345678, 3), 21},
        // 1234567890123456789 itself is an Extended value: reading it as …780 shows the
        // 19th digit dropped, not rounded.
        {"1234567890123456789", integer(1234567890123456780), 19},
        {"0.1234567890123456789", decimal(123456789012345678, -18), 21},
        {"12345678901234567890E-20", decimal(123456789012345678, -18), 24},
        {"0.00001234567890123456789", decimal(123456789012345678, -22), 25},
        {"1.0000000000000000009", integer(1), 21},
    });
}

// Lines whose longest valid beginning is shorter than the text, or that hold no number.
TEST(ReadNumberField, MalformedLinesReadTheirValidBeginning) {
    expectFields({
        {"", integer(0), 0},
        {"abc", integer(0), 0},
        {"-", -integer(0), 1},
        {".", integer(0), 1},
        {"E5", integer(0), 2},
        {"0E5000", integer(0), 6},
        {"0.000", integer(0), 5},
        {"1.2.3", decimal(12, -1), 3},
        {"12abc", integer(12), 2},
        {"+-5", integer(0), 1},
        {"-+5", -integer(0), 1},
        {"1e", integer(1), 2},
        {"1e+", integer(1), 3},
        {"1E-x", integer(1), 3},
    });
}

// After the number the blanks are consumed, and one comma with the blanks behind it.
TEST(ReadNumberField, CommaAfterTheNumber) {
    expectFields({
        {"1,2", integer(1), 2},
        {"1 2", integer(1), 2},
        {"1 , 2", integer(1), 4},
        {"1,,2", integer(1), 2},
        {"&hff, 3", integer(255), 6},
    });
    const std::string line = "1, 2";
    std::size_t position = 0;
    EXPECT_EQ(bitsOf(readNumberField(line, position)), bitsOf(integer(1)));
    EXPECT_EQ(bitsOf(readNumberField(line, position)), bitsOf(integer(2)));
    EXPECT_EQ(position, line.size());
}

TEST(ReadNumberField, ExponentLimits) {
    const Extended top = twoToThe127();
    expectFields({
        {"1E4932", top, 6},
        {"-1E4932", -top, 7},
        {"1E5000", top, 6},
        {"0.1E4933", top, 8},
        {"1E1234567", top, 9}, // the exponent stops at 9999
        {"1E-5000", integer(0), 7},
        {"-1E-5000", -integer(0), 8},
        {"1E-99999", integer(0), 8},
        {"1E-4933", integer(0), 7}, // n = -4933: below the range of the divisor
    });
    std::size_t position = 0;
    const Extended tiny = readNumberField("1E-4932", position);
    EXPECT_TRUE(tiny.isSubnormal());
    EXPECT_FALSE(tiny.signBit());
    // Just below 10^4932 the product stays inside the Extended range.
    for (const char* line : {"9.99999999999999999999E4931", "-999999999999999999999E4911"}) {
        position = 0;
        const Extended largest = readNumberField(line, position);
        EXPECT_TRUE(largest.isFinite()) << line;
        EXPECT_EQ(largest.binaryExponent(), 16383) << line;
    }
}

TEST(ReadNumberField, RadixForms) {
    expectFields({
        {"&HFF", integer(255), 4},
        {"&hffff", integer(-1), 6},
        {"&H8000", integer(-32768), 6},
        {"&H7FFF", integer(32767), 6},
        {"&H10000", integer(0), 7},
        {"&HG", integer(0), 2},
        {"&B101", integer(5), 5},
        {"&b1012", integer(5), 5},
        {"&O17", integer(15), 4},
        {"&q17", integer(15), 4},
        {"&17", integer(15), 3},
        {"&18", integer(1), 2},
        {"&", integer(0), 1},
        {"&zz", integer(0), 1},
        {"&HFFFFFFFFFFFFFFFFFFFF", integer(0), 22},
        {"-&H10", -integer(0), 1},
        {"+&H10", integer(0), 1},
    });
}

} // namespace
} // namespace penman::testing
