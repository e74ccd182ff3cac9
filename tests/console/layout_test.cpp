#include "layout.h"

#include <gtest/gtest.h>

#include <string>

namespace penman::console {
namespace {

// Places `count` characters; returns how many of them wrapped the cursor to the next line.
int place(Layout& layout, int count) {
    int wraps = 0;
    for (int i = 0; i < count; ++i)
        wraps += layout.advance() ? 1 : 0;
    return wraps;
}

TEST(LayoutWriting, WrapsAfterTheLastColumnOnly) {
    Layout layout(80, 78);
    EXPECT_FALSE(layout.advance()); // written in 78
    EXPECT_FALSE(layout.advance()); // written in 79
    EXPECT_EQ(layout.column(), 80);
    EXPECT_TRUE(layout.advance()); // written in 80: on to column 1 of the next line
    EXPECT_EQ(layout.column(), 1);
}

TEST(LayoutWriting, FourteenCharactersFromColumn67EndInColumn80AndWrap) {
    Layout layout(80, 67);
    EXPECT_EQ(place(layout, 14), 1);
    EXPECT_EQ(layout.column(), 1);
}

TEST(LayoutWriting, ATextLongerThanTheWidthWrapsAsOftenAsItMust) {
    Layout layout(20, 5);
    EXPECT_EQ(place(layout, 50), 2); // 16 on the first line, 20 on the second, 14 left
    EXPECT_EQ(layout.column(), 15);
}

TEST(LayoutStart, ColumnIsKeptWithinTheScreenAndUnknownWidthIs80) {
    EXPECT_EQ(Layout(40, 99).column(), 40);
    EXPECT_EQ(Layout(40, 0).column(), 1);
    EXPECT_EQ(Layout(0, 1).width(), 80);
}

struct FitCase {
    int width;
    int column;
    std::size_t length;
    bool newLineFirst;
};

// "width_80_column_67_length_14_same_line": the case's test name and its text in a failure.
std::string nameOf(const FitCase& c) {
    return "width_" + std::to_string(c.width) + "_column_" + std::to_string(c.column) + "_length_" +
           std::to_string(c.length) + (c.newLineFirst ? "_new_line" : "_same_line");
}
void PrintTo(const FitCase& c, std::ostream* out) { *out << nameOf(c); }

class LayoutFitRule : public ::testing::TestWithParam<FitCase> {};

TEST_P(LayoutFitRule, StartsANewLineOnlyForAnItemThatRunsPastWAndFitsOnALine) {
    const FitCase& c = GetParam();
    EXPECT_EQ(Layout(c.width, c.column).itemNeedsNewLine(c.length), c.newLineFirst)
        << "W=" << c.width << " column " << c.column << " length " << c.length;
}

INSTANTIATE_TEST_SUITE_P(Table, LayoutFitRule,
                         ::testing::Values(FitCase{80, 67, 14, false}, // ends exactly in column 80
                                           FitCase{80, 68, 14, true}, FitCase{80, 80, 1, false},
                                           FitCase{80, 80, 2, true}, FitCase{80, 2, 80, true}, // as long as W
                                           FitCase{80, 2, 81, false},                          // longer than W
                                           FitCase{80, 1, 80, false}, FitCase{20, 10, 12, true}),
                         [](const ::testing::TestParamInfo<FitCase>& row) { return nameOf(row.param); });

struct ZoneCase {
    int width;
    int column;
    int blanks; // 0: a new line instead
};

// "width_80_column_2_13_blanks" or "width_80_column_57_new_line".
std::string nameOf(const ZoneCase& c) {
    return "width_" + std::to_string(c.width) + "_column_" + std::to_string(c.column) +
           (c.blanks == 0 ? "_new_line" : "_" + std::to_string(c.blanks) + "_blanks");
}
void PrintTo(const ZoneCase& c, std::ostream* out) { *out << nameOf(c); }

class LayoutZones : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(LayoutZones, MoveToTheNextZoneOrStartANewLine) {
    const ZoneCase& c = GetParam();
    EXPECT_EQ(Layout(c.width, c.column).zoneBlanks(), c.blanks) << "W=" << c.width << " column " << c.column;
}

INSTANTIATE_TEST_SUITE_P(Table, LayoutZones,
                         ::testing::Values(ZoneCase{80, 1, 14}, // on a zone's first column: a whole zone
                                           ZoneCase{80, 15, 14}, ZoneCase{80, 43, 14}, ZoneCase{80, 2, 13},
                                           ZoneCase{80, 6, 9}, ZoneCase{80, 56, 1}, // to 57, the last zone
                                           ZoneCase{80, 57, 0},                     // from the last zone on
                                           ZoneCase{80, 70, 0}, ZoneCase{80, 80, 0}, ZoneCase{42, 15, 0},
                                           ZoneCase{43, 15, 14}, ZoneCase{14, 1, 0}),
                         [](const ::testing::TestParamInfo<ZoneCase>& row) { return nameOf(row.param); });

TEST(LayoutZones, AFourteenCharacterItemThenASeparatorPutsTheNextItemAtColumn29) {
    Layout layout(80, 1);
    place(layout, 14);
    ASSERT_EQ(layout.column(), 15);
    place(layout, layout.zoneBlanks());
    EXPECT_EQ(layout.column(), 29);
}

TEST(LayoutBackspace, StepsBackWithinTheLineAndAcrossTheWrap) {
    Layout layout(80, 79);
    EXPECT_FALSE(layout.advance());
    EXPECT_TRUE(layout.advance()); // the character in column 80 wrapped
    EXPECT_TRUE(layout.stepBack());
    EXPECT_EQ(layout.column(), 80);
    EXPECT_FALSE(layout.stepBack());
    EXPECT_EQ(layout.column(), 79);
}

} // namespace
} // namespace penman::console
