/*
 * Asks the system about a C stream through its file descriptor or, for a Windows console, the
 * handle behind it, with one set of definitions per platform chosen by _WIN32. Width and size come
 * back empty when the system call fails. writeText() on Windows first asks isUnicodeConsole(),
 * then either converts to UTF-16 or writes the bytes and flushes.
 */
#include "stream_facts.h"

#include <algorithm>
#include <csignal>
#include <string>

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
    // Both edges are inclusive, so 0 to 119 gives 120; this is the visible window, which can be
    // narrower than the screen buffer.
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

namespace {
HANDLE handleOf(std::FILE* stream) { return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))); }
} // namespace

bool isUnicodeConsole(std::FILE* stream) {
    DWORD mode;
    return GetConsoleMode(handleOf(stream), &mode) != 0;
}

bool writeText(std::FILE* stream, std::string_view text) {
    if (!isUnicodeConsole(stream))
        return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
    std::fflush(stream); // what the C library holds comes first
    // A byte that is no UTF-8 becomes U+FFFD, as a console shows an unknown character.
    const int length = static_cast<int>(text.size());
    // The first call only measures; empty text gives 0, so the loop is skipped and the result is
    // true.
    const int wideLength = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), wideLength);
    for (std::size_t from = 0; from < wide.size();) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(wide.size() - from, 8192));
        // A call may take fewer units than offered, so the next starts behind what was written:
        // 20000 units go as 8192, 8192 and 3616 when each is taken whole. Zero written counts as
        // failure, or the loop might never end.
        if (WriteConsoleW(handleOf(stream), wide.data() + from, chunk, &written, nullptr) == 0 || written == 0)
            return false;
        from += written;
    }
    return true;
}

#else

bool isTerminal(std::FILE* stream) { return isatty(fileno(stream)) != 0; }

std::optional<int> terminalColumns(std::FILE* stream) {
    struct winsize size {};
    // A terminal whose size is not set can answer with 0 columns, which counts as no answer.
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

// The setting holds for the whole process and must come before the first write that may meet a
// closed pipe.
void reportBrokenPipeAsError() { std::signal(SIGPIPE, SIG_IGN); }

bool isUnicodeConsole(std::FILE*) { return false; }

bool writeText(std::FILE* stream, std::string_view text) {
    // fwrite may only fill the buffer; the flush brings out errors such as a full disk.
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}

#endif

} // namespace penman::batch
