// What the dialogue tests share: the command line of the dialogue program, and the helpers
// of the support they compare its runs with.
#pragma once

#include "child_process.h"
#include "pty_driver.h"
#include "transcript_text.h"

#include <string>
#include <vector>

namespace penman::testing {

// The command line of the dialogue program with these steps.
inline std::vector<std::string> dialogue(const std::vector<std::string>& steps) {
    std::vector<std::string> argv;
    argv.reserve(steps.size() + 1);
    argv.emplace_back(DIALOGUE_PROGRAM);
    for (const auto& step : steps)
        argv.push_back(step);
    return argv;
}

} // namespace penman::testing
