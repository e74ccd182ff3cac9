#include "terminal.h"

#include "screen_writer.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>

namespace penman::console::terminal {

namespace {

constexpr int INPUT = STDIN_FILENO;
constexpr int OUTPUT = STDOUT_FILENO;
constexpr cc_t QUIT_KEY = 28; // Ctrl+\ .

// State shared with the signal handlers: written before they are installed, or of type
// volatile sig_atomic_t.
struct termios originalSettings;
struct termios rawSettings;
bool haveRawSettings = false;
bool writeCursorSequences = false;
// A break ended a write that waited for the output: what was still to be written is given
// up, and giving the terminal back writes nothing that could wait again.
bool outputAbandoned = false;
volatile std::sig_atomic_t breakRequested = 0;
volatile std::sig_atomic_t cursorHidden = 0;
volatile std::sig_atomic_t terminalTaken = 0;
int wakePipe[2] = {-1, -1};

// The break, the continue, SIGPIPE (ignored), and every signal whose default action ends the
// process: those give the terminal back and then end it by the same signal. (SIGTSTP has no
// handler: see stopSignals below.) The
// faults among them (SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGSYS) are only ever raised by
// a fault of the program or sent by kill; the arithmetic signals none, its exceptions being
// masked. SIGKILL and SIGSTOP cannot be caught: after them the terminal stays as it was.
constexpr int BREAK_SIGNALS[] = {SIGINT, SIGQUIT};
constexpr int ENDING_SIGNALS[] = {SIGTERM, SIGHUP,  SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGXFSZ, SIGVTALRM,
                                  SIGPROF, SIGABRT, SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,  SIGSYS};
constexpr int CONTINUE_AND_PIPE_SIGNALS[] = {SIGCONT, SIGPIPE};

template <std::size_t A, std::size_t B, std::size_t C>
constexpr std::array<int, A + B + C> joined(const int (&a)[A], const int (&b)[B], const int (&c)[C]) {
    std::array<int, A + B + C> all{};
    std::size_t at = 0;
    for (const int s : a)
        all[at++] = s;
    for (const int s : b)
        all[at++] = s;
    for (const int s : c)
        all[at++] = s;
    return all;
}

constexpr auto HANDLED_SIGNALS = joined(BREAK_SIGNALS, ENDING_SIGNALS, CONTINUE_AND_PIPE_SIGNALS);
constexpr std::size_t SIGNAL_COUNT = HANDLED_SIGNALS.size();
struct sigaction previousActions[SIGNAL_COUNT];
bool handlersInstalled = false;

// The handlers run on a stack of their own, so that a stack overflow (SIGSEGV) still gives
// the terminal back.
alignas(16) char signalStack[64 * 1024];
stack_t previousSignalStack;

template <std::size_t N> bool isOneOf(int signal, const int (&signals)[N]) {
    for (const int s : signals)
        if (s == signal)
            return true;
    return false;
}

// Async-signal-safe: writes what the output takes at once and gives up the rest, so that a
// handler never waits for an output that is stalled (flow control, a full terminal or pipe).
// The descriptor is made non-blocking only for these writes; the process's own writes
// block as before, and no other process writes while the handler runs.
void writeWithoutWaiting(std::string_view bytes) {
    const int flags = fcntl(OUTPUT, F_GETFL);
    if (flags < 0)
        return;
    if (!(flags & O_NONBLOCK))
        fcntl(OUTPUT, F_SETFL, flags | O_NONBLOCK);
    while (!bytes.empty()) {
        const ssize_t written = ::write(OUTPUT, bytes.data(), bytes.size());
        if (written > 0)
            bytes.remove_prefix(static_cast<std::size_t>(written));
        else if (!(written < 0 && errno == EINTR))
            break;
    }
    if (!(flags & O_NONBLOCK))
        fcntl(OUTPUT, F_SETFL, flags);
}

// Async-signal-safe: the terminal as it was found, the cursor visible. The cursor is shown
// whatever the flag says, since a hide may have been written while the matching show still
// waits in the output buffer; where the output is stalled and full, it stays as it is.
void restoreFromSignal() {
    if (haveRawSettings)
        tcsetattr(INPUT, TCSANOW, &originalSettings);
    if (writeCursorSequences)
        writeWithoutWaiting(ScreenWriter::showCursorBytes());
}

// Async-signal-safe: raw mode and the hidden cursor again, after a stop.
void retakeFromSignal() {
    if (!terminalTaken)
        return;
    if (haveRawSettings)
        tcsetattr(INPUT, TCSANOW, &rawSettings);
    if (writeCursorSequences && cursorHidden)
        writeWithoutWaiting(ScreenWriter::hideCursorBytes());
}

// Installs `handler` for `signal`. While a handler runs, every handled signal waits, so
// that a handler that gives the terminal back is not overtaken by another one. No
// SA_RESTART: a break interrupts the key wait.
void setAction(int signal, void (*handler)(int), struct sigaction* previous = nullptr) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int other : HANDLED_SIGNALS)
        sigaddset(&action.sa_mask, other);
    sigaction(signal, &action, previous);
}

