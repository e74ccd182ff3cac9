#include "piped_run.h"

#include "child_process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace penman::testing {

namespace {
using Clock = std::chrono::steady_clock;
}

PipedResult runPiped(const std::vector<std::string>& argv, const std::string& input,
                     std::chrono::milliseconds timeout) {
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        setsid(); // no controlling terminal: the program sees none anywhere
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        dup2(fromChild[1], STDERR_FILENO);
        for (const int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
            close(fd);
        resetSignalsForProgram();
        executeProgram(argv, {});
    }
    close(toChild[0]);
    close(fromChild[1]);
    fcntl(toChild[1], F_SETFL, fcntl(toChild[1], F_GETFL) | O_NONBLOCK);
    // Our own writes to a pipe the child closed must not kill the test.
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);

    PipedResult result;
    std::size_t sent = 0;
    int writeEnd = toChild[1];
    if (input.empty()) {
        close(writeEnd);
        writeEnd = -1;
    }
    const auto deadline = Clock::now() + timeout;
    bool outputOpen = true;
    while (outputOpen) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            result.timedOut = true;
            break;
        }
        struct pollfd watched[2] = {{fromChild[0], POLLIN, 0}, {writeEnd, POLLOUT, 0}};
        poll(watched, writeEnd >= 0 ? 2 : 1, static_cast<int>(left));
        if (watched[0].revents & (POLLIN | POLLHUP)) {
            char bytes[4096];
            const ssize_t count = read(fromChild[0], bytes, sizeof bytes);
            if (count > 0)
                result.output.append(bytes, static_cast<std::size_t>(count));
            else if (count == 0 || errno != EINTR)
                outputOpen = false;
        }
        if (writeEnd >= 0 && (watched[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t count = write(writeEnd, input.data() + sent, input.size() - sent);
            if (count > 0)
                sent += static_cast<std::size_t>(count);
            if (sent == input.size() || (count < 0 && errno != EAGAIN && errno != EINTR)) {
                close(writeEnd);
                writeEnd = -1;
            }
        }
    }
    if (writeEnd >= 0)
        close(writeEnd);
    close(fromChild[0]);
    if (result.timedOut)
        kill(child, SIGKILL);
    waitpid(child, &result.status, 0);
    sigaction(SIGPIPE, &previous, nullptr);
    return result;
}

} // namespace penman::testing
