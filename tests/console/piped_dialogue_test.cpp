// The dialogue without a terminal: keystrokes from a pipe, output to a pipe. The transcript
// is the screen a terminal would show, with no control sequence in it.
#include "dialogue_test_support.h"
#include "piped_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace penman::testing {
namespace {

// Runs the dialogue program with pipes in place of the terminal and checks the text it writes and
// how it ends. The first test feeds one key sequence to a pseudo-terminal and to a pipe and holds
// the two results against each other. The parameterised cases go through the ways input can end,
// and the last test takes the reader away from the output. Each piped run is checked for a timeout
// before its status is looked at.
const std::vector<std::string> THREE_INPUTS = {"ask=First ",     "show", "nl",   "askq=Second", "show",     "nl",
                                               "askkeep=Third ", "zone", "show", "nl",          "text=end", "nl"};

TEST(PipedDialogue, TranscriptEqualsTheScreenOfTheSameKeysOnATerminal) {
    // Editing keys included, a line typed past column 80 and edited back across the wrap.
    const std::string keys = "12\x7f"
                             "3\r"
                             "4\x1b[D"
                             "5\b6\r" +
                             std::string(76, '0') +
                             "\x7f\x7f\x7f"
                             "78\r";
    PtyProgram terminal(dialogue(THREE_INPUTS));
    ASSERT_TRUE(terminal.waitForText("First"));
    terminal.send(keys);
    ASSERT_TRUE(exitedWithZero(terminal.waitForExit()));

    const PipedResult piped = runPiped(dialogue(THREE_INPUTS), keys);
    ASSERT_FALSE(piped.timedOut);
    EXPECT_TRUE(exitedWithZero(piped.status));
    EXPECT_EQ(piped.output.find('\x1b'), std::string::npos);
    EXPECT_EQ(piped.output.find('\r'), std::string::npos);
    EXPECT_EQ(screenText(piped.output), terminal.screen().transcript());
    EXPECT_EQ(terminal.screen().transcript(), "First 13\n 13\nSecond? 6\n 6\nThird " + std::string(73, '0') + "7\n8" +
                                                  std::string(13, ' ') + " 78\nend");
}

struct EndOfInputCase {
    const char* name;
    std::string input;
    std::string output;
};

void PrintTo(const EndOfInputCase& c, std::ostream* out) { *out << c.name; } // a failure names its case

class PipedEndOfInput : public ::testing::TestWithParam<EndOfInputCase> {};

TEST_P(PipedEndOfInput, EndsTheLineOrTheProgramAndNeverLoops) {
    const EndOfInputCase& c = GetParam();
    const PipedResult piped = runPiped(dialogue({"ask=A ", "show", "nl", "ask=B ", "show", "nl"}), c.input);
    // A program that kept asking after the end of its input would be caught here, as a timeout.
    ASSERT_FALSE(piped.timedOut);
    EXPECT_TRUE(exitedWithZero(piped.status));
    EXPECT_EQ(piped.output, c.output);
}

// CR LF counts as one line end: were the LF a second one, the prompt B would take an empty line
// instead of the 2. In the last case the 9 behind the quit byte is neither echoed nor read.
INSTANTIATE_TEST_SUITE_P(Table, PipedEndOfInput,
                         ::testing::Values(EndOfInputCase{"no_input_at_all", "", "A "},
                                           EndOfInputCase{"typed_characters_end_as_enter", "42", "A 42\n 42 \nB "},
                                           EndOfInputCase{"cr_lf_and_cr_end_lines", "1\r\n2\r", "A 1\n 1 \nB 2\n 2 \n"},
                                           EndOfInputCase{"empty_line_at_the_end_breaks", "7\n", "A 7\n 7 \nB "},
                                           EndOfInputCase{"quit_key_byte_breaks",
                                                          "3\x1c"
                                                          "9\n",
                                                          "A 3"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(PipedDialogue, ClosedOutputEndsQuietlyWithStatus0) {
    // Enough lines to fill the pipe, so that a write meets the closed reading end.
    std::vector<std::string> steps;
    // 2000 lines of 61 bytes make 122000 bytes, more than the 64 KiB a Linux pipe holds by
    // default.
    for (int i = 0; i < 2000; ++i) {
        steps.push_back("text=" + std::string(60, 'x'));
        steps.push_back("nl");
    }
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    const int devNull = open("/dev/null", O_RDONLY);
    ASSERT_GE(devNull, 0);
    const pid_t child = startWithStreams(dialogue(steps), devNull, output[1], STDERR_FILENO);
    ASSERT_GE(child, 0);
    close(devNull);
    close(output[1]);
    // With no reading end left, a write raises SIGPIPE, whose default action would end the child
    // by signal instead of with status 0.
    close(output[0]); // nobody reads
    const auto status = waitForEnd(child, std::chrono::seconds{10});
    ASSERT_TRUE(status.has_value()) << "still running after 10 s";
    EXPECT_TRUE(WIFEXITED(*status)) << "ended by signal " << (WIFSIGNALED(*status) ? WTERMSIG(*status) : 0);
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

} // namespace
} // namespace penman::testing