// Lets the signal's default action happen now, the handler's own signal being unblocked.
void unblockSignal(int signal) {
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

void raiseWithDefaultAction(int signal) {
    setAction(signal, SIG_DFL);
    unblockSignal(signal);
    raise(signal);
}

void onBreak(int) {
    const int savedErrno = errno;
    breakRequested = 1;
    if (wakePipe[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(wakePipe[1], &byte, 1);
    }
    errno = savedErrno;
}

void onEnd(int signal) {
    restoreFromSignal();
    raiseWithDefaultAction(signal);
}

void onContinue(int) {
    const int savedErrno = errno;
    retakeFromSignal();
    errno = savedErrno;
}

void (*handlerFor(int signal))(int) {
    if (isOneOf(signal, BREAK_SIGNALS))
        return onBreak;
    if (isOneOf(signal, ENDING_SIGNALS))
        return onEnd;
    if (signal == SIGCONT)
        return onContinue;
    return SIG_IGN; // SIGPIPE: a closed output shows as EPIPE from write
}

// Moves a descriptor of the program's own away from the standard ones (with standard input
// closed, pipe() and signalfd() hand out descriptor 0, and the program would wait on its own
// descriptor for keys), makes it non-blocking and closes it on exec.
int ownDescriptor(int fd) {
    if (fd >= 0 && fd <= STDERR_FILENO) {
        const int moved = fcntl(fd, F_DUPFD, STDERR_FILENO + 1);
        close(fd);
        fd = moved;
    }
    if (fd >= 0) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    return fd;
}

// SIGTSTP stays blocked while the program has the terminal, and the key wait watches for it
// through this descriptor, which turns readable while one waits (it is never read: the signal
// stays pending). The stop itself is then the kernel's: the terminal is given back and the
// signal unblocked, which stops the process if it still waits. A SIGCONT discards a waiting
// stop signal, so one that comes at any moment before, also while the terminal is given back,
// cancels the stop, and one that comes after continues the process: none is lost, as one
// would be by a handler that sends itself a stop (that send discards a waiting SIGCONT).
int stopSignals = -1;

void blockStopSignal(bool block) {
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, SIGTSTP);
    sigprocmask(block ? SIG_BLOCK : SIG_UNBLOCK, &only, nullptr);
}

void watchStopSignal() {
    blockStopSignal(true);
    if (stopSignals >= 0)
        return;
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, SIGTSTP);
    stopSignals = ownDescriptor(signalfd(-1, &only, 0));
}

// A SIGTSTP waits: the terminal given back, the stop, and the terminal taken again.
void stopNow() {
    restoreFromSignal();
    blockStopSignal(false); // stops here until SIGCONT, unless a SIGCONT came first
    blockStopSignal(true);
    retakeFromSignal();
}

void openWakePipe() {
    if (wakePipe[0] >= 0 || pipe(wakePipe) != 0)
        return;
    for (int& end : wakePipe)
        end = ownDescriptor(end);
}

void drainWakePipe() {
    char bytes[64];
    while (wakePipe[0] >= 0 && ::read(wakePipe[0], bytes, sizeof bytes) > 0) {
    }
}

// TERM unset, empty, "dumb" or "emacs" (the old name of an editor's shell buffer): a
// terminal that knows no control sequence, as line editors take it.
bool termNamesADumbTerminal() {
    const char* term = std::getenv("TERM");
    return term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0 || std::strcmp(term, "emacs") == 0;
}

} // namespace

Streams probeStreams() {
    Streams streams{isatty(INPUT) == 1, isatty(OUTPUT) == 1, 0};
    struct winsize size {};
    if (streams.outputIsTerminal && ioctl(OUTPUT, TIOCGWINSZ, &size) == 0)
        streams.outputWidth = size.ws_col;
    streams.dumbTerminal = (streams.inputIsTerminal || streams.outputIsTerminal) && termNamesADumbTerminal();
    return streams;
}

