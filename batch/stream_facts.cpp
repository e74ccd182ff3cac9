#include "stream_facts.h"

#include <csignal>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace penman::batch {

#if defined(_WIN32)

bool isTerminal(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

std::optional<int> terminalColumns(std::FILE* stream) {
    CONSOLE_SCREEN_BUFFER_INFO facts;
    const HANDLE console = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    if (!GetConsoleScreenBufferInfo(console, &facts))
        return std::nullopt;
    return facts.srWindow.Right - facts.srWindow.Left + 1;
}

std::optional<std::uint64_t> regularFileSize(std::FILE* stream) {
    struct _stat64 facts;
    if (_fstat64(_fileno(stream), &facts) != 0 || (facts.st_mode & _S_IFMT) != _S_IFREG)
        return std::nullopt;
    return static_cast<std::uint64_t>(facts.st_size);
}

void useBinaryMode(std::FILE* stream) { _setmode(_fileno(stream), _O_BINARY); }

void reportBrokenPipeAsError() {} // a write to a closed pipe fails with EPIPE/EINVAL there

#else

bool isTerminal(std::FILE* stream) { return isatty(fileno(stream)) != 0; }

std::optional<int> terminalColumns(std::FILE* stream) {
    struct winsize size {};
    if (ioctl(fileno(stream), TIOCGWINSZ, &size) != 0 || size.ws_col == 0)
        return std::nullopt;
    return size.ws_col;
}

std::optional<std::uint64_t> regularFileSize(std::FILE* stream) {
    struct stat facts;
    if (fstat(fileno(stream), &facts) != 0 || !S_ISREG(facts.st_mode))
        return std::nullopt;
    return static_cast<std::uint64_t>(facts.st_size);
}

void useBinaryMode(std::FILE*) {}

void reportBrokenPipeAsError() { std::signal(SIGPIPE, SIG_IGN); }

#endif

} // namespace penman::batch
