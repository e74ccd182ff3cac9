// runPiped: runs a program with pipes for standard input and output (no terminal at all),
// gives it `input` as its keystrokes, closes its input and collects everything it writes.
//
//   const PipedResult result = runPiped({"/path/to/program"}, "12\n3\n");
//   EXPECT_TRUE(exitedWithZero(result.status));
//
// Standard error goes to the same pipe as standard output, or to a pipe of its own with
// StandardError::Apart. Bounded by `timeout` (generous: the run ends when the program does):
// a program still running then is killed and `timedOut` is set. A program that ends before
// it has read all of `input` is no fault here: the rest is not written.
#pragma once

#include "child_process.h"

#include <chrono>
#include <string>
#include <vector>

namespace penman::testing {

enum class StandardError { WithOutput, Apart };

struct PipedResult {
    std::string output;
    std::string error; // standard error, when it was kept apart
    int status = 0;    // the wait status
    bool timedOut = false;
};

PipedResult runPiped(const std::vector<std::string>& argv, const std::string& input,
                     std::chrono::milliseconds timeout = std::chrono::milliseconds{30000},
                     StandardError error = StandardError::WithOutput);

} // namespace penman::testing
