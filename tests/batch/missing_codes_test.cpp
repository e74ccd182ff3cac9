// Missing-value codes: a number code matches every cell of its value under the decimal
// mark in use, any other code its text alone; the --na list splits where a decimal comma
// cannot be meant.
#include "cell_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace penman::batch {
namespace {

// Both tests feed an --na list through addListedCodes into CellRules and then ask readCell for its
// verdict. The first test checks matching by value and by text, the second how the list is cut
// into codes. The decimal mark has to be the same for list and cell, since it decides both the
// splitting and the values.
TEST(MissingCodes, ACodeMatchesTheCellsOfItsValue) {
    struct Case {
        std::string codes;
        bool decimalComma;
        std::string cell;
        bool missing;
    };
    const std::vector<Case> cases = {
        {"-9999", false, "-9999", true},
        {"-9999", false, "-9999.0", true},
        {"-9999", false, " -9999.000 ", true},
        {"-9999", false, "-9.999E3", true},
        {"-9999.0", false, "-9999", true},
        {"-9999", false, "-9999.5", false},
        {"-9999", false, "9999", false},
        {"-9999", false, "-99990", false},
        {"-999.9", false, "-999.90", true},
        {"-999.9", false, "-999.8999", false},
        {"-9999", true, "-9999,0", true},
        {"-999,9", true, "-999,90", true},
        {"-999,9", true, "-999", false},
        {"0", false, "-0.0", true},
        {"NA", false, "NA", true},
        {"NA", false, "na", false}, // a text code matches its text alone
        {"-9999;NA", true, "NA", true},
        {"-9999;NA", true, "-9999,00", true},
        {"-9999,NA", false, "NA", true},
        {"-9999,NA", false, "-9999.0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("--na '" + c.codes + "'" + (c.decimalComma ? " with a decimal comma" : "") + ", cell '" + c.cell +
                     "'");
        // The cell is read under the mark the codes were parsed with: "-9999,0" equals the code
        // -9999 only with a decimal comma.
        const CellReading reading = readCell(c.cell, testing::rulesWith(c.decimalComma, c.codes.c_str()));
        EXPECT_EQ(reading.verdict == CellVerdict::Missing, c.missing);
    }
}

TEST(MissingCodes, TheListSplitsAtSemicolonsAndAtCommasOnlyWithThePoint) {
    struct Case {
        std::string list;
        bool decimalComma;
        bool anyCode;
        std::vector<std::string> missing, kept;
    };
    // With a decimal comma "-999,9" is one code, so the cells "-999" and "9" stay; with the point
    // it is two codes and "-999.9" stays. The empty items of "-9999;;" must not become a code that
    // matches empty cells.
    const std::vector<Case> cases = {
        {"-999,9", true, true, {"-999,9"}, {"-999", "9"}},
        {"-999,9", false, true, {"-999", "9"}, {"-999.9"}},
        {" -9999 ; NA ", false, true, {"-9999", "NA"}, {"-999"}},
        {"-9999;;", true, true, {"-9999"}, {""}},
        {";,", false, false, {}, {"0"}},
        {" ", true, false, {}, {"0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("--na '" + c.list + "'" + (c.decimalComma ? " with a decimal comma" : ""));
        CellRules rules;
        rules.decimalComma = c.decimalComma;
        // The return value says whether the list gave a code at all: ";," and a lone blank give
        // none.
        EXPECT_EQ(addListedCodes(rules.missing, c.list, c.decimalComma), c.anyCode);
        for (const std::string& cell : c.missing)
            EXPECT_EQ(readCell(cell, rules).verdict, CellVerdict::Missing) << cell;
        for (const std::string& cell : c.kept)
            EXPECT_NE(readCell(cell, rules).verdict, CellVerdict::Missing) << cell;
    }
}

} // namespace
} // namespace penman::batch
