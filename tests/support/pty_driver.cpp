#include "pty_driver.h"

#include "child_process.h"
#include "deadline.h"
#include "process_state.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace penman::testing {

namespace {

// The settings of a fresh terminal in cooked mode, as a login shell leaves them.
termios cookedSettings(int fd) {
    termios settings{};
    tcgetattr(fd, &settings);
    settings.c_iflag = ICRNL | IXON | BRKINT | IMAXBEL | IUTF8;
    settings.c_oflag = OPOST | ONLCR;
    settings.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | ECHOCTL | ECHOKE | IEXTEN;
    settings.c_cc[VINTR] = 3;
    settings.c_cc[VQUIT] = 28;
    settings.c_cc[VERASE] = 127;
    settings.c_cc[VKILL] = 21;
    settings.c_cc[VEOF] = 4;
    settings.c_cc[VSUSP] = 26;
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    return settings;
}

[[noreturn]] void runProgram(int terminalSide, int goAhead, const std::vector<std::string>& argv,
                             const PtyOptions& options) {
    setpgid(0, 0);
    char byte = 0;
    while (read(goAhead, &byte, 1) < 0 && errno == EINTR) { // until the group is in the foreground
    }
    close(goAhead);
    dup2(terminalSide, STDIN_FILENO);
    dup2(terminalSide, STDOUT_FILENO);
    dup2(terminalSide, STDERR_FILENO);
    if (terminalSide > STDERR_FILENO)
        close(terminalSide);
    resetSignalsForProgram();
    executeProgram(argv, options.environment);
}

// The session leader: starts the program in the foreground group, tells its pid, and ends
// the way the program ends.
[[noreturn]] void runLeader(int terminalSide, int pidPipe, const std::vector<std::string>& argv,
                            const PtyOptions& options) {
    setsid();
    ioctl(terminalSide, TIOCSCTTY, 0);
    for (const int signal : {SIGINT, SIGQUIT, SIGTSTP, SIGTTOU, SIGTTIN})
        std::signal(signal, SIG_IGN);
    int goAhead[2];
    if (pipe(goAhead) != 0)
        _exit(126);
    const pid_t program = fork();
    if (program == 0) {
        close(goAhead[1]);
        close(pidPipe);
        runProgram(terminalSide, goAhead[0], argv, options);
    }
    close(goAhead[0]);
    setpgid(program, program);
    tcsetpgrp(terminalSide, program);
    close(goAhead[1]);
    [[maybe_unused]] const ssize_t sent = write(pidPipe, &program, sizeof program);
    close(pidPipe);
    int status = 0;
    while (waitpid(program, &status, WUNTRACED) != program || WIFSTOPPED(status)) {
    }
    if (WIFEXITED(status))
        _exit(WEXITSTATUS(status));
    resetSignalsForProgram();
    // The program's ending signal passed on by its default action, whatever handler this
    // fork of the test process holds for it (a sanitizer's for SIGSEGV, SIGBUS, SIGFPE).
    std::signal(WTERMSIG(status), SIG_DFL);
    kill(getpid(), WTERMSIG(status));
    _exit(128 + WTERMSIG(status));
}

} // namespace

PtyProgram::PtyProgram(const std::vector<std::string>& argv, const PtyOptions& options)
    : answerPositionQuery_(options.answerPositionQuery), screen_(options.columns, options.rows) {
    if (argv.empty())
        throw std::invalid_argument("PtyProgram needs a program");
    ignoreBrokenPipes();
    struct winsize size {};
    size.ws_col = static_cast<unsigned short>(options.columns);
    size.ws_row = static_cast<unsigned short>(options.rows);
    if (openpty(&master_, &terminalSide_, nullptr, nullptr, &size) != 0)
        throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
    termios settings = cookedSettings(terminalSide_);
    if (options.signalKeysKeepOutput)
        settings.c_lflag |= NOFLSH;
    tcsetattr(terminalSide_, TCSANOW, &settings);
    tcgetattr(terminalSide_, &settingsAtStart_);
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    screen_.feed(options.priorOutput);
    int pidPipe[2];
    if (pipe(pidPipe) != 0)
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    leader_ = fork();
    if (leader_ < 0)
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (leader_ == 0) {
        close(pidPipe[0]);
        close(master_);
        runLeader(terminalSide_, pidPipe[1], argv, options);
    }
    close(pidPipe[1]);
    if (read(pidPipe[0], &child_, sizeof child_) != static_cast<ssize_t>(sizeof child_))
        child_ = -1;
    close(pidPipe[0]);
}

