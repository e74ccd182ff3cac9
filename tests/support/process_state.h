// A look at a running process from outside, through /proc: its state, the processor time
// it has used, how often it has slept and whether its wait has a time-out.
#pragma once

#include <chrono>
#include <optional>
#include <sys/types.h>

namespace penman::testing {

// The process's state letter from /proc (R running, S sleeping, T stopped, Z ended but not
// yet collected), or 0 when there is no such process.
char processState(pid_t pid);
bool processRunning(pid_t pid);
// Waits until the process sleeps (state S: it waits for input, a time-out or a full pipe);
// false when it did not within `timeout` or is not there.
bool waitForSleep(pid_t pid, std::chrono::milliseconds timeout);
// Processor time (user and system) the process has used so far, in clock ticks.
long processorTicks(pid_t pid);
// Whether the process waits for input with no time-out: true while it sleeps in poll or
// ppoll without one, false while it runs or waits in them with a time-out, nullopt when /proc
// does not tell (another wait, or the kernel shows no system calls).
std::optional<bool> waitsWithoutTimeout(pid_t pid);
// Whether the process sleeps in a write (to a stalled terminal or a full pipe): true while it
// does, false while it runs or waits for input (poll, ppoll, read), nullopt when /proc does
// not tell (no system calls shown, another call, or an emulator's calls of the host).
std::optional<bool> sleepsInWrite(pid_t pid);
// Whether the process has `signal` blocked now, as a signal handler running for another one
// of its signals has (a handler's mask); false when there is no such process.
bool blocksSignal(pid_t pid, int signal);
// How often the process has gone to sleep so far (its voluntary context switches: each wait
// for input, a time-out or a full pipe counts one); -1 when there is no such process.
long voluntarySwitches(pid_t pid);

} // namespace penman::testing
