// Signals while the program's output is stalled and its write waits: the terminal's output
// stopped by flow control, a terminal whose reader reads no more, and standard output a full
// pipe whose reader (a stopped pager) reads no more. SIGTERM and SIGHUP still end the program
// at once by that signal, and the break (SIGINT) ends the run with status 0; on a terminal
// its settings are those it had before the program started.
#include "child_process.h"
#include "deadline.h"
#include "process_state.h"
#include "pty_driver.h"
#include "reliability_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace penman::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto BOUND = 30000ms; // a bound for a program's end, far beyond what it needs

enum class Stall { FlowStopped, TerminalNotRead, FullPipe };
enum class Ending { ExitZero, BySignal };

struct StallCase {
    int signal;
    Stall stall;
    Ending ending;
};

struct ProgramStallCase {
    const ProgramUnderTest* program;
    StallCase stall;
};

const StallCase STALL_CASES[] = {
    {SIGTERM, Stall::FlowStopped, Ending::BySignal},    {SIGTERM, Stall::TerminalNotRead, Ending::BySignal},
    {SIGTERM, Stall::FullPipe, Ending::BySignal},       {SIGHUP, Stall::FlowStopped, Ending::BySignal},
    {SIGHUP, Stall::TerminalNotRead, Ending::BySignal}, {SIGHUP, Stall::FullPipe, Ending::BySignal},
    {SIGINT, Stall::FlowStopped, Ending::ExitZero},     {SIGINT, Stall::TerminalNotRead, Ending::ExitZero},
    {SIGINT, Stall::FullPipe, Ending::ExitZero},
};

// Whether the program sleeps in a write (where /proc does not tell: whether it sleeps).
bool sleepsWriting(pid_t pid) { return sleepsInWrite(pid).value_or(processState(pid) == 'S'); }

// Waits until the program sleeps in a write; `makeItWrite` is called meanwhile.
template <typename Action> bool waitUntilWriting(pid_t pid, Action makeItWrite) {
    const Deadline deadline(BOUND);
    while (!sleepsWriting(pid)) {
        if (deadline.passed() || !processRunning(pid))
            return false;
        makeItWrite();
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

class StalledOutput : public ::testing::TestWithParam<ProgramStallCase> {
protected:
    const ProgramUnderTest& program() const { return *GetParam().program; }
    const StallCase& stallCase() const { return GetParam().stall; }

    void expectEnding(const std::optional<int>& status) const {
        ASSERT_TRUE(status.has_value()) << "still running " << BOUND.count() << " ms after the signal";
        if (stallCase().ending == Ending::ExitZero) {
            EXPECT_TRUE(exitedWithZero(status)) << "wait status " << *status;
        } else {
            EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == stallCase().signal) << "wait status " << *status;
        }
    }

    // At the first prompt, the output stalled and the echo of typed keys waiting in its write.
    // The terminal may still move some of the output queue on, so a digit and Backspace are
    // typed (each pair echoed as four bytes) until the echo waits.
    void runOnTerminal() const {
        PtyProgram run({program().path});
        ASSERT_TRUE(run.waitForText("Enter insolation"));
        run.stallOutput(stallCase().stall == Stall::FlowStopped ? OutputStall::FlowStopped : OutputStall::NotRead);
        std::string pairs;
        for (int i = 0; i < 256; ++i)
            pairs += "2\x7f";
        const auto typeAndErase = [&] { run.send(pairs, 0ms); };
        ASSERT_TRUE(waitUntilWriting(run.pid(), typeAndErase)) << "the echo did not wait";
        run.sendSignal(stallCase().signal);
        expectEnding(run.waitForExit(BOUND));
        EXPECT_TRUE(sameTerminalSettings(run.terminalSettings(), run.settingsAtStart()));
    }

    // Standard output a pipe filled up before the start, so that the first prompt waits.
    void runOnFullPipe() const {
        int input[2], output[2];
        ASSERT_EQ(pipe(input), 0);
        ASSERT_EQ(pipe(output), 0);
        fcntl(output[1], F_SETPIPE_SZ, 4096);
        const int flags = fcntl(output[1], F_GETFL);
        fcntl(output[1], F_SETFL, flags | O_NONBLOCK);
        const std::string filler(4096, 'x');
        while (write(output[1], filler.data(), filler.size()) > 0) {
        }
        fcntl(output[1], F_SETFL, flags);
        const pid_t pid = startWithStreams({program().path}, input[0], output[1], output[1]);
        close(input[0]);
        close(output[1]);
        const bool writing = waitUntilWriting(pid, [] {});
        kill(pid, stallCase().signal);
        const auto status = waitForEnd(pid, BOUND);
        close(input[1]);
        close(output[0]);
        ASSERT_TRUE(writing) << "the prompt did not wait";
        expectEnding(status);
    }
};

TEST_P(StalledOutput, SignalEndsTheProgramAtOnceWithTheTerminalRestored) {
    if (stallCase().stall == Stall::FullPipe)
        runOnFullPipe();
    else
        runOnTerminal();
}

std::vector<ProgramStallCase> allCases() {
    std::vector<ProgramStallCase> cases;
    for (const auto& program : programsUnderTest())
        for (const StallCase& stall : STALL_CASES)
            cases.push_back({&program, stall});
    return cases;
}

// "dewpoint_sigterm_flow_stopped_ends_by_signal"
std::string nameOf(const ProgramStallCase& c) {
    const char* stall = c.stall.stall == Stall::FlowStopped       ? "flow_stopped"
                        : c.stall.stall == Stall::TerminalNotRead ? "terminal_not_read"
                                                                  : "full_pipe";
    return std::string(c.program->name) + "_" + signalName(c.stall.signal) + "_" + stall +
           (c.stall.ending == Ending::ExitZero ? "_exits_zero" : "_ends_by_signal");
}

std::string caseName(const ::testing::TestParamInfo<ProgramStallCase>& info) { return nameOf(info.param); }
void PrintTo(const ProgramStallCase& c, std::ostream* out) { *out << nameOf(c); }

INSTANTIATE_TEST_SUITE_P(Programs, StalledOutput, ::testing::ValuesIn(allCases()), caseName);

} // namespace
} // namespace penman::testing
