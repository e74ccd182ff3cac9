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

std::string dialogue(const std::vector<std::string>& prompts, const std::vector<std::string>& typed) {
    std::string text;
    for (std::size_t i = 0; i < typed.size(); ++i)
        text += prompts.at(i) + typed[i] + "\n";
    return text;
}

void expectTranscripts(const std::string& program, const std::vector<std::string>& prompts,
                       const std::vector<RunCase>& runs, bool onTerminal) {
    for (const auto& c : runs) {
        const ProgramRun result = onTerminal ? runOnTerminal(program, c.typed) : runThroughPipe(program, c.typed);
        // Pipes carry every byte; a screen drops trailing blanks.
        std::string seen = result.transcript, expected = dialogue(prompts, c.typed) + c.afterDialogue;
        if (onTerminal) {
            seen = asScreen(seen);
            expected = asScreen(expected);
        }
        if (c.onlyTheBeginning)
            seen = seen.substr(0, expected.size());
        EXPECT_EQ(seen, expected) << c.name;
        EXPECT_TRUE(exitedWithZero(result.status)) << c.name;
    }
}

} // namespace penman::testing
