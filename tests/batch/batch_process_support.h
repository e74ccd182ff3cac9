// The real programs in batch mode for the process tests: a run with pipes and its exit
// status, a scratch folder for tables, and the programs' dialogue texts.
#pragma once

#include "command_run.h"
#include "piped_run.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace penman::batch_testing {

struct ProgramUnderTest {
    std::string name; // "pet_dewpoint"
    std::string path;
    std::string humidity;            // "Td"
    std::vector<std::string> labels; // the result labels of the dialogue, in order
};

const ProgramUnderTest& dewPointProgram();
const ProgramUnderTest& wetBulbProgram();

// A failure of a test of one program names it.
inline void PrintTo(const ProgramUnderTest* program, std::ostream* out) { *out << program->name; }

struct BatchRun {
    std::string out;
    std::string err;
    int exitStatus = -1; // -1 after a signal or a time-out
};

// Runs the program with `arguments`, `input` on its standard input, standard error apart.
BatchRun runProgram(const ProgramUnderTest& program, const std::vector<std::string>& arguments,
                    const std::string& input = "", std::chrono::milliseconds timeout = std::chrono::seconds{60});

// A fresh folder for tables (the install tests' temporary directory).
using ScratchFolder = install_testing::TemporaryDirectory;

// Writes `content` to a file of that name in `folder` and returns its path.
std::string writeFile(const ScratchFolder& folder, const std::string& name, const std::string& content);

// The exit status in a wait status, -1 when the program did not exit.
int exitStatusOf(int waitStatus);

} // namespace penman::batch_testing
