// The screen renderer of the test support: the end-to-end tests of every program read the
// screen through it, so its wrap and cursor rules must be those of a real terminal.
#include "screen_grid.h"

#include <gtest/gtest.h>

#include <string>

namespace penman::testing {
namespace {

TEST(ScreenGrid, WrapIsDeferredUntilTheNextCharacter) {
    ScreenGrid screen(10, 4);
    screen.feed("0123456789");
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 10);
    screen.feed("\r\n"); // a new line right after the last column: one line down, not two
    screen.feed("a");
    EXPECT_EQ(screen.text(), "0123456789\na");
    screen.feed("bcdefghijk");
    EXPECT_EQ(screen.text(), "0123456789\nabcdefghij\nk");
}

TEST(ScreenGrid, CursorMovesErasesAndVisibility) {
    ScreenGrid screen(10, 4);
    screen.feed("abcdef\x1b[?25l\b\b \bX\r\nline\x1b[A\x1b[9GY\x1b[2;1H\x1b[K");
    EXPECT_EQ(screen.text(), "abcdXf  Y");
    EXPECT_FALSE(screen.cursorVisible());
    screen.feed("\x1b[?25h\x1b[31mZ\x1b[0m");
    EXPECT_TRUE(screen.cursorVisible());
    EXPECT_EQ(screen.row(2), "Z");
}

TEST(ScreenGrid, ScrollsAndKeepsTheRowsScrolledOff) {
    ScreenGrid screen(5, 2);
    screen.feed("one\r\ntwo\r\nthree\r\n");
    EXPECT_EQ(screen.text(), "three");
    EXPECT_EQ(screen.transcript(), "one\ntwo\nthree");
}

TEST(ScreenGrid, Utf8GlyphTakesOneCellAndQueriesRecordTheCursor) {
    ScreenGrid screen(10, 3);
    screen.feed("a\xe2\x99\xa5"
                "b\x1b[6n");
    EXPECT_EQ(screen.row(1), "a\xe2\x99\xa5"
                             "b");
    EXPECT_EQ(screen.cursorColumn(), 4);
    const auto queries = screen.takePositionQueries();
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0], (std::pair<int, int>{1, 4}));
    EXPECT_TRUE(screen.takePositionQueries().empty());
}

} // namespace
} // namespace penman::testing
