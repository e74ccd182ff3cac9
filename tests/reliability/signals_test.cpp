// The signals a program on a terminal meets, sent to the real programs on a pseudo-terminal
// at a prompt (a line partly typed) and while the results are being written: afterwards the
// terminal's settings are those it had before the program started, the cursor is visible,
// and the program ended as it does for that signal:
//   SIGINT, SIGQUIT   the break request: the run ends silently, exit status 0
//   SIGTERM, SIGHUP   the terminal is given back, then the program ends by that signal; so
//   and the others    do SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF and
//   that end it       the fault signals SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGSYS
//   SIGTSTP, SIGCONT  stopped with the terminal given back; raw again on continuing, and the
//                     run goes on to its normal end
#include "child_process.h"
#include "process_state.h"
#include "pty_driver.h"
#include "reliability_support.h"
#include "transcript_text.h"

#include <gtest/gtest.h>

#include <csignal>
#include <initializer_list>
#include <ostream>
#include <string>
#include <sys/wait.h>

namespace penman::testing {
namespace {

enum class Moment { AtPrompt, WhileWriting };

struct SignalCase {
    const ProgramUnderTest* program;
    int signal;
    Moment moment;
};

std::string allAnswers(const ProgramUnderTest& program) { return keystrokes(program.answers, "\r"); }

void expectTerminalGivenBack(const PtyProgram& run) {
    EXPECT_TRUE(sameTerminalSettings(run.terminalSettings(), run.settingsAtStart()));
    EXPECT_TRUE(run.screen().cursorVisible());
}

class ProgramSignal : public ::testing::TestWithParam<SignalCase> {
protected:
    // Starts the program and brings it to the chosen moment.
    void startAndReach(PtyProgram& run) {
        ASSERT_TRUE(run.waitForText("Enter insolation"));
        if (GetParam().moment == Moment::AtPrompt) {
            run.send("2");
            ASSERT_TRUE(run.waitForText("d): 2"));
        } else {
            // The signal follows the last Enter at once, while the program computes and
            // writes the echo line and the results (or, at the latest, just after its end).
            run.send(allAnswers(*GetParam().program));
        }
        run.sendSignal(GetParam().signal);
    }
};

class BreakSignal : public ProgramSignal {};
class EndingSignal : public ProgramSignal {};
class StopSignal : public ProgramSignal {};

TEST_P(BreakSignal, EndsTheRunSilentlyWithStatusZero) {
    PtyProgram run({GetParam().program->path});
    startAndReach(run);
    EXPECT_TRUE(exitedWithZero(run.waitForExit()));
    expectTerminalGivenBack(run);
    const std::string screen = run.screen().text();
    EXPECT_EQ(errorLineCount(screen), 0) << screen;
    if (GetParam().moment == Moment::AtPrompt) {
        EXPECT_EQ(screen, "Enter insolation, Qs (MJ/(m2*d): 2");
    }
}

TEST_P(EndingSignal, GivesTheTerminalBackThenEndsTheProgramByTheSignal) {
    PtyProgram run({GetParam().program->path});
    startAndReach(run);
    const auto status = run.waitForExit();
    ASSERT_TRUE(status.has_value());
    const bool endedBySignal = WIFSIGNALED(*status) && WTERMSIG(*status) == GetParam().signal;
    if (GetParam().moment == Moment::AtPrompt) {
        EXPECT_TRUE(endedBySignal);
    } else { // the run may have reached its normal end before the signal came
        EXPECT_TRUE(endedBySignal || exitedWithZero(status));
    }
    expectTerminalGivenBack(run);
}

TEST_P(StopSignal, GivesTheTerminalBackAndContinueResumesTheRun) {
    PtyProgram run({GetParam().program->path});
    startAndReach(run);
    const pid_t pid = run.pid();
    ASSERT_TRUE(run.waitUntil([&](const ScreenGrid& screen) {
        return !processRunning(pid) || (processState(pid) == 'T' && screen.cursorVisible() &&
                                        sameTerminalSettings(run.terminalSettings(), run.settingsAtStart()));
    }));
    const bool stopped = processState(pid) == 'T';
    EXPECT_TRUE(stopped || GetParam().moment == Moment::WhileWriting) << "not stopped at the prompt";
    run.sendSignal(SIGCONT);
    if (GetParam().moment == Moment::AtPrompt) {
        // Raw mode again: the next keys are read one by one, without echo by the terminal.
        ASSERT_TRUE(run.waitUntil([&](const ScreenGrid&) {
            return processState(pid) != 'T' && !sameTerminalSettings(run.terminalSettings(), run.settingsAtStart());
        }));
        std::string rest = allAnswers(*GetParam().program);
        rest.erase(0, 1); // the "2" already typed is the first answer's first character
        run.send(rest);
    }
    EXPECT_TRUE(exitedWithZero(run.waitForExit()));
    expectTerminalGivenBack(run);
    EXPECT_NE(run.screen().transcript().find("PET (mm/d) ="), std::string::npos) << run.screen().transcript();
}

// Keys keep coming while the program ends after the break key. Once it has given the
// terminal back, the terminal turns Ctrl+C, Ctrl+\ and Ctrl+Z into SIGINT, SIGQUIT and
// SIGTSTP again; arriving in the last moment before the exit, none of them may end the
// program by the signal's default action or stop it: the run still ends with status 0.
TEST(SignalsWhileEnding, InterruptKeysTypedAsTheProgramEndsLeaveStatusZero) {
    for (const auto& program : programsUnderTest()) {
        for (int run = 0; run < 50; ++run) {
            PtyProgram pty({program.path});
            ASSERT_TRUE(pty.waitForText("Enter insolation"));
            const pid_t pid = pty.pid();
            pty.send("1\x1c");
            for (int sent = 0; sent < 4000 && (sent % 8 != 0 || processRunning(pid)); ++sent)
                pty.send("\x03\x1c\x1a");
            const auto status = pty.waitForExit();
            ASSERT_TRUE(exitedWithZero(status)) << program.name << " run " << run << ": "
                                                << (status ? "wait status " + std::to_string(*status) : "stopped");
            expectTerminalGivenBack(pty);
        }
    }
}

std::vector<SignalCase> casesOf(std::initializer_list<int> signals) {
    std::vector<SignalCase> cases;
    for (const auto& program : programsUnderTest())
        for (const int signal : signals)
            for (const Moment moment : {Moment::AtPrompt, Moment::WhileWriting})
                cases.push_back({&program, signal, moment});
    return cases;
}

// "dewpoint_sigint_at_prompt": the test's name and what a failure tells of its case.
std::string nameOf(const SignalCase& c) {
    return std::string(c.program->name) + "_" + signalName(c.signal) +
           (c.moment == Moment::AtPrompt ? "_at_prompt" : "_while_writing");
}

std::string caseName(const ::testing::TestParamInfo<SignalCase>& info) { return nameOf(info.param); }
void PrintTo(const SignalCase& c, std::ostream* out) { *out << nameOf(c); }

INSTANTIATE_TEST_SUITE_P(Programs, BreakSignal, ::testing::ValuesIn(casesOf({SIGINT, SIGQUIT})), caseName);
INSTANTIATE_TEST_SUITE_P(Programs, EndingSignal,
                         ::testing::ValuesIn(casesOf({SIGTERM, SIGHUP, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGXFSZ,
                                                      SIGVTALRM, SIGPROF, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL,
                                                      SIGSYS})),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Programs, StopSignal, ::testing::ValuesIn(casesOf({SIGTSTP})), caseName);

} // namespace
} // namespace penman::testing
