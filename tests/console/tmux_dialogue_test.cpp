// A few dialogues on a real terminal emulator, tmux: the wrap, Backspace across it, the
// empty line after a line that ends in the last column, and the quit key. Skipped where tmux
// is not installed.
#include "dialogue_test_support.h"
#include "tmux_session.h"

#include <gtest/gtest.h>

namespace penman::testing {
namespace {

class TmuxDialogue : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TmuxSession::available())
            GTEST_SKIP() << "tmux is not installed";
    }
};

TEST_F(TmuxDialogue, EditingAcrossTheWrapAndZones) {
    TmuxSession tmux(dialogue({"ask=Prompt:", "show", "zone", "text=next", "nl"}), 80, 24);
    ASSERT_TRUE(tmux.started());
    ASSERT_TRUE(tmux.waitForText("Prompt:"));
    tmux.sendLiteral(std::string(74, '0')); // the 73rd lands in column 80, the 74th wraps
    ASSERT_TRUE(tmux.waitForText(std::string(72, '0')));
    tmux.sendKey("BSpace");
    tmux.sendKey("BSpace");
    tmux.sendKey("Left");
    tmux.sendLiteral("95");
    tmux.sendKey("Enter");
    ASSERT_EQ(tmux.waitForExit(), 0);
    // 71 zeros, then 9 in column 79 and 5 in column 80; the number's text ·95· leaves the
    // cursor in column 5, and the separator goes on to column 15.
    EXPECT_EQ(tmux.capture(), (std::vector<std::string>{"Prompt:" + std::string(71, '0') + "95", "",
                                                        " 95" + std::string(11, ' ') + "next"}));
}

TEST_F(TmuxDialogue, NumberEndingInColumn80LeavesAnEmptyLine) {
    TmuxSession tmux(dialogue({"write=" + std::string(66, '.'), "num=-1.234567E-12", "nl", "text=after", "nl"}), 80,
                     24);
    ASSERT_TRUE(tmux.started());
    ASSERT_EQ(tmux.waitForExit(), 0);
    EXPECT_EQ(tmux.capture(), (std::vector<std::string>{std::string(66, '.') + "-1.234567E-12", "", "after"}));
}

TEST_F(TmuxDialogue, QuitKeyEndsSilentlyWithStatus0) {
    TmuxSession tmux(dialogue({"ask=First", "ask=Second"}), 80, 24);
    ASSERT_TRUE(tmux.started());
    ASSERT_TRUE(tmux.waitForText("First"));
    tmux.sendLiteral("12");
    ASSERT_TRUE(tmux.waitForText("First12"));
    tmux.sendKey("C-\\");
    ASSERT_EQ(tmux.waitForExit(), 0);
    EXPECT_EQ(tmux.capture(), (std::vector<std::string>{"First12"}));
    EXPECT_EQ(tmux.cursor(), (std::pair<int, int>{8, 1}));
}

} // namespace
} // namespace penman::testing
