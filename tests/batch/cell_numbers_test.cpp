// The cells of a batch table: which are numbers, and the value typing them gives.
#include "cell_numbers.h"
#include "cell_rules.h"
#include "numbers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace penman::batch {
namespace {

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

// With a decimal comma a cell gives the value that typing it with a point gives, whether
// it is a plain decimal or goes to the number reader; a point is no number, and a text of
// --na (by its text, or a number by its value) is missing.
TEST(CellReading, WithADecimalCommaAndMissingTexts) {
    struct Case {
        std::string cell;
        CellVerdict verdict;
        std::string typedAs; // the line typed with a point, for a Number
    };
    const std::vector<Case> cases = {
        {" -12,5 ", CellVerdict::Number, "-12.5"},
        {"0,123456789", CellVerdict::Number, "0.123456789"}, // more decimals than the plain reading takes
        {"2,5E1", CellVerdict::Number, "2.5E1"},
        {"1E39", CellVerdict::Number, "1E39"},
        {"1.013", CellVerdict::PointInDecimalComma, ""},
        {"1.013,25", CellVerdict::PointInDecimalComma, ""},
        {"17,8x", CellVerdict::NotANumber, ""},
        {"1,2,3", CellVerdict::NotANumber, ""},
        {"NA", CellVerdict::Missing, ""},
        {" -9999 ", CellVerdict::Missing, ""},
        {"-9999,0", CellVerdict::Missing, ""}, // the value of the code named
        {"-9999,5", CellVerdict::Number, "-9999.5"},
        {"", CellVerdict::Empty, ""},
        {"0," + std::string(254, '1'), CellVerdict::TooLong, ""},
    };
    const CellRules rules = testing::rulesWith(true, "-9999;NA");
    for (const Case& c : cases) {
        SCOPED_TRACE("cell '" + c.cell + "'");
        const CellReading reading = readCell(c.cell, rules);
        EXPECT_EQ(reading.verdict, c.verdict);
        if (c.verdict == CellVerdict::Number) {
            EXPECT_TRUE(sameExtended(reading.value, typed(c.typedAs))) << "not the value typing it gives";
        }
    }
}

// A cell read straight to its stored Single gives what readCell's value stores as, and the
// same text; any cell that is no plain decimal, or whose value may be a missing-value
// code's, is left to readCell.
TEST(CellReading, StoredCellIsTheStoreOfTheCellsValue) {
    struct Case {
        std::string cell;
        bool decimalComma;
        const char* missing;
        bool stored; // read straight to its Single
    };
    const std::vector<Case> cases = {
        {"  -12.5 ", false, "", true},
        {"\t1013.2", false, "", true},
        {"-0", false, "", true},
        {"+.5", false, "", true},
        {"16777217.0000001", false, "", true},
        {"-12,5", true, "", true},
        {"-12.5", true, "", false},             // a point where the comma is the decimal mark
        {"17,8", false, "", false},             // no number
        {"1E3", false, "", false},              // a number, but not a plain decimal
        {"16777217", false, "", false},         // a tie between two Singles
        {"9007199254740993", false, "", false}, // more digits than a double holds
        {"", false, "", false},
        {"-12.5", false, "-9999", true},    // no code's value
        {"-9999.0", false, "-9999", false}, // a code's value: readCell makes it missing
        {"-12.50", false, "NA;-12.5", false},
        {"-9999", false, "NA", true}, // a code by text is no number's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("cell '" + c.cell + "'" + (c.decimalComma ? " with a decimal comma" : "") + " --na '" + c.missing +
                     "'");
        const CellRules rules = testing::rulesWith(c.decimalComma, c.missing);
        const std::optional<StoredCell> stored = readStoredCell(c.cell, rules);
        ASSERT_EQ(stored.has_value(), c.stored);
        if (!stored)
            continue;
        const CellReading reading = readCell(c.cell, rules);
        ASSERT_EQ(reading.verdict, CellVerdict::Number);
        EXPECT_EQ(stored->text, reading.text);
        EXPECT_EQ(Single::fromFloat(stored->single).bits(), storeSingle(reading.value).bits());
    }
}

} // namespace
} // namespace penman::batch
