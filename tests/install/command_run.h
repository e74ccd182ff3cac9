// Running a command the way CI does: no terminal, standard input empty, standard output and
// standard error collected apart, bounded by a time limit (a piped run with no input).
//
//   const CommandResult result = runCommand({"dpkg-deb", "-c", debFile});
//   EXPECT_EQ(result.exitStatus, 0) << result.err;
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace penman::install_testing {

struct CommandResult {
    int exitStatus = -1; // the exit status; -1 when the command was killed by a signal
    std::string out;
    std::string err;
    bool timedOut = false;
};

// Runs argv[0] (looked up in PATH when it has no slash). A command still running after
// `timeout` is killed and `timedOut` is set.
CommandResult runCommand(const std::vector<std::string>& argv,
                         std::chrono::milliseconds timeout = std::chrono::seconds{60});

// Whether a program of that name is found in PATH.
bool haveProgram(const std::string& name);

// A fresh directory under the system's temporary folder, removed with all its contents at
// the end of the scope.
class TemporaryDirectory {
public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The lines of a text, without their line ends and trailing blanks.
std::vector<std::string> linesOf(const std::string& text);

} // namespace penman::install_testing
