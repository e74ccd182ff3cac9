// pet_dewpoint.exe in Wine's console on a Unix terminal (tmux), beside pet_dewpoint of the
// Linux build typing the same keys in the same terminal: the same screen, cursor and status.
// Typing, Backspace across the wrap, Left, Enter, a narrow console, a fault's error line, the
// code page 437 glyphs of typed characters, and the terminal usable after the program. (Esc
// is left to the key-event tests: Wine's console takes an ESC from the terminal as the Alt
// prefix of the next key.) Skipped where Wine or tmux is missing.
#include "deadline.h"
#include "tmux_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace penman::testing {
namespace {

const std::string LINUX_PROGRAM = PET_DEWPOINT_PATH;
const std::string WINDOWS_PROGRAM = PET_DEWPOINT_EXE;
const std::string WINE = WINE64_PATH;
const std::string EVENT_HELPER = CONSOLE_EVENT_HELPER_EXE;
constexpr int ROWS = 50;
// The bound of every wait: Wine's start, and each key's echo, take far less even on a slow,
// loaded machine; a wait ends as soon as what it waits for is there.
constexpr auto WINE_START = std::chrono::milliseconds{60000};

const std::vector<std::string> PROMPTS = {"Enter insolation", "Enter air temperature", "Enter dew point",
                                          "Enter wind at 150 cm", "Enter barometric pressure"};

// What is typed at one prompt: literal text, or a key by its tmux name in braces ("{BSpace}").
using Answer = std::vector<std::string>;

struct Screen {
    std::vector<std::string> rows;
    std::pair<int, int> cursor;
    bool cursorVisible;
    std::optional<int> status;
};

// What the pane shows: its rows and the cursor.
std::pair<std::vector<std::string>, std::pair<int, int>> paneView(const TmuxSession& tmux) {
    return {tmux.capture(), tmux.cursor()};
}

// Types each step once the program has shown the one before: every step here changes the
// pane (a character, its removal, the cursor moving back, the next prompt).
void type(TmuxSession& tmux, const Answer& answer) {
    for (const std::string& step : answer) {
        const auto before = paneView(tmux);
        if (step.size() > 2 && step.front() == '{' && step.back() == '}')
            tmux.sendKey(step.substr(1, step.size() - 2));
        else
            tmux.sendLiteral(step);
        const Deadline deadline(WINE_START);
        while (paneView(tmux) == before) {
            if (deadline.passed()) {
                ADD_FAILURE() << "the pane did not change after " << step;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds{10});
        }
    }
}

// Answers the prompts one by one, each once it has appeared, and waits for the end.
Screen runDialogue(const std::vector<std::string>& argv, int columns, const std::vector<Answer>& answers) {
    TmuxSession tmux(argv, columns, ROWS);
    EXPECT_TRUE(tmux.started());
    for (std::size_t i = 0; i < answers.size(); ++i) {
        if (!tmux.waitForText(PROMPTS.at(i), WINE_START)) {
            ADD_FAILURE() << "no prompt \"" << PROMPTS[i] << "\" from " << argv.back();
            break;
        }
        type(tmux, answers[i]);
    }
    const auto status = tmux.waitForExit(WINE_START);
    return {tmux.capture(), tmux.cursor(), tmux.cursorVisible(), status};
}

void expectTheSameScreens(const Screen& windows, const Screen& linux) {
    EXPECT_EQ(windows.rows, linux.rows);
    EXPECT_EQ(windows.cursor, linux.cursor);
    EXPECT_TRUE(windows.cursorVisible);
    EXPECT_EQ(windows.status, 0);
    EXPECT_EQ(linux.status, 0);
}

class WineConsole : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TmuxSession::available())
            GTEST_SKIP() << "tmux is not installed";
        if (WINE.empty() || access(WINE.c_str(), X_OK) != 0)
            GTEST_SKIP() << "Wine is not installed (Debian's wine64)";
        ASSERT_EQ(access(WINDOWS_PROGRAM.c_str(), R_OK), 0) << "no " << WINDOWS_PROGRAM << ": build it first";
    }

    Screen runBoth(int columns, const std::vector<Answer>& answers, Screen& linux) const {
        linux = runDialogue({LINUX_PROGRAM}, columns, answers);
        return runDialogue({WINE, WINDOWS_PROGRAM}, columns, answers);
    }
};

