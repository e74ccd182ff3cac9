// Child processes of the tests: a program started with standard streams of the test's
// choosing, bytes written into a child's pipe, a bounded wait for its end, and what its wait
// status says.
//
// A child may end at any moment, also before the test has written what it meant to give it
// (a program that meets a closed output at its first prompt ends at once). Writing into the
// pipe of a child that has gone raises SIGPIPE, whose default action would end the test
// process itself. So every start of a child through this support first makes the test
// process ignore SIGPIPE for good (ignoreBrokenPipes): such a write fails with EPIPE instead,
// which writeToChild reports as what it is. The child gets the default action back before it
// runs its program (resetSignalsForProgram).
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace penman::testing {

// Makes this (test) process ignore SIGPIPE from now on. Called by every start of a child
// below; a test that writes into a pipe of a child it started some other way calls it itself.
void ignoreBrokenPipes();

enum class Delivery { Whole, ReaderGone };

// Writes all of `bytes` into `fd`, a pipe to a child (blocking or not): Whole once every byte
// is in, ReaderGone when the child has closed its end or ended (EPIPE) before that. Any other
// failure throws std::system_error.
Delivery writeToChild(int fd, std::string_view bytes);

// Unblocks every signal and gives the signals a program may handle their default actions;
// a process ended by a fault signal (SIGABRT, SIGSEGV, …) then leaves no core file behind.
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
