/*
 * Helpers for tests that run installed commands: runCommand wraps a piped run with empty input and
 * decodes its wait status, haveProgram searches PATH, TemporaryDirectory ties a directory's life
 * to a scope, and linesOf splits output for comparison.
 */
#include "command_run.h"

#include "piped_run.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace penman::install_testing {

CommandResult runCommand(const std::vector<std::string>& argv, std::chrono::milliseconds timeout) {
    const testing::PipedResult run = testing::runPiped(argv, "", timeout, testing::StandardError::Apart);
    // WEXITSTATUS has a meaning only after a normal exit, hence the test before it.
    return {WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1, run.output, run.error, run.timedOut};
}

bool haveProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string directories = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // With <= an empty last entry is tried too. "/a:/b" gives starts 0 and 3, then 6, past its
    // size of 5, ends the loop.
    while (start <= directories.size()) {
        const std::size_t end = std::min(directories.find(':', start), directories.size());
        const std::filesystem::path candidate = std::filesystem::path(directories.substr(start, end - start)) / name;
        if (access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

TemporaryDirectory::TemporaryDirectory() {
    // mkdtemp overwrites the six X in place, so the string must be writable and afterwards holds
    // the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "penman-install-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A final line end adds no empty line, but blank lines inside stay: "a\n\nb \r\n" gives "a",
    // "" and "b".
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

} // namespace penman::install_testing
