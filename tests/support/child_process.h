// Child processes of the tests: a program started with standard streams of the test's
// choosing, a bounded wait for its end, and what its wait status says.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace penman::testing {

// Unblocks every signal and gives the signals a program may handle their default actions.
void resetSignalsForProgram();
// Clears the locale variables (so the program's glyphs do not depend on the test runner's
// locale), adds `environment` (NAME=VALUE entries) and executes argv[0] (looked up in PATH
// when it has no slash) with `argv`; exits with status 127 when that fails.
[[noreturn]] void executeProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment);

// Starts argv[0] in a session of its own (no controlling terminal) with the given descriptors
// as its standard input, output and error, and every other descriptor closed; -1 leaves that
// standard descriptor closed in the program. Signals and locale as executeProgram leaves them.
pid_t startWithStreams(const std::vector<std::string>& argv, int input, int output, int error);
// The wait status, or nullopt when the child was still running after `timeout` (it is then
// killed and collected).
std::optional<int> waitForEnd(pid_t pid, std::chrono::milliseconds timeout);

// Whether a wait status is a normal exit with status 0.
bool exitedWithZero(const std::optional<int>& status);

} // namespace penman::testing
