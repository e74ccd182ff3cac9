#include "program_run.h"

#include "transcript_text.h"

namespace penman::testing {

ProgramRun runThroughPipe(const std::string& program, const std::vector<std::string>& lines) {
    const PipedResult result = runPiped({program}, keystrokes(lines, "\n"));
    return {result.output, result.timedOut ? std::nullopt : std::optional<int>(result.status)};
}

ProgramRun runOnTerminal(const std::string& program, const std::vector<std::string>& lines) {
    PtyProgram run({program});
    std::size_t promptsSeen = 0;
    for (const auto& line : lines) {
        // Wait for the next prompt: every prompt begins with "Enter ".
        const bool prompted = run.waitUntil(
            [&](const ScreenGrid& screen) { return occurrences(screen.transcript(), "Enter ") > promptsSeen; });
        if (!prompted)
            break;
        ++promptsSeen;
        run.send(line + "\r");
    }
    const auto status = run.waitForExit();
    return {run.screen().transcript(), status};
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
            seen = screenText(seen);
            expected = screenText(expected);
        }
        if (c.onlyTheBeginning)
            seen = seen.substr(0, expected.size());
        EXPECT_EQ(seen, expected) << c.name;
        EXPECT_TRUE(exitedWithZero(result.status)) << c.name;
    }
}

} // namespace penman::testing
