// PtyProgram: runs a program on a pseudo-terminal of its own and shows what its user sees.
//
//   PtyProgram program({"/path/to/program", "arg"}, {.columns = 80, .rows = 24});
//   program.waitForText("Prompt");           // reads output until the screen shows it
//   program.send("12\x7f" "3\r");             // keystrokes, as bytes a terminal would send
//   const auto status = program.waitForExit(); // wait status (WIFEXITED, …) or nullopt
//   EXPECT_EQ(program.screen().row(1), "Prompt13");
//
// The program runs as under a job-control shell: a small leader process opens a session with
// the pty as its controlling terminal and starts the program in a process group of its own,
// the terminal's foreground group, with the pty as standard input, output and error. So the
// terminal's quit key sends the program SIGQUIT, SIGTSTP really stops it, and the window size
// is the one given. The leader ends as the program ends (with its exit status, or by the
// same signal), and pid() and sendSignal() address the program itself. Its output is rendered by a ScreenGrid (deferred
// auto-wrap, as xterm and tmux do). The driver answers each cursor-position query (ESC [ 6 n) with the grid's cursor
// position, unless told not to, as a terminal that never answers.
//
// Every wait is bounded: a time-out returns false (or nullopt) instead of blocking, and the
// destructor kills a child that is still running. The bounds are generous (30 s by default),
// far beyond what a program needs on a machine ten times slower and loaded: a wait ends at
// the event it waits for, so a bound costs time only when the test fails anyway. The driver
// keeps the pty's terminal side open, so terminalSettings() reads the settings the program
// left behind even after it ended.
#pragma once

#include "screen_grid.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <termios.h>
#include <vector>

namespace penman::testing {

// How a test stalls the program's output: the terminal's output stopped by flow control (as
// by Ctrl+S in a terminal's own mode, or XOFF from the far end), or a reader that stops
// reading, so that the terminal's output queue fills up.
enum class OutputStall { FlowStopped, NotRead };

struct PtyOptions {
    int columns = 80;
    int rows = 24;
    // Whether the terminal answers the cursor-position query.
    bool answerPositionQuery = true;
    // Shown on the screen before the program starts, as if the shell had written it, so the
    // program starts with the cursor behind it.
    std::string priorOutput;
    // Extra environment entries NAME=VALUE for the program (LANG and LC_ALL are cleared
    // unless given here, so the glyphs of control characters are plain "?").
    std::vector<std::string> environment;
    // As after `stty noflsh`: a signal key typed in the terminal's own mode does not throw
    // away the output still on its way. For tests that go on typing while the program ends,
    // whose last output would otherwise be lost to a Ctrl+C typed after it gave the
    // terminal back.
    bool signalKeysKeepOutput = false;
};

class PtyProgram {
public:
    using Duration = std::chrono::milliseconds;
    static constexpr Duration DEFAULT_TIMEOUT{30000};

    PtyProgram(const std::vector<std::string>& argv, const PtyOptions& options = {});
    ~PtyProgram();
    PtyProgram(const PtyProgram&) = delete;
    PtyProgram& operator=(const PtyProgram&) = delete;

    // Writes keystroke bytes to the terminal; false when not all of them could be written
    // within `timeout` (the program reads no more: it has ended, or it hangs).
    bool send(std::string_view keys, Duration timeout = DEFAULT_TIMEOUT);
    // Presses Esc alone. A terminal's Esc is known only by the silence after it, so this
    // waits until the program has taken the key: it has read the ESC, its wait for a byte
    // that would make it a sequence has run out, and it waits for the next key again (it
    // read every key sent before, slept, woke at its time-out and slept again). Only then may
    // the next key follow. False when that did not happen within `timeout`.
    bool pressLoneEscape(Duration timeout = DEFAULT_TIMEOUT);
    void sendSignal(int signal);

    // Stalls the program's output: from now on this side reads none of it, the terminal's
    // output queue is filled up (with NUL bytes, which the screen ignores) and, for
    // FlowStopped, the terminal's output is suspended as well. The program's next write then
    // waits. Every wait below still ends at its time-out; none reads output until
    // resumeOutput().
    void stallOutput(OutputStall stall);
    // Lets the output flow again and reads it as before.
    void resumeOutput();

    // Reads output until `condition` holds for the screen; false if it did not within `timeout`.
    bool waitUntil(const std::function<bool(const ScreenGrid&)>& condition, Duration timeout = DEFAULT_TIMEOUT);
    // Reads output until `text` appears in the screen's text().
    bool waitForText(std::string_view text, Duration timeout = DEFAULT_TIMEOUT);
    // Reads output until none has come for `quiet` (bounded by `timeout`). A pause, not the
    // wait for an event: the tests wait for what they expect to see (waitUntil) instead.
    void settle(Duration quiet = Duration{150}, Duration timeout = DEFAULT_TIMEOUT);
    // Waits for the program to end and reads the rest of its output. The wait status, or
    // nullopt when it was still running after `timeout` (it is then killed).
    std::optional<int> waitForExit(Duration timeout = DEFAULT_TIMEOUT);

    const ScreenGrid& screen() const { return screen_; }
    // Every byte the program wrote, as it came.
    const std::string& output() const { return output_; }
    // The terminal settings now, as the program sees them, and as they were before it started.
    termios terminalSettings() const;
    const termios& settingsAtStart() const { return settingsAtStart_; }
    pid_t pid() const { return child_; }

private:
    // Reads what is there within `timeout`; false when nothing came.
    bool pump(Duration timeout);
    // Whether the program has read every byte sent to it and sleeps (waits for something).
    bool readAllAndAsleep() const;
    // Once the program has ended: reads every byte it wrote.
    void readToTheEnd(Duration timeout);

    int master_ = -1;
    int terminalSide_ = -1;
    pid_t leader_ = -1;
    pid_t child_ = -1;
    std::optional<int> exitStatus_;
    bool answerPositionQuery_;
    bool reading_ = true;
    termios settingsAtStart_{};
    ScreenGrid screen_;
    std::string output_;
};

// Whether two terminal settings agree in every field a program may change.
bool sameTerminalSettings(const termios& a, const termios& b);

} // namespace penman::testing
