// The console dialogue as a user sees it on a terminal: line editing, print zones, the wrap,
// the start column and the fault line, read off the rendered screen of a pseudo-terminal.
#include "dialogue_test_support.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace penman::testing {
namespace {

// A step of ESC alone is Esc pressed by itself: the next keys follow once the program has
// taken it (sent at once, they would make it a sequence).
const std::string LONE_ESC = "\x1b";

// One run of the line editor: the chunks of keys to send and the screen text expected once the
// program has ended.
struct EditCase {
    const char* name;
    std::vector<std::string> keys; // sent one after another
    std::string screen;
};

void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class PtyLineEditing : public ::testing::TestWithParam<EditCase> {};

// The typed line and the value read from it are checked together, since "show" prints the number
// in the row below. A number is written with a blank in front where a minus sign would stand,
// hence " 17.8".
TEST_P(PtyLineEditing, ShowsTheEditedLineAndReadsItsValue) {
    const EditCase& c = GetParam();
    PtyProgram program(dialogue({"ask=Value", "show", "nl"}));
    ASSERT_TRUE(program.waitForText("Value"));
    for (const auto& keys : c.keys) {
        // Only a chunk that is ESC and nothing else takes this path. An ESC inside a longer chunk,
        // as in "45\x1b[D6\r", is sent with its neighbours and arrives as an arrow key.
        if (keys == LONE_ESC) {
            ASSERT_TRUE(program.pressLoneEscape()) << "the program did not take the Esc";
        } else {
            ASSERT_TRUE(program.send(keys));
        }
    }
    EXPECT_TRUE(exitedWithZero(program.waitForExit()));
    EXPECT_EQ(program.screen().text(), c.screen);
}

// As many characters as an input line holds; the last case of the table cuts its expected rows out
// of it.
const std::string ZEROS_255(255, '0');

// The Up arrow becomes a single character shown as "?", and the number ends in front of it, so
// "1?2" reads as 1. In the last case 255 of the 256 zeros are kept and Backspace leaves 254: 75
// behind "Value", two rows of 80, then 19 and the 7. Had the 256th key counted, 20 zeros would
// stand before the 7.
INSTANTIATE_TEST_SUITE_P(
    Table, PtyLineEditing,
    ::testing::Values(EditCase{"typed", {"17.8\r"}, "Value17.8\n 17.8"},
                      EditCase{"backspace_and_delete",
                               {"12\b\x7f"
                                "3\r"},
                               "Value3\n 3"},
                      EditCase{"left_arrow_is_backspace", {"45\x1b[D6\r"}, "Value46\n 46"},
                      EditCase{"escape_clears_the_line", {"987", LONE_ESC, "5\r"}, "Value5\n 5"},
                      EditCase{"escape_and_enter_give_0", {"987", LONE_ESC, "\r"}, "Value\n 0"},
                      EditCase{"backspace_and_escape_on_an_empty_line", {"\x7f", LONE_ESC, "2\r"}, "Value2\n 2"},
                      EditCase{"other_keys_are_character_0",
                               {"1\x1b[A"
                                "2\r"},
                               "Value1?2\n 1"},
                      // 256 zeros: the last is ignored; Backspace frees a place for the 7.
                      EditCase{"the_256th_key_is_ignored",
                               {std::string(256, '0'), "\x7f"
                                                       "7\r"},
                               "Value" + ZEROS_255.substr(0, 75) + "\n" + ZEROS_255.substr(75, 80) + "\n" +
                                   ZEROS_255.substr(155, 80) + "\n" + ZEROS_255.substr(235, 19) + "7\n 7"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(PtyLineEditing, BackspaceMovesBackAcrossTheWrap) {
    PtyProgram program(dialogue({"ask=Prompt:", "show", "nl"}));
    ASSERT_TRUE(program.waitForText("Prompt:"));
    program.send(std::string(73, '0')); // the last one lands in column 80
    // The seven columns of the prompt and 73 zeros fill the row exactly. The program moves to the
    // next row at once, where a terminal by itself would hold the cursor in column 80 until
    // another character came.
    ASSERT_TRUE(program.waitUntil([](const ScreenGrid& s) { return s.cursorRow() == 2 && s.cursorColumn() == 1; }));
    program.send("\x7f");
    // Waiting for each cursor position before sending more shows that this single Backspace
    // crossed the row boundary, and not a later key.
    ASSERT_TRUE(program.waitUntil([](const ScreenGrid& s) { return s.cursorRow() == 1 && s.cursorColumn() == 80; }));
    // 72 zeros remain, which fill the row up to column 79; the erased cell in column 80 reads as
    // empty.
    EXPECT_EQ(program.screen().row(1), "Prompt:" + std::string(72, '0'));
    EXPECT_TRUE(program.screen().cursorVisible());
    // The literal is split because a hex escape takes in all the hex digits that follow: "\x7f98"
    // would be one escape, not three keys.
    program.send("\x7f"
                 "98"); // 9 in column 79, 8 in column 80
    program.send("\r");
    EXPECT_TRUE(exitedWithZero(program.waitForExit()));
    // Enter right after the wrap: the new line leaves the second row empty.
    EXPECT_EQ(program.screen().text(), "Prompt:" + std::string(71, '0') + "98\n\n 98");
}

// Zones are 14 columns wide and start in columns 1, 15, 29, 43 and 57, which are the offsets 0,
// 14, 28, 42 and 56 below. After " 1013 " the cursor is past the start of the last zone, so the
// separator has nowhere to go in this row and "next" begins the following one.
TEST(PtyLayout, ZonesOfFiveNumbersAndASeparatorFromColumn57StartsANewLine) {
    PtyProgram program(dialogue({"num=20", "zone", "num=25", "zone", "num=18", "zone", "num=150", "zone", "num=1013",
                                 "zone", "text=next", "nl"}));
    EXPECT_TRUE(exitedWithZero(program.waitForExit()));
    std::string first(80, ' ');
    first.replace(0, 4, " 20 ");
    first.replace(14, 4, " 25 ");
    first.replace(28, 4, " 18 ");
    first.replace(42, 5, " 150 ");
    first.replace(56, 6, " 1013 ");
    EXPECT_EQ(program.screen().text(), screenText(first) + "\nnext");
}

// The text fills columns 1 to 14 and leaves the cursor in column 15, already the start of a zone.
// The separator still moves on by a whole zone, to column 29, instead of staying where it is.
TEST(PtyLayout, FourteenCharacterItemThenSeparatorPutsTheNextItemAtColumn29) {
    PtyProgram program(dialogue({"text= PET (mm/d) = ", "zone", "num=2.5", "nl"}));
    EXPECT_TRUE(exitedWithZero(program.waitForExit()));
    EXPECT_EQ(program.screen().row(1), " PET (mm/d) = " + std::string(14, ' ') + " 2.5");
}

// The number takes 13 characters and its trailing blank makes 14, so 66 + 14 = 80 still fits. The
// blank in column 80 wraps the cursor to the second row, and the new line then leaves that row
// empty.
TEST(PtyLayout, FourteenCharacterNumberAtColumn67LeavesAnEmptyLineAfterNewLine) {
    PtyProgram program(dialogue({"write=" + std::string(66, '.'), "num=-1.234567E-12", "nl", "text=after", "nl"}));
    EXPECT_TRUE(exitedWithZero(program.waitForExit()));
    EXPECT_EQ(program.screen().text(), std::string(66, '.') + "-1.234567E-12\n\nafter");
}

// One dot more than in the test above: 67 + 14 = 81 exceeds the width, so the number moves to a
// new row as a whole. The trailing blank counts, as the 13 visible characters alone would have
// fitted.
TEST(PtyLayout, NumberThatDoesNotFitStartsANewLine) {
    PtyProgram program(dialogue({"write=" + std::string(67, '.'), "num=-1.234567E-12", "nl"}));
    EXPECT_TRUE(exitedWithZero(program.waitForExit()));
    EXPECT_EQ(program.screen().text(), std::string(67, '.') + "\n-1.234567E-12");
}

// A text of 100 characters fits in no row, so it is not moved to a new one first. It goes on
// behind "abc", with 77 characters in the first row and 23 in the second.
TEST(PtyLayout, TextLongerThanTheWidthIsWrittenAtOnceAndWraps) {
    const std::string longText(100, 'x');
    PtyProgram program(dialogue({"write=abc", "text=" + longText, "nl"}));
    EXPECT_TRUE(exitedWithZero(program.waitForExit()));
    EXPECT_EQ(program.screen().text(), "abc" + longText.substr(0, 77) + "\n" + longText.substr(77));
}

TEST(PtyStart, FirstPromptGoesWhereTheCursorStoodAndZonesCountFromThere) {
    PtyOptions options;
    // Stands on the screen before the program starts, so the program cannot know of these two
    // columns except by asking the terminal for the cursor position.
    options.priorOutput = "$ ";
    PtyProgram program(dialogue({"text=AB", "zone", "text=C", "nl"}), options);
    EXPECT_TRUE(exitedWithZero(program.waitForExit()));
    // Started in column 3: AB fills 3 and 4, the separator goes on to column 15.
    EXPECT_EQ(program.screen().row(1), "$ AB" + std::string(10, ' ') + "C");
}

TEST(PtyStart, TerminalThatNeverAnswersThePositionQueryDoesNotStallTheStart) {
    PtyOptions options;
    options.priorOutput = "$ ";
    // With no answer, the count of columns is two behind the real screen, and the prompt V ends up
    // in column 17 rather than 15.
    options.answerPositionQuery = false;
    PtyProgram program(dialogue({"text=AB", "zone", "ask=V", "show", "nl"}), options);
    // The console takes column 1: after AB it counts column 3 and writes 12 blanks. (It waits
    // 100 ms for the answer; the bound only has to tell that from waiting for ever.)
    ASSERT_TRUE(program.waitForText("V"));
    program.send("4\r");
    EXPECT_TRUE(exitedWithZero(program.waitForExit()));
    EXPECT_EQ(program.screen().text(), "$ AB" + std::string(12, ' ') + "V4\n 4");
}

// The terminal's answer arrives on the same input as the keystrokes. If any of it were taken as
// typed, its characters would stand behind the V; an empty line and the value 0 show that nothing
// was left over.
TEST(PtyStart, TheAnswerToThePositionQueryIsNeverTypedInput) {
    PtyProgram program(dialogue({"ask=V", "show", "nl"}));
    ASSERT_TRUE(program.waitForText("V"));
    program.send("\r");
    EXPECT_TRUE(exitedWithZero(program.waitForExit()));
    EXPECT_EQ(program.screen().text(), "V\n 0");
}

TEST(PtyStart, CursorIsHiddenExceptWhileALineIsTypedAndShownAtTheEnd) {
    PtyProgram program(dialogue({"text=A", "ask=V", "text=B"}));
    ASSERT_TRUE(program.waitForText("V"));
    // The prompt may be on the screen a moment before the cursor is shown, so this waits for the
    // state instead of reading it once.
    EXPECT_TRUE(program.waitUntil([](const ScreenGrid& screen) { return screen.cursorVisible(); }));
    // Looks in the raw output, because the screen only holds the latest cursor state and no longer
    // tells that it was hidden before.
    EXPECT_NE(program.output().find("\x1b[?25l"), std::string::npos); // hidden before the prompt
    program.send("1\r");
    EXPECT_TRUE(exitedWithZero(program.waitForExit()));
    EXPECT_TRUE(program.screen().cursorVisible());
    EXPECT_EQ(program.screen().text(), "AV1\nB");
    // No new line follows the last text, so the cursor stays right behind the B.
    EXPECT_EQ(program.screen().cursorColumn(), 2);
}

// The same keys are sent under both settings. With a UTF-8 locale the first four show as glyphs of
// three or two bytes, otherwise as "?"; the x stays itself in both.
TEST(PtyGlyphs, ControlCharactersTakeOneColumnEach) {
    for (const bool utf8 : {false, true}) {
        PtyOptions options;
        if (utf8)
            options.environment = {"LANG=C.UTF-8"};
        PtyProgram program(dialogue({"ask=V", "nl"}), options);
        ASSERT_TRUE(program.waitForText("V"));
        program.send(std::string("\t\x03\x1a"
                                 "\xe9x\r",
                                 6));
        EXPECT_TRUE(exitedWithZero(program.waitForExit()));
        EXPECT_EQ(program.screen().row(1), utf8 ? "V\xe2\x97\x8b\xe2\x99\xa5\xe2\x86\x92\xce\x98x" : "V????x");
    }
}

// A dialogue that ends in a fault. Keys are left empty where no step asks for input; where they
// are given, the first prompt must contain a V, as the test waits for that letter before it sends
// them.
struct FaultCase {
    const char* name;
    std::vector<std::string> steps;
    std::string keys;
    std::string screen;
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class PtyFaultReport : public ::testing::TestWithParam<FaultCase> {};

TEST_P(PtyFaultReport, WritesTheErrorLineAfterANewLineAndEnds) {
    const FaultCase& c = GetParam();
    PtyProgram program(dialogue(c.steps));
    if (!c.keys.empty()) {
        ASSERT_TRUE(program.waitForText("V"));
        program.send(c.keys);
    }
    EXPECT_TRUE(exitedWithZero(program.waitForExit()));
    EXPECT_EQ(program.screen().text(), c.screen);
    // Nothing follows the last digit; the cursor stands right behind it, visible.
    const ScreenGrid& screen = program.screen();
    // The row text is plain ASCII here, so its byte count is also its width. A blank written
    // behind the last digit would move the cursor one column further than this allows.
    EXPECT_EQ(screen.cursorColumn(), static_cast<int>(screen.row(screen.cursorRow()).size()) + 1);
    EXPECT_TRUE(screen.cursorVisible());
}

// The first step reports location 2 and the second 3, while "fault=" names code and location
// itself. The new line is written even when the cursor is already in column 1: that gives the
// empty row after the typed line and the leading one in "division_code". A minus sign takes the
// place of the blank before the location, and location 0 drops that part altogether.
INSTANTIATE_TEST_SUITE_P(
    Table, PtyFaultReport,
    ::testing::Values(FaultCase{"typed_overflow", {"ask=V", "ask=W"}, "1E39\r", "V1E39\n\nError 6 at pgm-ctr: 2"},
                      FaultCase{"not_finite_number", {"text=ab", "num=inf"}, "", "ab\nError 6 at pgm-ctr: 3"},
                      FaultCase{"division_code", {"fault=11:37"}, "", "\nError 11 at pgm-ctr: 37"},
                      FaultCase{"no_location_part_for_0", {"write=x", "fault=5:0"}, "", "x\nError 5"},
                      FaultCase{"negative_location", {"fault=6:-4"}, "", "\nError 6 at pgm-ctr:-4"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
} // namespace penman::testing
