// The ends of the streams: standard input ending at each prompt (after an empty line or
// after typed characters) or closed altogether, and standard output closed, gone while the
// program runs, or a full pipe whose reader goes away. The program ends quietly with
// status 0: no crash, no message on standard error, and no spinning while it waits.
#include "child_process.h"
#include "piped_run.h"
#include "process_state.h"
#include "reliability_support.h"
#include "transcript_text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace penman::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto BOUND = 30000ms; // a bound for a program's end, far beyond what it needs

std::string readAll(int fd) {
    std::string text;
    char bytes[4096];
    for (ssize_t got; (got = read(fd, bytes, sizeof bytes)) > 0;)
        text.append(bytes, static_cast<std::size_t>(got));
    return text;
}

class ClosedStreams : public ::testing::TestWithParam<const ProgramUnderTest*> {
protected:
    const ProgramUnderTest& program() const { return *GetParam(); }
    // The answers of the first `count` prompts, each ended by LF.
    std::string firstAnswers(std::size_t count) const {
        const auto& answers = program().answers;
        return keystrokes({answers.begin(), answers.begin() + static_cast<std::ptrdiff_t>(count)}, "\n");
    }
    // Writes all five answers into the program's input pipe and closes it. A program that
    // meets a closed output at its first prompt may have ended before they are written: then
    // the pipe has no reader any more (EPIPE), which is no fault of the program's.
    void answerAll(int input) const {
        writeToChild(input, firstAnswers(5));
        close(input);
    }

    struct Ending {
        std::optional<int> status;
        std::string messages; // what came on standard error
    };
    // Runs the program on all five answers with `output` as its standard output (-1: closed;
    // the descriptor is closed here once the program has it) and a pipe for its errors.
    void runAnsweredWithOutput(int output, Ending& ending) const {
        int input[2], error[2];
        ASSERT_EQ(pipe(input), 0);
        ASSERT_EQ(pipe(error), 0);
        const pid_t pid = startWithStreams({program().path}, input[0], output, error[1]);
        close(input[0]);
        if (output >= 0)
            close(output);
        close(error[1]);
        ASSERT_NO_FATAL_FAILURE(answerAll(input[1]));
        ending.status = waitForEnd(pid, BOUND);
        ending.messages = readAll(error[0]);
        close(error[0]);
    }
};

std::size_t promptCount(const std::string& transcript) { return occurrences(transcript, "Enter "); }

TEST_P(ClosedStreams, InputEndingOnAnEmptyLineEndsTheRunAtThatPrompt) {
    for (std::size_t answered = 0; answered < 5; ++answered) {
        const PipedResult result = runPiped({program().path}, firstAnswers(answered), BOUND);
        ASSERT_FALSE(result.timedOut) << answered << " answers";
        EXPECT_TRUE(exitedWithZero(result.status)) << answered << " answers";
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
        EXPECT_TRUE(exitedWithZero(result.status)) << answered << " answers";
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
    const pid_t pid = startWithStreams({program().path}, -1, output[1], output[1]);
    close(output[1]);
    const auto status = waitForEnd(pid, BOUND);
    const std::string written = readAll(output[0]);
    close(output[0]);
    ASSERT_TRUE(status.has_value()) << "still waiting after 30 s with its input closed; wrote: " << written;
    EXPECT_TRUE(exitedWithZero(status));
}

TEST_P(ClosedStreams, ClosedOutputDescriptorEndsQuietly) {
    Ending ending;
    ASSERT_NO_FATAL_FAILURE(runAnsweredWithOutput(-1, ending));
    ASSERT_TRUE(ending.status.has_value());
    EXPECT_TRUE(exitedWithZero(ending.status));
    EXPECT_EQ(ending.messages, "");
}

TEST_P(ClosedStreams, OutputPipeWithoutReaderEndsQuietly) {
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    close(output[0]); // every write meets EPIPE (and SIGPIPE)
    Ending ending;
    ASSERT_NO_FATAL_FAILURE(runAnsweredWithOutput(output[1], ending));
    ASSERT_TRUE(ending.status.has_value());
    EXPECT_TRUE(exitedWithZero(ending.status)) << "wait status " << *ending.status;
    EXPECT_EQ(ending.messages, "");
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
    const pid_t pid = startWithStreams({program().path}, input[0], output[1], output[1]);
    close(input[0]);
    close(output[1]);
    // Still running: its first prompt cannot be written, so it has read nothing yet.
    ASSERT_EQ(writeToChild(input[1], firstAnswers(5)), Delivery::Whole);
    close(input[1]);

    // Blocked in its write: asleep (the only wait it meets before its first prompt is out),
    // and using no processor time over half a second of that wait.
    ASSERT_TRUE(waitForSleep(pid, BOUND)) << "never waited for its output; state " << processState(pid);
    const long ticksBefore = processorTicks(pid);
    std::this_thread::sleep_for(500ms); // the span the processor time is measured over
    EXPECT_EQ(processState(pid), 'S');
    EXPECT_LE(processorTicks(pid) - ticksBefore, 5) << "busy while its output is full";

    close(output[0]); // the reader goes away: EPIPE
    const auto status = waitForEnd(pid, BOUND);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(exitedWithZero(status)) << "wait status " << *status;
}

INSTANTIATE_TEST_SUITE_P(Programs, ClosedStreams, ::testing::Values(&programsUnderTest()[0], &programsUnderTest()[1]),
                         programName);

} // namespace
} // namespace penman::testing
