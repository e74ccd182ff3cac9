// TmuxSession: runs a program in a detached tmux pane, a real terminal emulator, on a tmux
// server of its own (a private socket), so tests see the screen exactly as tmux draws it.
//
//   if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
//   TmuxSession tmux({"/path/to/program"}, 80, 24);
//   tmux.waitForText("Prompt");
//   tmux.sendLiteral("12");  tmux.sendKey("BSpace");  tmux.sendKey("Enter");
//   const auto lines = tmux.capture();        // the pane's rows, trailing blanks dropped
//   const auto status = tmux.waitForExit();   // the program's exit status, or nullopt
//
// The pane stays as the program left it after it ends (a shell behind it notes the exit
// status in a file and waits), so its last screen, cursor and exit status can be read; the
// exit counts once tmux has drawn all the program's output. Every wait is bounded; the
// destructor ends the server.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace penman::testing {

class TmuxSession {
public:
    using Duration = std::chrono::milliseconds;

    static bool available();

    TmuxSession(const std::vector<std::string>& argv, int columns, int rows);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    bool started() const { return started_; }
    // Types the text as it is.
    void sendLiteral(std::string_view text);
    // Presses one key by its tmux name (Enter, BSpace, Left, Escape, C-\\, …).
    void sendKey(std::string_view name);
    // The pane's rows, trailing blanks dropped, trailing empty rows removed.
    std::vector<std::string> capture() const;
    // The pane's cursor column and row, counted from 1.
    std::pair<int, int> cursor() const;
    bool cursorVisible() const;
    // The path of the pane's terminal (/dev/pts/N).
    std::string paneTerminal() const;
    bool waitForText(std::string_view text, Duration timeout = Duration{30000}) const;
    // The program's exit status once it has ended; nullopt when it still runs at `timeout`.
    std::optional<int> waitForExit(Duration timeout = Duration{30000}) const;

private:
    std::string run(const std::vector<std::string>& arguments) const;

    std::string socket_;
    std::string configFile_;
    std::string statusFile_;
    bool started_ = false;
};

} // namespace penman::testing
