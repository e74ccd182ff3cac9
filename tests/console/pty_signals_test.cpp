// The break key and the other signals: the program ends (or stops) with the terminal given
// back exactly as it was found, the cursor visible.
#include "dialogue_test_support.h"
#include "process_state.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <ostream>
#include <string>
#include <sys/wait.h>

namespace penman::testing {
namespace {

// Ends or stops the dialogue from outside while it waits for a key, then compares the terminal
// settings with those taken at the start. Quit key, SIGINT and SIGQUIT must lead to a normal exit
// with status 0, SIGTERM and SIGHUP to an end by that same signal, and SIGTSTP to a stop that
// SIGCONT undoes. Each of these tests first makes sure that the program has reached its key wait,
// so that there is something to restore.
struct BreakCase {
    const char* name;
    std::function<void(PtyProgram&)> pressBreak;
};

void PrintTo(const BreakCase& c, std::ostream* out) { *out << c.name; }

class PtyBreak : public ::testing::TestWithParam<BreakCase> {};

TEST_P(PtyBreak, EndsSilentlyWithTheTerminalRestored) {
    PtyProgram program(dialogue({"ask=First", "ask=Second"}));
    ASSERT_TRUE(program.waitForText("First"));
    program.send("12");
    ASSERT_TRUE(program.waitForText("First12"));
    // Without this check the comparison after the exit would also pass for a program that never
    // changed the settings.
    EXPECT_FALSE(sameTerminalSettings(program.terminalSettings(), program.settingsAtStart())) << "not in raw mode";
    GetParam().pressBreak(program);
    EXPECT_TRUE(exitedWithZero(program.waitForExit()));
    // The partly typed line stays, no new line and no message follow it.
    EXPECT_EQ(program.screen().text(), "First12");
    // Seven characters are on the row, so column 8 means that nothing was written behind them.
    EXPECT_EQ(program.screen().cursorColumn(), 8);
    EXPECT_TRUE(program.screen().cursorVisible());
    EXPECT_TRUE(sameTerminalSettings(program.terminalSettings(), program.settingsAtStart()));
}

INSTANTIATE_TEST_SUITE_P(Keys, PtyBreak,
                         ::testing::Values(BreakCase{"quit_key", [](PtyProgram& p) { p.send("\x1c"); }},
                                           BreakCase{"sigint", [](PtyProgram& p) { p.sendSignal(SIGINT); }},
                                           BreakCase{"sigquit", [](PtyProgram& p) { p.sendSignal(SIGQUIT); }}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// In raw mode the terminal makes no signals of these keys; they arrive as bytes, show as "?" and
// the dialogue goes on to its next step.
TEST(PtyBreak, CtrlCAndCtrlZAreOrdinaryCharacters) {
    PtyProgram program(dialogue({"ask=V", "text=done", "nl"}));
    ASSERT_TRUE(program.waitForText("V"));
    program.send("\x03\x1a\r");
    EXPECT_TRUE(exitedWithZero(program.waitForExit()));
    EXPECT_EQ(program.screen().text(), "V??\ndone");
}

TEST(PtyBreak, BreakTypedAheadOfEnterIsTakenBeforeTheLineEnds) {
    PtyProgram program(dialogue({"ask=V", "write=w", "text=never"}));
    ASSERT_TRUE(program.waitForText("V"));
    // The quit key and Enter arrive together: the break is taken at the key wait, and the
    // Enter behind it is discarded with the other waiting keystrokes.
    program.send("1\x1c\r");
    EXPECT_TRUE(exitedWithZero(program.waitForExit()));
    EXPECT_EQ(program.screen().text().find("never"), std::string::npos);
}

class PtyEndingSignal : public ::testing::TestWithParam<int> {};

TEST_P(PtyEndingSignal, RestoresTheTerminalThenEndsByTheSignal) {
    PtyProgram program(dialogue({"ask=V"}));
    // At the key wait: the prompt shown, the terminal in raw mode and the cursor shown.
    ASSERT_TRUE(program.waitUntil([&](const ScreenGrid& screen) {
        // All three conditions are waited for together, because the prompt can be visible before
        // the program has finished preparing the key wait.
        return screen.text() == "V" && screen.cursorVisible() &&
               !sameTerminalSettings(program.terminalSettings(), program.settingsAtStart());
    }));
    program.sendSignal(GetParam());
    const auto status = program.waitForExit();
    ASSERT_TRUE(status.has_value());
    // Must hold before the next check, as WTERMSIG has a meaning only for a process ended by a
    // signal.
    ASSERT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(WTERMSIG(*status), GetParam());
    EXPECT_TRUE(program.screen().cursorVisible());
    EXPECT_TRUE(sameTerminalSettings(program.terminalSettings(), program.settingsAtStart()));
}

INSTANTIATE_TEST_SUITE_P(Signals, PtyEndingSignal, ::testing::Values(SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& signal) {
                             // Tells just two signals apart. A third one in the list would also be
                             // named "sighup", and GoogleTest requires the names within an
                             // instantiation to be unique.
                             return std::string(signal.param == SIGTERM ? "sigterm" : "sighup");
                         });

TEST(PtyStop, StopGivesTheTerminalBackAndContinueTakesItAgain) {
    PtyProgram program(dialogue({"ask=V", "show", "nl"}));
    ASSERT_TRUE(program.waitForText("V"));
    program.send("4");
    ASSERT_TRUE(program.waitForText("V4"));
    // SIGTSTP can be caught, which gives the program the chance to restore the terminal before it
    // stops; SIGSTOP would not.
    program.sendSignal(SIGTSTP);
    ASSERT_TRUE(program.waitUntil([&](const ScreenGrid& screen) {
        // 'T' is the state of a stopped process. The settings are compared while it is stopped,
        // when a shell would be using the terminal.
        return processState(program.pid()) == 'T' && screen.cursorVisible() &&
               sameTerminalSettings(program.terminalSettings(), program.settingsAtStart());
    }));
    program.sendSignal(SIGCONT);
    // The next keys wait until raw mode is back; sent earlier, they would be handled under the
    // restored settings.
    ASSERT_TRUE(program.waitUntil([&](const ScreenGrid& screen) {
        return !sameTerminalSettings(program.terminalSettings(), program.settingsAtStart()) && screen.cursorVisible();
    }));
    program.send("2\r");
    EXPECT_TRUE(exitedWithZero(program.waitForExit()));
    // The 4 typed before the stop is still part of the line, so the value is 42.
    EXPECT_EQ(program.screen().text(), "V42\n 42");
    EXPECT_TRUE(sameTerminalSettings(program.terminalSettings(), program.settingsAtStart()));
}

} // namespace
} // namespace penman::testing
