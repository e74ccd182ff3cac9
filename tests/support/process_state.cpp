#include "process_state.h"

#include "deadline.h"

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

char processState(pid_t pid) {
    const auto fields = statFields(pid);
    return fields.empty() ? 0 : fields[0][0];
}

bool processRunning(pid_t pid) {
    const char state = processState(pid);
    return state != 0 && state != 'Z' && state != 'X';
}

bool waitForSleep(pid_t pid, std::chrono::milliseconds timeout) {
    const Deadline deadline(timeout);
    while (processState(pid) != 'S') {
        if (deadline.passed() || !processRunning(pid))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds{2});
    }
    return true;
}

long processorTicks(pid_t pid) {
    // utime and stime are fields 14 and 15 of the whole line, 12 and 13 after the name.
    const auto fields = statFields(pid);
    return fields.size() > 12 ? std::stol(fields[11]) + std::stol(fields[12]) : 0;
}

long voluntarySwitches(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    const std::string name = "voluntary_ctxt_switches:";
    for (std::string line; std::getline(status, line);)
        if (line.rfind(name, 0) == 0)
            return std::stol(line.substr(name.size()));
    return -1;
}

} // namespace penman::testing