TEST_F(WineConsole, TypingBackspaceAcrossTheWrapLeftAndEnter) {
    // The prompt ends in column 33 of 40: the seventh zero fills column 40, the 9 wraps.
    // Two Backspaces take the 9 and, across the wrap, the zero in column 40; Left one more
    // zero, three Backspaces the rest: 20 is left.
    const std::vector<Answer> answers = {
        {"2000000", "9", "{BSpace}", "{BSpace}", "{Left}", "{BSpace}", "{BSpace}", "{BSpace}", "{Enter}"},
        {"25", "{Enter}"},
        {"15", "{Enter}"},
        {"150", "{Enter}"},
        {"1000", "{Enter}"}};
    Screen linux;
    const Screen windows = runBoth(40, answers, linux);
    expectTheSameScreens(windows, linux);
    ASSERT_GE(windows.rows.size(), 2u);
    EXPECT_EQ(windows.rows[0], "Enter insolation, Qs (MJ/(m2*d): 20");
    EXPECT_EQ(windows.rows[1], "Enter air temperature, Ta (C): 25");
    // The fit rule puts the last number on a line of its own.
    EXPECT_EQ(std::vector<std::string>(windows.rows.end() - 2, windows.rows.end()),
              (std::vector<std::string>{" PET (mm/d) =", " 4.722873"}));
}

TEST_F(WineConsole, ANarrowConsoleWrapsThePromptsAndShowsTheErrorLine) {
    const std::vector<Answer> answers = {
        {"20", "{Enter}"}, {"-18", "{Enter}"}, {"15", "{Enter}"}, {"150", "{Enter}"}, {"1000", "{Enter}"}};
    Screen linux;
    const Screen windows = runBoth(30, answers, linux);
    expectTheSameScreens(windows, linux);
    ASSERT_GE(windows.rows.size(), 2u);
    EXPECT_EQ(windows.rows[0], "Enter insolation, Qs (MJ/(m2*d");
    EXPECT_EQ(windows.rows[1], "): 20");
    EXPECT_EQ(windows.rows.back(), "Error 5 at pgm-ctr: 11");
}

TEST_F(WineConsole, TypedCharactersShowTheirCodePage437Glyphs) {
    // Wine reads the terminal's UTF-8 only in a UTF-8 locale. ä is 132, ☺ and Ctrl+A are 1,
    // € (not in code page 437) is 0, which shows as a blank; Backspace takes the last ☺.
    TmuxSession tmux({"env", "LC_ALL=C.UTF-8", WINE, WINDOWS_PROGRAM}, 80, 24);
    ASSERT_TRUE(tmux.started());
    ASSERT_TRUE(tmux.waitForText(PROMPTS[0], WINE_START));
    type(tmux, {"\u00e4\u263a\u20acx", "{C-a}", "{C-a}", "{BSpace}"});
    ASSERT_TRUE(tmux.waitForText("x\u263a", WINE_START));
    type(tmux, {"{Enter}"});
    ASSERT_TRUE(tmux.waitForText(PROMPTS[1], WINE_START));
    type(tmux, {"1E39", "{Enter}"});
    ASSERT_EQ(tmux.waitForExit(WINE_START), 0);
    EXPECT_EQ(tmux.capture(),
              (std::vector<std::string>{"Enter insolation, Qs (MJ/(m2*d): \u00e4\u263a x\u263a",
                                        "Enter air temperature, Ta (C): 1E39", "", "Error 6 at pgm-ctr: 2"}));
}

