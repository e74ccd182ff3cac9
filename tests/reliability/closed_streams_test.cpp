// The ends of the streams: standard input ending at each prompt (after an empty line or
// after typed characters) or closed altogether, and standard output closed, gone while the
// program runs, or a full pipe whose reader goes away. The program ends quietly with
// status 0: no crash, no message on standard error, and no spinning while it waits.
#include "piped_run.h"
#include "reliability_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace penman::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto BOUND = 10000ms;

class ClosedStreams : public ::testing::TestWithParam<const ProgramUnderTest*> {
protected:
    const ProgramUnderTest& program() const { return *GetParam(); }
    // The answers of the first `count` prompts, each ended by LF.
    std::string firstAnswers(std::size_t count) const {
        std::string input;
        for (std::size_t i = 0; i < count; ++i)
            input += program().answers[i] + "\n";
        return input;
    }
};

std::size_t promptCount(const std::string& transcript) {
    std::size_t count = 0;
    for (auto at = transcript.find("Enter "); at != std::string::npos; at = transcript.find("Enter ", at + 1))
        ++count;
    return count;
}

std::string readAll(int fd) {
    std::string text;
    char bytes[4096];
    for (ssize_t got; (got = read(fd, bytes, sizeof bytes)) > 0;)
        text.append(bytes, static_cast<std::size_t>(got));
    return text;
}

TEST_P(ClosedStreams, InputEndingOnAnEmptyLineEndsTheRunAtThatPrompt) {
    for (std::size_t answered = 0; answered < 5; ++answered) {
        const PipedResult result = runPiped({program().path}, firstAnswers(answered), BOUND);
        ASSERT_FALSE(result.timedOut) << answered << " answers";
        EXPECT_TRUE(exitedNormally(result.status)) << answered << " answers";
        // The prompt that met the end is the last thing written: no message, no new line.
        EXPECT_EQ(promptCount(result.output), answered + 1) << result.output;
        EXPECT_EQ(result.output.back(), ' ') << result.output;
    }
}

TEST_P(ClosedStreams, InputEndingAfterTypedCharactersEndsThatLineAsEnterDoes) {
    for (std::size_t answered = 0; answered < 5; ++answered) {
        const std::string input = firstAnswers(answered) + program().answers[answered];
        const PipedResult result = runPiped({program().path}, input, BOUND);
        ASSERT_FALSE(result.timedOut) << answered << " answers";
        EXPECT_TRUE(exitedNormally(result.status)) << answered << " answers";
        // That line is taken; the next prompt meets the end (after the fifth: the results).
        if (answered < 4) {
            EXPECT_EQ(promptCount(result.output), answered + 2) << result.output;
        } else {
            EXPECT_NE(result.output.find("PET (mm/d) ="), std::string::npos) << result.output;
        }
    }
}

TEST_P(ClosedStreams, ClosedInputDescriptorEndsTheRun) {
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    const pid_t pid = startWithStreams(program().path, -1, output[1], output[1]);
    close(output[1]);
    const auto status = waitForEnd(pid, BOUND);
    const std::string written = readAll(output[0]);
    close(output[0]);
    ASSERT_TRUE(status.has_value()) << "still waiting after 10 s with its input closed; wrote: " << written;
    EXPECT_TRUE(exitedNormally(status));
}

TEST_P(ClosedStreams, ClosedOutputDescriptorEndsQuietly) {
    int input[2], error[2];
    ASSERT_EQ(pipe(input), 0);
    ASSERT_EQ(pipe(error), 0);
    const pid_t pid = startWithStreams(program().path, input[0], -1, error[1]);
    close(input[0]);
    close(error[1]);
    const std::string answers = firstAnswers(5);
    ASSERT_EQ(write(input[1], answers.data(), answers.size()), static_cast<ssize_t>(answers.size()));
    close(input[1]);
    const auto status = waitForEnd(pid, BOUND);
    const std::string messages = readAll(error[0]);
    close(error[0]);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(exitedNormally(status));
    EXPECT_EQ(messages, "");
}

TEST_P(ClosedStreams, OutputPipeWithoutReaderEndsQuietly) {
    int input[2], output[2], error[2];
    ASSERT_EQ(pipe(input), 0);
    ASSERT_EQ(pipe(output), 0);
    ASSERT_EQ(pipe(error), 0);
    close(output[0]); // every write meets EPIPE (and SIGPIPE)
    const pid_t pid = startWithStreams(program().path, input[0], output[1], error[1]);
    close(input[0]);
    close(output[1]);
    close(error[1]);
    const std::string answers = firstAnswers(5);
    ASSERT_EQ(write(input[1], answers.data(), answers.size()), static_cast<ssize_t>(answers.size()));
    close(input[1]);
    const auto status = waitForEnd(pid, BOUND);
    const std::string messages = readAll(error[0]);
    close(error[0]);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(exitedNormally(status)) << "wait status " << *status;
    EXPECT_EQ(messages, "");
}

TEST_P(ClosedStreams, FullOutputPipeWaitsWithoutSpinningAndEndsWhenTheReaderGoes) {
    int input[2], output[2];
    ASSERT_EQ(pipe(input), 0);
    ASSERT_EQ(pipe(output), 0);
    // Fill the pipe, so that the program's first write blocks.
    fcntl(output[1], F_SETPIPE_SZ, 4096);
    fcntl(output[1], F_SETFL, fcntl(output[1], F_GETFL) | O_NONBLOCK);
    const std::string filler(4096, 'x');
    while (write(output[1], filler.data(), filler.size()) > 0) {
    }
    fcntl(output[1], F_SETFL, fcntl(output[1], F_GETFL) & ~O_NONBLOCK);
    const pid_t pid = startWithStreams(program().path, input[0], output[1], output[1]);
    close(input[0]);
    close(output[1]);
    const std::string answers = firstAnswers(5);
    ASSERT_EQ(write(input[1], answers.data(), answers.size()), static_cast<ssize_t>(answers.size()));
    close(input[1]);

    // Blocked in its write: asleep, using no processor time while it waits.
    std::this_thread::sleep_for(300ms);
    const long ticksBefore = processorTicks(pid);
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(processState(pid), 'S');
    EXPECT_LE(processorTicks(pid) - ticksBefore, 5) << "busy while its output is full";

    close(output[0]); // the reader goes away: EPIPE
    const auto status = waitForEnd(pid, BOUND);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(exitedNormally(status)) << "wait status " << *status;
}

INSTANTIATE_TEST_SUITE_P(Programs, ClosedStreams, ::testing::Values(&programsUnderTest()[0], &programsUnderTest()[1]),
                         [](const auto& testInfo) { return std::string(testInfo.param->name); });

} // namespace
} // namespace penman::testing
