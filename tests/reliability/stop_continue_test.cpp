// A SIGCONT that comes right behind a SIGTSTP, while the program is still giving the
// terminal back for the stop, is not lost: the program does not stay stopped, it takes the
// terminal again and reads the next keys. Checked once with the SIGCONT sent at a known
// moment (the output stalled, so that a handler that writes waits there), and in runs with
// the SIGCONT a random few microseconds behind the SIGTSTP.
#include "child_process.h"
#include "deadline.h"
#include "process_state.h"
#include "pty_driver.h"
#include "reliability_support.h"
#include "transcript_text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace penman::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto BOUND = 30000ms; // a bound for what the program does, far beyond what it needs
constexpr int RANDOM_RUNS = 60; // per program
constexpr int LONGEST_DELAY_US = 2000;

// The second prompt, which only the program writes once it has taken the first answer.
constexpr std::string_view SECOND_PROMPT = "Enter air temperature";

// At the first prompt with the first answer typed, not yet ended by Enter.
void startAndTypeFirstAnswer(PtyProgram& run, const ProgramUnderTest& program) {
    ASSERT_TRUE(run.waitForText("Enter insolation"));
    ASSERT_TRUE(run.send(program.answers[0]));
    ASSERT_TRUE(run.waitForText("d): " + program.answers[0]));
}

class StopContinue : public ::testing::TestWithParam<const ProgramUnderTest*> {};

TEST_P(StopContinue, ContinueWhileTheStopGivesTheTerminalBackIsNotLost) {
    const ProgramUnderTest& program = *GetParam();
    PtyProgram run({program.path});
    startAndTypeFirstAnswer(run, program);
    const pid_t pid = run.pid();
    run.stallOutput(OutputStall::FlowStopped);
    run.sendSignal(SIGTSTP);
    // The stop's handler runs (its mask holds SIGCONT back) or the program has stopped.
    const Deadline deadline(BOUND);
    while (processState(pid) != 'T' && !blocksSignal(pid, SIGCONT)) {
        ASSERT_FALSE(deadline.passed()) << "the stop was not taken";
        std::this_thread::sleep_for(1ms);
    }
    run.sendSignal(SIGCONT);
    run.resumeOutput();
    ASSERT_TRUE(run.send("\r"));
    ASSERT_TRUE(run.waitForText(SECOND_PROMPT, BOUND)) << "stays stopped: state " << processState(pid);
    ASSERT_TRUE(run.send(keystrokes({program.answers.begin() + 1, program.answers.end()}, "\r")));
    EXPECT_TRUE(exitedWithZero(run.waitForExit()));
    EXPECT_TRUE(sameTerminalSettings(run.terminalSettings(), run.settingsAtStart()));
    EXPECT_NE(run.screen().transcript().find("PET (mm/d) ="), std::string::npos) << run.screen().transcript();
}

TEST_P(StopContinue, ContinueARandomMomentBehindTheStopIsNotLost) {
    const ProgramUnderTest& program = *GetParam();
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, LONGEST_DELAY_US);
    for (int runNumber = 0; runNumber < RANDOM_RUNS; ++runNumber) {
        PtyProgram run({program.path});
        startAndTypeFirstAnswer(run, program);
        const int delay = delayUs(random);
        run.sendSignal(SIGTSTP);
        std::this_thread::sleep_for(std::chrono::microseconds{delay});
        run.sendSignal(SIGCONT);
        ASSERT_TRUE(run.send("\r"));
        ASSERT_TRUE(run.waitForText(SECOND_PROMPT, BOUND))
            << "run " << runNumber << " (seed " << seed << "), SIGCONT " << delay
            << " us behind SIGTSTP: stays stopped, state " << processState(run.pid());
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, StopContinue, ::testing::Values(&programsUnderTest()[0], &programsUnderTest()[1]),
                         programName);

} // namespace
} // namespace penman::testing
