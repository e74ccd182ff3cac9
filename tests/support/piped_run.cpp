#include "piped_run.h"

#include "deadline.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace penman::testing {

PipedResult runPiped(const std::vector<std::string>& argv, const std::string& input, std::chrono::milliseconds timeout,
                     StandardError error) {
    int toChild[2];
    int fromChild[2];
    int errorFromChild[2] = {-1, -1};
    if (pipe(toChild) != 0 || pipe(fromChild) != 0 || (error == StandardError::Apart && pipe(errorFromChild) != 0))
        throw std::runtime_error("pipe failed");
    const pid_t child = startWithStreams(argv, toChild[0], fromChild[1],
                                         error == StandardError::Apart ? errorFromChild[1] : fromChild[1]);
    if (child < 0)
        throw std::runtime_error("fork failed");
    for (const int fd : {toChild[0], fromChild[1], errorFromChild[1]})
        if (fd >= 0)
            close(fd);
    // Written as far as the pipe takes it while the output is read, so that neither side
    // waits for the other; a child that ends before taking all its input leaves the rest
    // unwritten (EPIPE: startWithStreams has made this process ignore SIGPIPE).
    fcntl(toChild[1], F_SETFL, fcntl(toChild[1], F_GETFL) | O_NONBLOCK);

    PipedResult result;
    // The streams read until the child closes them, and where their bytes go.
    struct Reading {
        int fd;
        std::string* text;
    };
    Reading readings[2] = {{fromChild[0], &result.output}, {errorFromChild[0], &result.error}};
    std::size_t sent = 0;
    int writeEnd = toChild[1];
    if (input.empty()) {
        close(writeEnd);
        writeEnd = -1;
    }
    const Deadline deadline(timeout);
    while (readings[0].fd >= 0 || readings[1].fd >= 0) {
        if (deadline.passed()) {
            result.timedOut = true;
            break;
        }
        // A negative descriptor is left out by poll.
        struct pollfd watched[3] = {{readings[0].fd, POLLIN, 0}, {readings[1].fd, POLLIN, 0}, {writeEnd, POLLOUT, 0}};
        poll(watched, 3, deadline.remainingMs());
        for (std::size_t i = 0; i < 2; ++i) {
            if (readings[i].fd < 0 || !(watched[i].revents & (POLLIN | POLLHUP)))
                continue;
            char bytes[4096];
            const ssize_t count = read(readings[i].fd, bytes, sizeof bytes);
            if (count > 0) {
                readings[i].text->append(bytes, static_cast<std::size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                close(readings[i].fd);
                readings[i].fd = -1;
            }
        }
        if (writeEnd >= 0 && (watched[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t count = write(writeEnd, input.data() + sent, input.size() - sent);
            if (count > 0)
                sent += static_cast<std::size_t>(count);
            if (sent == input.size() || (count < 0 && errno != EAGAIN && errno != EINTR)) {
                close(writeEnd);
                writeEnd = -1;
            }
        }
    }
    for (const int fd : {writeEnd, readings[0].fd, readings[1].fd})
        if (fd >= 0)
            close(fd);
    if (result.timedOut)
        kill(child, SIGKILL);
    waitpid(child, &result.status, 0);
    return result;
}

} // namespace penman::testing
