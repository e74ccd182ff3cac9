// What the support's child processes share after fork: a clean start for the program.
#pragma once

#include <string>
#include <vector>

namespace penman::testing {

// Unblocks every signal and gives the signals a program may handle their default actions.
void resetSignalsForProgram();
// Clears the locale variables (so the program's glyphs do not depend on the test runner's
// locale), adds `environment` (NAME=VALUE entries) and executes argv[0] with `argv`; exits
// with status 127 when that fails.
[[noreturn]] void executeProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment);

} // namespace penman::testing
