#include "child_process.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace penman::testing {

void resetSignalsForProgram() {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (const int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTOU, SIGPIPE, SIGCONT})
        std::signal(signal, SIG_DFL);
}

void executeProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
    unsetenv("LANG");
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    for (const auto& entry : environment)
        putenv(strdup(entry.c_str()));
    std::vector<char*> args;
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
}

} // namespace penman::testing
