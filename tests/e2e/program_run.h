// Runs one of the real programs with the typed lines of a test, once through pipes and once
// on a pseudo-terminal, and gives back what the user sees in each case.
#pragma once

#include "piped_run.h"
#include "pty_driver.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace penman::testing {

struct ProgramRun {
    std::string transcript; // pipes: every byte written; terminal: the screen's transcript
    std::optional<int> status;
};

// Through pipes: the lines, each ended by LF, are the keystrokes. Where the environment names
// PENMAN_E2E_WINDOWS_COMMAND (for instance "/usr/lib/wine/wine64 build-windows/{program}.exe"),
// that command runs instead, {program} standing for the program's file name: the Windows
// program, whose transcript must end every line with CR LF; it comes back with LF ends.
ProgramRun runThroughPipe(const std::string& program, const std::vector<std::string>& lines);

// On an 80-column terminal: each line is typed after its prompt has appeared (every
// prompt begins with "Enter "), followed by Enter.
ProgramRun runOnTerminal(const std::string& program, const std::vector<std::string>& lines);

// The name of a test that runs once through pipes (false) and once on a terminal (true).
inline std::string pipeOrTerminal(const ::testing::TestParamInfo<bool>& onTerminal) {
    return onTerminal.param ? "Terminal" : "Pipe";
}

// The prompts, each followed by what was typed at it and a new line.
std::string dialogue(const std::vector<std::string>& prompts, const std::vector<std::string>& typed);

// One run of a table: the lines typed, and what the program shows after the dialogue.
struct RunCase {
    std::string name;
    std::vector<std::string> typed;
    std::string afterDialogue;     // the echo line and what follows it
    bool onlyTheBeginning = false; // compare only as much as afterDialogue shows
};

// Runs every case through pipes or on a terminal and expects its whole transcript (the
// prompts with the typed lines, then afterDialogue) and exit status 0.
void expectTranscripts(const std::string& program, const std::vector<std::string>& prompts,
                       const std::vector<RunCase>& runs, bool onTerminal);

} // namespace penman::testing
