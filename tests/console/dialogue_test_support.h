// What the dialogue tests share: the dialogue program and the way its screen is compared.
#pragma once

#include "pty_driver.h"

#include <string>
#include <sys/wait.h>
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

inline bool endedNormally(std::optional<int> status) {
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

// Text with the trailing blanks of each line and the trailing empty lines dropped, the form
// of ScreenGrid::text().
inline std::string withoutTrailingBlanks(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    lines.push_back(line);
    std::string result;
    for (auto& each : lines) {
        const auto end = each.find_last_not_of(' ');
        each = end == std::string::npos ? std::string() : each.substr(0, end + 1);
    }
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    for (std::size_t i = 0; i < lines.size(); ++i)
        result += (i ? "\n" : "") + lines[i];
    return result;
}

} // namespace penman::testing