PtyProgram::~PtyProgram() {
    if (leader_ > 0 && !exitStatus_) {
        if (child_ > 0)
            kill(child_, SIGKILL);
        kill(leader_, SIGKILL);
        int status = 0;
        waitpid(leader_, &status, 0);
    }
    close(master_);
    close(terminalSide_);
}

bool PtyProgram::send(std::string_view keys, Duration timeout) {
    const Deadline deadline(timeout);
    while (!keys.empty()) {
        const ssize_t written = write(master_, keys.data(), keys.size());
        if (written > 0) {
            keys.remove_prefix(static_cast<std::size_t>(written));
        } else if (written < 0 && errno != EINTR && errno != EAGAIN) {
            return false;
        } else if (deadline.passed()) {
            return false; // the terminal's input queue stays full: nobody reads it
        } else {
            pump(Duration{10}); // let the program read before writing on
        }
    }
    return true;
}

bool PtyProgram::readAllAndAsleep() const {
    int waiting = 0;
    return ioctl(terminalSide_, FIONREAD, &waiting) == 0 && waiting == 0 && processState(child_) == 'S';
}

bool PtyProgram::pressLoneEscape(Duration timeout) {
    const Deadline deadline(timeout);
    const auto waitsForAKey = [&] { return readAllAndAsleep() && waitsWithoutTimeout(child_) != false; };
    while (!waitsForAKey()) {
        if (deadline.passed())
            return false;
        pump(Duration{5});
    }
    const long sleepsBefore = voluntarySwitches(child_);
    if (!send("\x1b", Duration{deadline.remainingMs()}))
        return false;
    // Woken by the ESC, it sleeps in the wait for a sequence's next byte (one sleep more),
    // wakes when that wait runs out and sleeps again, waiting for the next key with no
    // time-out (two more). A key sent before may still have been on its way through the
    // terminal when the sleeps were counted and make one sleep more; where /proc shows the
    // time-out of the wait for a sequence, that wait does not pass for the end either.
    while (!(waitsForAKey() && voluntarySwitches(child_) >= sleepsBefore + 2)) {
        if (deadline.passed())
            return false;
        pump(Duration{5});
    }
    return true;
}

void PtyProgram::sendSignal(int signal) {
    if (child_ > 0)
        kill(child_, signal);
}

void PtyProgram::stallOutput(OutputStall stall) {
    reading_ = false;
    if (stall == OutputStall::FlowStopped)
        tcflow(terminalSide_, TCOOFF);
    // Written through a descriptor of its own that does not block, until the queue takes no
    // more (at once when the output is suspended).
    const int terminal = open(ptsname(master_), O_WRONLY | O_NOCTTY | O_NONBLOCK);
    if (terminal < 0)
        throw std::runtime_error(std::string("open the terminal: ") + std::strerror(errno));
    const std::string filler(4096, '\0');
    while (write(terminal, filler.data(), filler.size()) > 0) {
    }
    close(terminal);
}

void PtyProgram::resumeOutput() {
    tcflow(terminalSide_, TCOON);
    reading_ = true;
}

