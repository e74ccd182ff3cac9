// A look at a running process from outside, through /proc: its state and the processor time
// it has used.
#pragma once

#include <sys/types.h>

namespace penman::testing {

// The process's state letter from /proc (R running, S sleeping, T stopped, Z ended but not
// yet collected), or 0 when there is no such process.
char processState(pid_t pid);
bool processRunning(pid_t pid);
// Processor time (user and system) the process has used so far, in clock ticks.
long processorTicks(pid_t pid);

} // namespace penman::testing