void takeTerminal(bool terminalOutput) {
    writeCursorSequences = terminalOutput;
    breakRequested = 0;
    outputAbandoned = false;
    openWakePipe();
    watchStopSignal();
    // A dumb terminal keeps its own line editing: no raw mode.
    if (isatty(INPUT) == 1 && !termNamesADumbTerminal() && tcgetattr(INPUT, &originalSettings) == 0) {
        rawSettings = originalSettings;
        rawSettings.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | ISTRIP | IXON | IXOFF | PARMRK);
        rawSettings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
        rawSettings.c_lflag |= ISIG | NOFLSH;
        rawSettings.c_cc[VINTR] = _POSIX_VDISABLE;
        rawSettings.c_cc[VSUSP] = _POSIX_VDISABLE;
        rawSettings.c_cc[VQUIT] = QUIT_KEY;
        rawSettings.c_cc[VMIN] = 1;
        rawSettings.c_cc[VTIME] = 0;
        haveRawSettings = true;
    }
    stack_t stack{};
    stack.ss_sp = signalStack;
    stack.ss_size = sizeof signalStack;
    sigaltstack(&stack, &previousSignalStack);
    for (std::size_t i = 0; i < SIGNAL_COUNT; ++i)
        setAction(HANDLED_SIGNALS[i], handlerFor(HANDLED_SIGNALS[i]), &previousActions[i]);
    handlersInstalled = true;
    terminalTaken = 1;
    if (haveRawSettings)
        tcsetattr(INPUT, TCSANOW, &rawSettings);
}

void giveBackTerminal() {
    // The terminal's own mode turns Ctrl+C, Ctrl+\ and Ctrl+Z into signals again, and the
    // default actions come back with the handlers: a key typed while the program ends must
    // not kill or stop it. The process exits right after, so they just stay pending.
    sigset_t interactive;
    sigemptyset(&interactive);
    for (const int signal : {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU})
        sigaddset(&interactive, signal);
    sigprocmask(SIG_BLOCK, &interactive, nullptr);
    terminalTaken = 0;
    // At once, not after the output has drained: the output modes are the same in both
    // settings, and an output stopped by flow control would keep the terminal raw for ever.
    if (haveRawSettings) {
        tcsetattr(INPUT, TCSANOW, &originalSettings);
        haveRawSettings = false;
    }
    // The show-cursor that a break took from the abandoned output, if the output takes it.
    if (outputAbandoned && writeCursorSequences)
        writeWithoutWaiting(ScreenWriter::showCursorBytes());
    if (handlersInstalled) {
        for (std::size_t i = 0; i < SIGNAL_COUNT; ++i)
            sigaction(HANDLED_SIGNALS[i], &previousActions[i], nullptr);
        sigaltstack(&previousSignalStack, nullptr);
        handlersInstalled = false;
    }
}

void setCursorHidden(bool hidden) { cursorHidden = hidden ? 1 : 0; }

bool takeBreakRequest() {
    if (!breakRequested)
        return false;
    breakRequested = 0;
    drainWakePipe();
    return true;
}

void requestBreak() { breakRequested = 1; }

ReadResult readInput(unsigned char* buffer, std::size_t capacity, std::optional<int> timeoutMs) {
    // poll() passes over a descriptor of -1 (a pipe or signal descriptor not opened).
    struct pollfd watched[3] = {{INPUT, POLLIN, 0}, {wakePipe[0], POLLIN, 0}, {stopSignals, POLLIN, 0}};
    const int ready = poll(watched, 3, timeoutMs ? *timeoutMs : -1);
    if (ready < 0)
        return {errno == EINTR ? ReadStatus::Interrupted : ReadStatus::Ended};
    if (ready == 0)
        return {ReadStatus::TimedOut};
    if (watched[1].revents & POLLIN) {
        drainWakePipe();
        return {ReadStatus::Interrupted};
    }
    if (watched[2].revents & POLLIN) {
        stopNow();
        return {ReadStatus::Interrupted};
    }
    if (watched[0].revents & POLLNVAL)
        return {ReadStatus::Ended};
    const ssize_t got = ::read(INPUT, buffer, capacity);
    if (got > 0)
        return {ReadStatus::Bytes, static_cast<std::size_t>(got)};
    if (got < 0 && (errno == EINTR || errno == EAGAIN))
        return {ReadStatus::Interrupted};
    return {ReadStatus::Ended};
}

void discardTypedAhead() {
    if (isatty(INPUT) == 1)
        tcflush(INPUT, TCIFLUSH);
}

bool writeOutput(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(OUTPUT, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (written < 0 && errno == EAGAIN) {
            struct pollfd writable = {OUTPUT, POLLOUT, 0};
            poll(&writable, 1, -1);
        } else if (!(written < 0 && errno == EINTR)) {
            return false;
        }
        // A write that did not take everything may have been cut short by a signal: a break
        // is acted on even while the output is stalled (flow control, a full pipe).
        if (!bytes.empty() && breakRequested) {
            outputAbandoned = true;
            return false;
        }
    }
    return true;
}

} // namespace penman::console::terminal
