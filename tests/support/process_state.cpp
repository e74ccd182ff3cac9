#include "process_state.h"

#include "deadline.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/syscall.h>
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

struct SystemCall {
    bool running = false;
    long number = 0;
    unsigned long arguments[3] = {};
};

// The system call the process sleeps in and its first arguments, from a line like "7 0x7ffd…
// 0x2 0xffffffff …" (poll, two descriptors, no time-out), or running; nullopt when /proc does
// not tell.
std::optional<SystemCall> systemCall(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
    std::string first;
    if (!(file >> first))
        return std::nullopt;
    SystemCall call;
    if (first == "running") {
        call.running = true;
        return call;
    }
    call.number = std::strtol(first.c_str(), nullptr, 10);
    std::string arguments[3];
    if (!(file >> arguments[0] >> arguments[1] >> arguments[2]))
        return std::nullopt;
    for (int i = 0; i < 3; ++i)
        call.arguments[i] = std::strtoul(arguments[i].c_str(), nullptr, 16);
    return call;
}

} // namespace

char processState(pid_t pid) {
    const auto fields = statFields(pid);
    return fields.empty() ? '\0' : fields[0][0];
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

std::optional<bool> waitsWithoutTimeout(pid_t pid) {
    const auto call = systemCall(pid);
    if (!call)
        return std::nullopt;
    if (call->running)
        return false;
    const unsigned long third = call->arguments[2];
#ifdef SYS_poll
    if (call->number == SYS_poll) // its time-out in milliseconds, an int: -1 for none
        return static_cast<int>(static_cast<unsigned int>(third)) < 0;
#endif
    if (call->number == SYS_ppoll) // a pointer to its time-out, null for none
        return third == 0;
    return std::nullopt;
}

std::optional<bool> sleepsInWrite(pid_t pid) {
    const auto call = systemCall(pid);
    if (!call)
        return std::nullopt;
    if (call->running)
        return false;
    if (call->number == SYS_write)
        return processState(pid) == 'S';
#ifdef SYS_poll
    if (call->number == SYS_poll)
        return false;
#endif
    if (call->number == SYS_ppoll || call->number == SYS_read)
        return false;
    return std::nullopt; // another call, or the numbers of another machine (under an emulator)
}

bool blocksSignal(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    const std::string name = "SigBlk:";
    for (std::string line; std::getline(status, line);)
        if (line.rfind(name, 0) == 0) // a mask in hexadecimal, bit n - 1 for signal n
            return (std::stoull(line.substr(name.size()), nullptr, 16) >> (signal - 1)) & 1U;
    return false;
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
