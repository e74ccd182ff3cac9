// The real programs in batch mode for the process tests: a run with pipes and its exit
// status, a scratch folder for tables, and the programs' dialogue texts.
#pragma once

#include "piped_run.h"

#include <filesystem>
#include <string>
#include <vector>

namespace penman::batch_testing {

struct ProgramUnderTest {
    std::string name; // "pet_dewpoint"
    std::string path;
    std::string humidity; // "Td"
    std::vector<std::string> labels; // the result labels of the dialogue, in order
};

const ProgramUnderTest& dewPointProgram();
const ProgramUnderTest& wetBulbProgram();

struct BatchRun {
    std::string out;
    std::string err;
    int exitStatus = -1; // -1 after a signal or a time-out
};

// Runs the program with `arguments`, `input` on its standard input, standard error apart.
BatchRun runProgram(const ProgramUnderTest& program, const std::vector<std::string>& arguments,
                    const std::string& input = "", std::chrono::milliseconds timeout = std::chrono::seconds{60});

// A fresh folder under the system's temporary folder, removed at the end of its scope.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    // Writes `content` to a file of that name in the folder and returns its path.
    std::string file(const std::string& name, const std::string& content) const;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The exit status in a wait status, -1 when the program did not exit.
int exitStatusOf(int waitStatus);

} // namespace penman::batch_testing
