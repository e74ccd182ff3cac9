/*
 * Forks a child, wires its descriptors and replaces it with the program, while the parent gets
 * only the pid and has to collect it, for instance with waitForEnd. Between fork and exec the
 * order is descriptors, then signals, then environment.
 */
#include "child_process.h"

#include "deadline.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace penman::testing {

void ignoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

Delivery writeToChild(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written >= 0) {
            // A pipe may take only part: of 10 bytes with 4 taken, the next round offers the
            // remaining 6.
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (errno == EPIPE) {
            return Delivery::ReaderGone;
        } else if (errno == EAGAIN) { // a non-blocking pipe that is full: wait until the child reads
            struct pollfd writable = {fd, POLLOUT, 0};
            // No time-out is needed for a reader that goes away: poll then wakes with POLLERR and
            // the next write reports EPIPE.
            poll(&writable, 1, -1);
        } else if (errno != EINTR) {
            throw std::system_error(errno, std::generic_category(), "write to a child");
        }
    }
    return Delivery::Whole;
}

void resetSignalsForProgram() {
    sigset_t none;
    sigemptyset(&none);
    // Both the signal mask and ignored signals survive exec, so the program would otherwise
    // inherit them from the test process.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (const int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTOU, SIGPIPE, SIGCONT})
        std::signal(signal, SIG_DFL);
    const struct rlimit noCoreFile = {0, 0};
    setrlimit(RLIMIT_CORE, &noCoreFile);
}

void executeProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
    unsetenv("LANG");
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    // The tests' terminals (the pty driver's screen, tmux) take xterm's sequences, whatever
    // the TERM of the shell that runs the tests, or none at all in CI.
    setenv("TERM", "xterm", 1);
    // putenv keeps the pointer it is given, hence the copy. Coming last, an entry can override
    // TERM or set LANG again.
    for (const auto& entry : environment)
        putenv(strdup(entry.c_str()));
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    std::perror(args[0]);
    // Unlike exit, this runs no exit handlers and flushes no stdio buffers copied from the test
    // process.
    _exit(127);
}

pid_t startWithStreams(const std::vector<std::string>& argv, int input, int output, int error) {
    ignoreBrokenPipes();
    const pid_t child = fork();
    // Also taken when fork fails, so the caller must check for -1.
    if (child != 0)
        return child;
    setsid(); // no controlling terminal
    // Out of the way first, so that moving one onto a standard number cannot close another.
    const int kept[3] = {input < 0 ? -1 : fcntl(input, F_DUPFD, 10), output < 0 ? -1 : fcntl(output, F_DUPFD, 10),
                         error < 0 ? -1 : fcntl(error, F_DUPFD, 10)};
    for (int fd = 0; fd < 3; ++fd) {
        if (kept[fd] < 0) {
            close(fd);
            continue;
        }
        dup2(kept[fd], fd);
        close(kept[fd]);
    }
    // This also closes the inherited originals. A program still holding the write end of its own
    // input pipe would never see end of file.
    for (int fd = 3; fd < 1024; ++fd)
        close(fd);
    resetSignalsForProgram();
    executeProgram(argv, {});
}

std::optional<int> waitForEnd(pid_t pid, std::chrono::milliseconds timeout) {
    const Deadline deadline(timeout);
    int status = 0;
    while (!deadline.passed()) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, SIGKILL);
    // Blocks only briefly, since SIGKILL cannot be caught, and leaves no zombie.
    waitpid(pid, &status, 0);
    return std::nullopt;
}

bool exitedWithZero(const std::optional<int>& status) {
    // WIFEXITED must come first: a child killed by signal 9 typically has raw status 9, whose exit
    // code bits are 0.
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

} // namespace penman::testing