// The path of a file as Wine names it (its drive Z: is the root folder).
std::string windowsPath(const std::string& path) {
    std::string windows = "Z:" + path;
    for (char& c : windows)
        c = c == '/' ? '\\' : c;
    return windows;
}

// The program under the helper that sends the console's control event once `trigger` exists
// and exits with 0 only when the program ended with 0 and left the console's modes and
// cursor as it found them.
std::vector<std::string> underEventHelper(const std::string& trigger, bool pipeInput = false) {
    std::vector<std::string> argv = {WINE, EVENT_HELPER, windowsPath(WINDOWS_PROGRAM), windowsPath(trigger)};
    if (pipeInput)
        argv.push_back("pipe");
    return argv;
}

std::string triggerFile() { return "/tmp/penman-console-event-" + std::to_string(getpid()); }

TEST_F(WineConsole, TheBreakEndsAtOnceSilentlyAndGivesTheConsoleBack) {
    const std::string trigger = triggerFile();
    std::remove(trigger.c_str());
    TmuxSession tmux(underEventHelper(trigger), 80, 24);
    ASSERT_TRUE(tmux.started());
    ASSERT_TRUE(tmux.waitForText(PROMPTS[0], WINE_START));
    type(tmux, {"20", "{Enter}"});
    ASSERT_TRUE(tmux.waitForText(PROMPTS[1], WINE_START));
    type(tmux, {"12"});
    ASSERT_TRUE(tmux.waitForText("(C): 12", WINE_START));
    std::ofstream{trigger}.put('\n');
    const auto status = tmux.waitForExit(WINE_START);
    std::remove(trigger.c_str());
    EXPECT_EQ(status, 0) << "105-107: the console was not given back as found";
    EXPECT_EQ(tmux.capture(),
              (std::vector<std::string>{"Enter insolation, Qs (MJ/(m2*d): 20", "Enter air temperature, Ta (C): 12"}));
}

TEST_F(WineConsole, TheBreakEndsAWaitForAPipeThatBringsNothing) {
    const std::string trigger = triggerFile() + "-pipe";
    std::remove(trigger.c_str());
    TmuxSession tmux(underEventHelper(trigger, true), 80, 24);
    ASSERT_TRUE(tmux.started());
    ASSERT_TRUE(tmux.waitForText(PROMPTS[0], WINE_START));
    std::ofstream{trigger}.put('\n');
    const auto status = tmux.waitForExit(WINE_START);
    std::remove(trigger.c_str());
    EXPECT_EQ(status, 0) << "104: the program did not end; 105-107: the console was not given back as found";
    EXPECT_EQ(tmux.capture(), (std::vector<std::string>{"Enter insolation, Qs (MJ/(m2*d):"}));
}

TEST_F(WineConsole, AnErrorLineEndGivesTheConsoleBack) {
    TmuxSession tmux(underEventHelper(triggerFile() + "-never"), 80, 24);
    ASSERT_TRUE(tmux.started());
    ASSERT_TRUE(tmux.waitForText(PROMPTS[0], WINE_START));
    type(tmux, {"1E39", "{Enter}"});
    EXPECT_EQ(tmux.waitForExit(WINE_START), 0) << "105-107: the console was not given back as found";
    EXPECT_EQ(tmux.capture(),
              (std::vector<std::string>{"Enter insolation, Qs (MJ/(m2*d): 1E39", "", "Error 6 at pgm-ctr: 1"}));
}

