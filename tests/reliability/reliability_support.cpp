#include "reliability_support.h"

#include "child_process.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace penman::testing {

namespace {

// The fields of /proc/pid/stat after the command name, which may itself hold blanks.
std::vector<std::string> statFields(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto afterName = line.rfind(')');
    std::vector<std::string> fields;
    if (afterName == std::string::npos)
        return fields;
    std::istringstream rest(line.substr(afterName + 1));
    for (std::string field; rest >> field;)
        fields.push_back(field);
    return fields;
}

} // namespace

const std::vector<ProgramUnderTest>& programsUnderTest() {
    static const std::vector<ProgramUnderTest> programs = {
        {"dewpoint", PET_DEWPOINT_PATH, {"20", "25", "15", "150", "1000"}},
        {"wetbulb", PET_WETBULB_PATH, {"5", "2", "-1", "100", "1010"}},
    };
    return programs;
}

char processState(pid_t pid) {
    const auto fields = statFields(pid);
    return fields.empty() ? 0 : fields[0][0];
}

bool processRunning(pid_t pid) {
    const char state = processState(pid);
    return state != 0 && state != 'Z' && state != 'X';
}

long processorTicks(pid_t pid) {
    // utime and stime are fields 14 and 15 of the whole line, 12 and 13 after the name.
    const auto fields = statFields(pid);
    return fields.size() > 12 ? std::stol(fields[11]) + std::stol(fields[12]) : 0;
}

pid_t startWithStreams(const std::string& path, int input, int output, int error) {
    const pid_t child = fork();
    if (child != 0)
        return child;
    setsid(); // no controlling terminal
    // Out of the way first, so that moving one onto a standard number cannot close another.
    const int kept[3] = {input < 0 ? -1 : fcntl(input, F_DUPFD, 10), output < 0 ? -1 : fcntl(output, F_DUPFD, 10),
                         error < 0 ? -1 : fcntl(error, F_DUPFD, 10)};
    for (int fd = 0; fd < 3; ++fd) {
        if (kept[fd] < 0) {
            close(fd);
            continue;
        }
        dup2(kept[fd], fd);
        close(kept[fd]);
    }
    for (int fd = 3; fd < 1024; ++fd)
        close(fd);
    resetSignalsForProgram();
    executeProgram({path}, {});
}

std::optional<int> waitForEnd(pid_t pid, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return std::nullopt;
}

int errorLineCount(const std::string& transcript) {
    int count = 0;
    std::istringstream lines(transcript);
    for (std::string line; std::getline(lines, line);)
        count += line.rfind("Error", 0) == 0;
    return count;
}

bool exitedNormally(const std::optional<int>& status) {
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

} // namespace penman::testing
