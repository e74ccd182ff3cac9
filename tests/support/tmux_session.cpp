#include "tmux_session.h"

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace penman::testing {

namespace {

using Clock = std::chrono::steady_clock;

// Runs tmux with these arguments (no shell in between) and returns what it printed.
std::string runTmux(const std::vector<std::string>& arguments, int* exitStatus = nullptr) {
    int output[2];
    if (pipe(output) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, STDIN_FILENO);
        dup2(devNull, STDERR_FILENO);
        close(output[0]);
        close(output[1]);
        std::vector<char*> args;
        args.push_back(const_cast<char*>("tmux"));
        for (const auto& argument : arguments)
            args.push_back(const_cast<char*>(argument.c_str()));
        args.push_back(nullptr);
        execvp("tmux", args.data());
        _exit(127);
    }
    close(output[1]);
    std::string text;
    char bytes[4096];
    ssize_t count;
    while ((count = read(output[0], bytes, sizeof bytes)) > 0)
        text.append(bytes, static_cast<std::size_t>(count));
    close(output[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (exitStatus != nullptr)
        *exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return text;
}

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
              std::to_string(Clock::now().time_since_epoch().count())),
      configFile_("/tmp/" + socket_ + ".conf"), statusFile_("/tmp/" + socket_ + ".status") {
    std::ofstream(configFile_) << "set -g status off\nset -g history-limit 1000\n";
    std::string command = "env -u LANG -u LC_ALL -u LC_CTYPE";
    for (const auto& word : argv)
        command += " " + quotedForShell(word);
    command += "; echo $? > " + quotedForShell(statusFile_) + "; exec sleep 600";
    int status = -1;
    runTmux({"-L", socket_, "-f", configFile_, "new-session", "-d", "-x", std::to_string(columns), "-y",
             std::to_string(rows), command},
            &status);
    started_ = status == 0;
}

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

void TmuxSession::sendLiteral(std::string_view text) { run({"send-keys", "-l", std::string(text)}); }

void TmuxSession::sendKey(std::string_view name) { run({"send-keys", std::string(name)}); }

std::vector<std::string> TmuxSession::capture() const {
    std::istringstream text(run({"capture-pane", "-p"}));
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(text, line)) {
        const auto end = line.find_last_not_of(' ');
        lines.push_back(end == std::string::npos ? std::string() : line.substr(0, end + 1));
    }
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

std::pair<int, int> TmuxSession::cursor() const {
    std::istringstream text(run({"display-message", "-p", "#{cursor_x} #{cursor_y}"}));
    int x = -1;
    int y = -1;
    text >> x >> y;
    return {x + 1, y + 1};
}

bool TmuxSession::waitForText(std::string_view text, Duration timeout) const {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        for (const auto& line : capture())
            if (line.find(text) != std::string::npos)
                return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(Duration{20});
    }
}

std::optional<int> TmuxSession::waitForExit(Duration timeout) const {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        std::ifstream file(statusFile_);
        std::string line;
        if (std::getline(file, line) && !file.eof()) // the whole line, its newline included
            return std::stoi(line);
        if (Clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(Duration{20});
    }
}

} // namespace penman::testing
