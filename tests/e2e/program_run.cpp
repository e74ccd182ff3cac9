/*
 * Plays a list of typed lines to a program and checks what comes back. The pipe route hands over
 * all lines at once, while the terminal route sends a line only after a new prompt shows. Both
 * return a transcript and an exit status, which expectTranscripts compares with the text built by
 * dialogue. The environment is read anew on the pipe route, where a set variable switches to the
 * Windows command and its line ends.
 */
#include "program_run.h"

#include "transcript_text.h"

#include <cstdlib>
#include <sstream>

namespace penman::testing {

namespace {

const char* windowsCommand() { return std::getenv("PENMAN_E2E_WINDOWS_COMMAND"); }

// The words of the Windows command, {program} replaced by the program's file name.
std::vector<std::string> windowsCommandFor(const std::string& program) {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is the
    // name.
    const std::string name = program.substr(program.find_last_of('/') + 1);
    std::istringstream words(windowsCommand());
    std::vector<std::string> argv;
    for (std::string word; words >> word;) {
        const auto at = word.find("{program}");
        if (at != std::string::npos)
            word.replace(at, std::string("{program}").size(), name);
        argv.push_back(word);
    }
    return argv;
}

// The transcript with LF line ends; a line end that is not CR LF fails the test.
std::string withoutCarriageReturns(const std::string& transcript) {
    std::string text;
    for (std::size_t i = 0; i < transcript.size(); ++i) {
        if (transcript[i] == '\n' && (i == 0 || transcript[i - 1] != '\r'))
            ADD_FAILURE() << "a line end without CR at byte " << i << " of:\n" << transcript;
        // Only a CR directly before LF is dropped; a stray one stays and shows up in the
        // comparison: "a\r\r\n" becomes "a\r\n".
        if (transcript[i] == '\r' && i + 1 < transcript.size() && transcript[i + 1] == '\n')
            continue;
        text += transcript[i];
    }
    return text;
}

} // namespace

ProgramRun runThroughPipe(const std::string& program, const std::vector<std::string>& lines) {
    const bool windows = windowsCommand() != nullptr;
    const PipedResult result =
        runPiped(windows ? windowsCommandFor(program) : std::vector<std::string>{program}, keystrokes(lines, "\n"));
    const std::string transcript = windows ? withoutCarriageReturns(result.output) : result.output;
    // After a timeout there is no status, so a killed run cannot pass for one that ended by
    // itself.
    return {transcript, result.timedOut ? std::nullopt : std::optional<int>(result.status)};
}

ProgramRun runOnTerminal(const std::string& program, const std::vector<std::string>& lines) {
    PtyProgram run({program});
    // The transcript accumulates, so the count must exceed the prompts already answered: the third
    // line waits for a third "Enter ".
    std::size_t promptsSeen = 0;
    for (const auto& line : lines) {
        // Wait for the next prompt: every prompt begins with "Enter ".
        const bool prompted = run.waitUntil(
            [&](const ScreenGrid& screen) { return occurrences(screen.transcript(), "Enter ") > promptsSeen; });
        // The remaining lines are not sent, but the transcript so far is still returned and shows
        // where the dialogue stopped.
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
    // Fewer lines than prompts end the text early; more make at() throw.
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
        // Cut after screenText, because the length must be that of the text actually compared. A
        // transcript shorter than expected stays whole and fails.
        if (c.onlyTheBeginning)
            seen = seen.substr(0, expected.size());
        EXPECT_EQ(seen, expected) << c.name;
        EXPECT_TRUE(exitedWithZero(result.status)) << c.name;
    }
}

} // namespace penman::testing
