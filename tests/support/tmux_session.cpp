/*
 * Drives a program inside a private tmux server by running one tmux command for each action or
 * question. The constructor starts a shell command that runs the program, sets a marker title and
 * then writes the exit status to a file. The wait methods poll, with 20 ms pauses, what the pane
 * or that file shows. The socket name ties it all together: each command of a session carries it,
 * and the two temporary files are named after it.
 */
#include "tmux_session.h"

#include "deadline.h"
#include "piped_run.h"
#include "transcript_text.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace penman::testing {

namespace {

constexpr std::string_view END_TITLE = "penman-program-ended";

// Runs tmux with these arguments (no shell in between) and returns what it printed.
std::string runTmux(const std::vector<std::string>& arguments, int* exitStatus = nullptr) {
    // tmux gets ten seconds to answer. An end other than a normal exit is reported as status -1,
    // so it never passes for success.
    std::vector<std::string> argv{"tmux"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const PipedResult run = runPiped(argv, "", std::chrono::seconds{10}, StandardError::Apart);
    if (exitStatus != nullptr)
        *exitStatus = WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1;
    return run.output;
}

// Single quotes keep the shell from interpreting the word; a quote inside closes the string, adds
// an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string quotedForShell(const std::string& word) {
    std::string quoted = "'";
    for (const char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

bool TmuxSession::available() {
    int status = -1;
    runTmux({"-V"}, &status);
    return status == 0;
}

TmuxSession::TmuxSession(const std::vector<std::string>& argv, int columns, int rows)
    : socket_("penman-test-" + std::to_string(getpid()) + "-" +
              std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())),
      configFile_("/tmp/" + socket_ + ".conf"), statusFile_("/tmp/" + socket_ + ".status") {
    // The temporary stream closes at the end of this statement, so the settings are on disk before
    // tmux reads them. Without the status line, the pane keeps all the requested rows.
    std::ofstream(configFile_) << "set -g status off\nset -g history-limit 1000\n";
    std::string command = "env -u LANG -u LC_ALL -u LC_CTYPE";
    for (const auto& word : argv)
        command += " " + quotedForShell(word);
    // Behind the program's output, the pane's title is set to a marker: tmux reads the pane's
    // output in the background, so the status file alone does not tell that it has drawn all of it.
    command += "; status=$?; printf '\\033]2;%s\\033\\\\' " + std::string(END_TITLE) + "; echo $status > " +
               quotedForShell(statusFile_) + "; exec sleep 600";
    int status = -1;
    runTmux({"-L", socket_, "-f", configFile_, "new-session", "-d", "-x", std::to_string(columns), "-y",
             std::to_string(rows), command},
            &status);
    started_ = status == 0;
}

// The server ends before the files go, since the shell in its pane may still be about to write the
// status file.
TmuxSession::~TmuxSession() {
    runTmux({"-L", socket_, "kill-server"});
    std::remove(configFile_.c_str());
    std::remove(statusFile_.c_str());
}

std::string TmuxSession::run(const std::vector<std::string>& arguments) const {
    std::vector<std::string> all{"-L", socket_};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return runTmux(all);
}

// With -l a text such as "Enter" is typed as five letters instead of pressing the key, and -- lets
// the text begin with a dash.
void TmuxSession::sendLiteral(std::string_view text) { run({"send-keys", "-l", "--", std::string(text)}); }

void TmuxSession::sendKey(std::string_view name) { run({"send-keys", std::string(name)}); }

std::vector<std::string> TmuxSession::capture() const { return screenLines(run({"capture-pane", "-p"})); }

std::pair<int, int> TmuxSession::cursor() const {
    std::istringstream text(run({"display-message", "-p", "#{cursor_x} #{cursor_y}"}));
    // tmux counts from 0, hence the added 1. If it prints nothing, both stay -1 and the result is
    // {0, 0}, which is no valid position.
    int x = -1;
    int y = -1;
    text >> x >> y;
    return {x + 1, y + 1};
}

bool TmuxSession::cursorVisible() const { return run({"display-message", "-p", "#{cursor_flag}"}) == "1\n"; }

std::string TmuxSession::paneTerminal() const {
    std::string path = run({"display-message", "-p", "#{pane_tty}"});
    if (!path.empty() && path.back() == '\n')
        path.pop_back();
    return path;
}

// The text must fit within one row of the pane; a match broken by wrapping is not found. The
// screen is read before the deadline is tested, so even a zero timeout gets one look.
bool TmuxSession::waitForText(std::string_view text, Duration timeout) const {
    const Deadline deadline(timeout);
    for (;;) {
        for (const auto& line : capture())
            if (line.find(text) != std::string::npos)
                return true;
        if (deadline.passed())
            return false;
        std::this_thread::sleep_for(Duration{20});
    }
}

std::optional<int> TmuxSession::waitForExit(Duration timeout) const {
    const Deadline deadline(timeout);
    for (;;) {
        // Opened anew in each round, as the file appears only after the program ends. A line read
        // without its newline sets eof and counts as unfinished.
        std::ifstream file(statusFile_);
        std::string line;
        // The whole line, its newline included, and the pane drawn to the end of the output.
        if (std::getline(file, line) && !file.eof() &&
            run({"display-message", "-p", "#{pane_title}"}) == std::string(END_TITLE) + "\n")
            return std::stoi(line);
        if (deadline.passed())
            return std::nullopt;
        std::this_thread::sleep_for(Duration{20});
    }
}

} // namespace penman::testing