bool PtyProgram::pump(Duration timeout) {
    if (!reading_) {
        poll(nullptr, 0, static_cast<int>(timeout.count()));
        return false;
    }
    struct pollfd readable = {master_, POLLIN, 0};
    if (poll(&readable, 1, static_cast<int>(timeout.count())) <= 0)
        return false;
    bool got = false;
    char bytes[4096];
    for (;;) {
        const ssize_t count = read(master_, bytes, sizeof bytes);
        if (count <= 0)
            break;
        got = true;
        const std::string_view chunk(bytes, static_cast<std::size_t>(count));
        output_.append(chunk);
        // The grid notes the cursor at each query, so the answer tells where it stood then.
        screen_.feed(chunk);
        for (const auto& [row, column] : screen_.takePositionQueries())
            if (answerPositionQuery_)
                send("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "R");
    }
    return got;
}

bool PtyProgram::waitUntil(const std::function<bool(const ScreenGrid&)>& condition, Duration timeout) {
    const Deadline deadline(timeout);
    while (!condition(screen_)) {
        const int left = deadline.remainingMs();
        if (left == 0)
            return false;
        pump(Duration{std::min(left, 50)});
    }
    return true;
}

bool PtyProgram::waitForText(std::string_view text, Duration timeout) {
    return waitUntil([text](const ScreenGrid& screen) { return screen.text().find(text) != std::string::npos; },
                     timeout);
}

void PtyProgram::settle(Duration quiet, Duration timeout) {
    const Deadline deadline(timeout);
    while (deadline.remainingMs() > 0 && pump(std::min(quiet, Duration{deadline.remainingMs()}))) {
    }
}

std::optional<int> PtyProgram::waitForExit(Duration timeout) {
    const Deadline deadline(timeout);
    while (!exitStatus_) {
        int status = 0;
        const pid_t ended = waitpid(leader_, &status, WNOHANG);
        if (ended == leader_) {
            exitStatus_ = status;
            break;
        }
        const int left = deadline.remainingMs();
        if (left == 0) {
            if (child_ > 0)
                kill(child_, SIGKILL);
            kill(leader_, SIGKILL);
            waitpid(leader_, &status, 0);
            exitStatus_ = status;
            return std::nullopt;
        }
        pump(Duration{std::min(left, 20)});
    }
    readToTheEnd(Duration{std::max(deadline.remainingMs(), 1000)});
    return exitStatus_;
}

void PtyProgram::readToTheEnd(Duration timeout) {
    // The kernel hands what the program wrote over to this side of the pty in the background,
    // so its last output may still be on the way when it has ended. A marker written into the
    // terminal now comes out behind all of it. Written again while none has come: a Ctrl+C
    // (or another signal key) typed after the end makes the terminal drop the output on its
    // way, a marker too. (Written through a descriptor of its own that does not block: a
    // terminal whose output was stopped by a Ctrl+S takes no marker; then what has come is
    // all there is.)
    static constexpr std::string_view MARKER = "\x1b[9;9;9z"; // a sequence the grid ignores
    if (!reading_)
        return; // the output stays stalled: what has come is all there is
    const std::size_t before = output_.size();
    const auto marked = [&] { return output_.find(MARKER, before) != std::string::npos; };
    const Deadline deadline(timeout);
    while (!marked() && !deadline.passed()) {
        const int terminal = open(ptsname(master_), O_WRONLY | O_NOCTTY | O_NONBLOCK);
        const bool written =
            terminal >= 0 && write(terminal, MARKER.data(), MARKER.size()) == static_cast<ssize_t>(MARKER.size());
        if (terminal >= 0)
            close(terminal);
        if (!written) {
            // What the program wrote last may still be on its way: read until a pause.
            while (pump(Duration{100})) {
            }
            return;
        }
        const Deadline again(Duration{50});
        while (!marked() && !again.passed())
            pump(Duration{std::min(again.remainingMs(), 10)});
    }
    // Keys typed before the end may be echoed by the terminal behind a marker.
    for (auto at = output_.find(MARKER, before); at != std::string::npos; at = output_.find(MARKER, at))
        output_.erase(at, MARKER.size());
}

termios PtyProgram::terminalSettings() const {
    termios settings{};
    tcgetattr(terminalSide_, &settings);
    return settings;
}

bool sameTerminalSettings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

} // namespace penman::testing
