// What the reliability tests of the real programs share: the two programs with a complete set
// of answers, a look at a running process from outside (its state, the processor time it
// used), a program started with standard streams of the test's choosing, and the count of
// error lines in a transcript.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace penman::testing {

struct ProgramUnderTest {
    const char* name;
    const char* path;
    // Five answers that run to the end without a fault, one per line, each ended by Enter.
    std::vector<std::string> answers;
};

const std::vector<ProgramUnderTest>& programsUnderTest();

// The process's state letter from /proc (R running, S sleeping, T stopped, Z ended but not
// yet collected), or 0 when there is no such process.
char processState(pid_t pid);
bool processRunning(pid_t pid);
// Processor time (user and system) the process has used so far, in clock ticks.
long processorTicks(pid_t pid);

// A program started with the given descriptors as its standard input, output and error;
// -1 leaves that standard descriptor closed in the program.
pid_t startWithStreams(const std::string& path, int input, int output, int error);
// The wait status, or nullopt when the program was still running after `timeout` (it is
// then killed and collected).
std::optional<int> waitForEnd(pid_t pid, std::chrono::milliseconds timeout);

// The lines of a transcript that begin with "Error".
int errorLineCount(const std::string& transcript);

// Whether a wait status is a normal exit with status 0.
bool exitedNormally(const std::optional<int>& status);

} // namespace penman::testing
