#include "program_run.h"

#include <sys/wait.h>

namespace penman::testing {

ProgramRun runThroughPipe(const std::string& program, const std::vector<std::string>& lines) {
    std::string input;
    for (const auto& line : lines)
        input += line + "\n";
    const PipedResult result = runPiped({program}, input);
    return {result.output, result.timedOut ? std::nullopt : std::optional<int>(result.status)};
}

ProgramRun runOnTerminal(const std::string& program, const std::vector<std::string>& lines) {
    PtyProgram run({program});
    std::size_t promptsSeen = 0;
    for (const auto& line : lines) {
        // Wait for the next prompt: every prompt begins with "Enter ".
        const bool prompted = run.waitUntil([&](const ScreenGrid& screen) {
            std::size_t count = 0;
            const std::string text = screen.transcript();
            for (auto at = text.find("Enter "); at != std::string::npos; at = text.find("Enter ", at + 1))
                ++count;
            return count > promptsSeen;
        });
        if (!prompted)
            break;
        ++promptsSeen;
        run.send(line + "\r");
    }
    const auto status = run.waitForExit();
    return {run.screen().transcript(), status};
}

std::string asScreen(const std::string& transcript) {
    std::string screen, line;
    auto flush = [&] {
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        screen += line;
        line.clear();
    };
    for (char c : transcript) {
        if (c == '\n') {
            flush();
            screen += '\n';
        } else {
            line += c;
        }
    }
    flush();
    while (!screen.empty() && screen.back() == '\n')
        screen.pop_back();
    return screen;
}

bool exitedWithZero(const std::optional<int>& status) {
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

} // namespace penman::testing