// The programs write an argument, and the table mode its file names, its summary and its
// errors, to a console through the console's Unicode output: each character shows as itself
// (written as UTF-8 bytes, the console's code page made "Å»Ã³Å?w" of "Żółw" and "â??" of the
// summary's dash).
TEST_F(WineConsole, TheTableModesTextsShowTheirCharacters) {
    const std::string folder = "/tmp/penman-console-table-" + std::to_string(getpid());
    mkdir(folder.c_str(), 0700);
    const std::string table = folder + "/Żółw.csv";
    std::ofstream(table) << "miejsce;Qs;Ta;Td;vp;p\nŁódź;20;17,8;12;140;1005\n";
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> shown; // rows the pane shows, each a whole row
    };
    const std::vector<Case> cases = {
        {{"Kraków"}, {"pet_dewpoint: unexpected argument 'Kraków'"}},
        {{"--csv", windowsPath(folder + "/Kraków.csv")},
         {"pet_dewpoint: cannot read '" + windowsPath(folder + "/Kraków.csv") + "': No such file or directory"}},
        {{"--csv", windowsPath(table)},
         {"miejsce;Qs;Ta;Td;vp;p;Qn;delta_ratio;gamma_ratio;es_Ta;e;Ea;E;PET;error;reason",
          "  1 row (line 2): Ta: \"17,8\" is not a number — decimal commas? try --decimal-comma"}},
    };
    for (const Case& c : cases) {
        // Wine in a UTF-8 locale hands the names over as they are (windows_program_test.cpp).
        std::vector<std::string> argv = {"env", "LC_ALL=C.UTF-8", WINE, WINDOWS_PROGRAM};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        TmuxSession tmux(argv, 120, ROWS); // room for the usage text
        ASSERT_TRUE(tmux.started());
        tmux.waitForExit(WINE_START);
        const std::vector<std::string> rows = tmux.capture();
        for (const std::string& row : c.shown)
            EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << "no row \"" << row << "\" among:\n"
                                                                            << ::testing::PrintToString(rows);
    }
    std::remove(table.c_str());
    rmdir(folder.c_str());
}

// Whether the terminal at `path` is in the line mode a shell reads in: lines, echoed.
bool inLineMode(const std::string& path) {
    const int terminal = open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    termios settings{};
    const bool read = terminal >= 0 && tcgetattr(terminal, &settings) == 0;
    if (terminal >= 0)
        close(terminal);
    return read && (settings.c_lflag & ICANON) && (settings.c_lflag & ECHO);
}

TEST_F(WineConsole, TheTerminalIsUsableAfterTheProgram) {
    // After the program a shell reads a line: the terminal echoes it again, line by line.
    // The shell marks that the program has ended before it reads.
    const std::string ended = triggerFile() + "-ended";
    std::remove(ended.c_str());
    TmuxSession tmux(
        {"sh", "-c", "\"$0\" \"$1\"; : > \"$2\"; read -r line; echo \"read:$line\"", WINE, WINDOWS_PROGRAM, ended}, 80,
        24);
    ASSERT_TRUE(tmux.started());
    ASSERT_TRUE(tmux.waitForText(PROMPTS[0], WINE_START));
    type(tmux, {"1E39", "{Enter}"});
    ASSERT_TRUE(tmux.waitForText("Error 6 at pgm-ctr: 1", WINE_START));
    // Wine has given the terminal back: the program has ended and the terminal is in line mode.
    const std::string terminal = tmux.paneTerminal();
    const Deadline deadline(WINE_START);
    while (access(ended.c_str(), F_OK) != 0 || !inLineMode(terminal)) {
        ASSERT_FALSE(deadline.passed()) << "the terminal " << terminal << " was not given back in line mode";
        std::this_thread::sleep_for(std::chrono::milliseconds{10});
    }
    std::remove(ended.c_str());
    type(tmux, {"hello", "{Enter}"});
    ASSERT_EQ(tmux.waitForExit(WINE_START), 0);
    EXPECT_EQ(tmux.capture(), (std::vector<std::string>{"Enter insolation, Qs (MJ/(m2*d): 1E39", "",
                                                        "Error 6 at pgm-ctr: 1hello", "read:hello"}));
    EXPECT_TRUE(tmux.cursorVisible());
}

} // namespace
} // namespace penman::testing
