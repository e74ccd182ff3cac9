// The Windows console, or files and pipes, as standard input and output.
//
// Input from a console is read as key events (ReadConsoleInputW), each named by
// keyFromConsoleEvent; processed input is off, so Ctrl+C is an ordinary key. Bytes from a
// file or pipe are the keystrokes as on any other platform. Output to a console is written
// as UTF-16 (WriteConsoleW), so the glyphs appear whatever the console's code page; the
// code page itself is never changed. Output to a file or pipe is written as it is.
//
// The console's control events arrive on a thread of their own: Ctrl+Break (and Ctrl+C
// when it comes as a signal: from another process, or from Wine's console on a Unix
// terminal) only set the break request and wake the key wait (and cancel a blocking read of
// a pipe). Closing the console, logging off and shutting down give the console back, then
// the default handler ends the process.
#include "terminal.h"

#include "key_events.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>

namespace penman::console::terminal {

namespace {

static_assert(virtual_key::BACK == VK_BACK && virtual_key::RETURN == VK_RETURN && virtual_key::ESCAPE == VK_ESCAPE &&
              virtual_key::LEFT == VK_LEFT && virtual_key::CANCEL == VK_CANCEL && virtual_key::MENU == VK_MENU &&
              virtual_key::NUMPAD0 == VK_NUMPAD0 && virtual_key::NUMPAD9 == VK_NUMPAD9 &&
              virtual_key::LSHIFT == VK_LSHIFT && virtual_key::RMENU == VK_RMENU && virtual_key::LWIN == VK_LWIN &&
              virtual_key::RWIN == VK_RWIN && virtual_key::CAPITAL == VK_CAPITAL &&
              virtual_key::NUMLOCK == VK_NUMLOCK && virtual_key::SCROLL == VK_SCROLL);
static_assert(control_key::LEFT_ALT == LEFT_ALT_PRESSED && control_key::RIGHT_ALT == RIGHT_ALT_PRESSED &&
              control_key::LEFT_CTRL == LEFT_CTRL_PRESSED && control_key::RIGHT_CTRL == RIGHT_CTRL_PRESSED &&
              control_key::SHIFT == SHIFT_PRESSED);

// The standard handles, and which of them are a console.
struct Handles {
    HANDLE input;
    HANDLE output;
    bool inputIsConsole;
    bool outputIsConsole;
};

bool isConsole(HANDLE handle) {
    DWORD mode;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

const Handles& handles() {
    static const Handles found = [] {
        const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
        const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
        return Handles{input, output, isConsole(input), isConsole(output)};
    }();
    return found;
}

// The console as takeTerminal found it.
DWORD originalInputMode = 0;
DWORD originalOutputMode = 0;
CONSOLE_CURSOR_INFO originalCursor{};
bool haveCursor = false;
std::atomic<bool> consoleTaken{false};

std::atomic<bool> breakRequested{false};
HANDLE wakeEvent = nullptr;  // set by the control handler: the key wait ends
HANDLE mainThread = nullptr; // its blocking read of a pipe is cancelled by the control handler

void restoreConsole() {
    const Handles& h = handles();
    if (h.inputIsConsole)
        SetConsoleMode(h.input, originalInputMode);
    if (h.outputIsConsole) {
        SetConsoleMode(h.output, originalOutputMode);
        if (haveCursor)
            SetConsoleCursorInfo(h.output, &originalCursor);
    }
}

// A blocking read of a pipe may begin just after the main flow last looked at the break
// request, and a cancel sent before it began cancels nothing: the read is cancelled until the
// main flow has taken the request (it looks before every read and every print) or one is
// cancelled, for at most a second.
void cancelReadOfMainFlow() {
    if (mainThread == nullptr)
        return;
    for (int tries = 0; tries < 100 && breakRequested; ++tries) {
        if (CancelSynchronousIo(mainThread))
            return;
        Sleep(10);
    }
}

BOOL WINAPI onControlEvent(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        breakRequested = true;
        if (wakeEvent != nullptr)
            SetEvent(wakeEvent);
        cancelReadOfMainFlow();
        return TRUE;
    default: // closing the console, logging off, shutting down
        if (consoleTaken.exchange(false))
            restoreConsole();
        return FALSE;
    }
}

// One key from the console's input, at most `timeoutMs`; other events are no key.
ReadResult readKeyEvent(std::optional<int> timeoutMs) {
    const HANDLE waited[2] = {handles().input, wakeEvent};
    const DWORD count = wakeEvent != nullptr ? 2 : 1;
    const DWORD ready = WaitForMultipleObjects(count, waited, FALSE,
                                               timeoutMs ? static_cast<DWORD>(std::max(*timeoutMs, 0)) : INFINITE);
    if (ready == WAIT_TIMEOUT)
        return {ReadStatus::TimedOut};
    if (ready == WAIT_OBJECT_0 + 1)
        return {ReadStatus::Interrupted};
    if (ready != WAIT_OBJECT_0)
        return {ReadStatus::Ended};
    INPUT_RECORD record;
    DWORD got = 0;
    if (ReadConsoleInputW(handles().input, &record, 1, &got) == 0)
        return {ReadStatus::Ended};
    if (got == 0 || record.EventType != KEY_EVENT)
        return {ReadStatus::Interrupted};
    const KEY_EVENT_RECORD& event = record.Event.KeyEvent;
    const auto key = keyFromConsoleEvent({event.bKeyDown != 0, event.wVirtualKeyCode,
                                          static_cast<char16_t>(event.uChar.UnicodeChar), event.dwControlKeyState});
    if (!key)
        return {ReadStatus::Interrupted};
    return {ReadStatus::Key, std::max<std::size_t>(event.wRepeatCount, 1), *key};
}

bool writeToConsole(std::string_view bytes) {
    const int units = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), units);
    std::wstring_view left = text;
    while (!left.empty()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(left.size(), 4096));
        if (WriteConsoleW(handles().output, left.data(), chunk, &written, nullptr) == 0 || written == 0)
            return false;
        left.remove_prefix(written);
    }
    return true;
}

} // namespace

Streams probeStreams() {
    const Handles& h = handles();
    Streams streams{h.inputIsConsole, h.outputIsConsole, 0};
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (h.outputIsConsole && GetConsoleScreenBufferInfo(h.output, &info)) {
        streams.outputWidth = info.srWindow.Right - info.srWindow.Left + 1;
        streams.startColumn = std::max(1, info.dwCursorPosition.X - info.srWindow.Left + 1);
    }
    streams.unicodeOutput = h.outputIsConsole;
    return streams;
}

void takeTerminal(bool) {
    const Handles& h = handles();
    breakRequested = false;
    if (wakeEvent == nullptr)
        wakeEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (mainThread == nullptr)
        DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &mainThread, 0, FALSE,
                        DUPLICATE_SAME_ACCESS);
    if (h.inputIsConsole)
        GetConsoleMode(h.input, &originalInputMode);
    if (h.outputIsConsole) {
        GetConsoleMode(h.output, &originalOutputMode);
        haveCursor = GetConsoleCursorInfo(h.output, &originalCursor) != 0;
    }
    SetConsoleCtrlHandler(onControlEvent, TRUE);
    consoleTaken = true;
    if (h.inputIsConsole) {
        const DWORD cooked = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_WINDOW_INPUT |
                             ENABLE_MOUSE_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT;
        SetConsoleMode(h.input, originalInputMode & ~cooked);
    }
    if (h.outputIsConsole) {
        const DWORD mode = (originalOutputMode | ENABLE_PROCESSED_OUTPUT) &
                           ~static_cast<DWORD>(ENABLE_WRAP_AT_EOL_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
        SetConsoleMode(h.output, mode);
    }
}

// The control handler stays: a break while the program ends only sets the flag, which
// nobody reads any more.
void giveBackTerminal() {
    if (consoleTaken.exchange(false))
        restoreConsole();
}

// The control handler restores the cursor as it was found, whatever it shows now.
void setCursorHidden(bool) {}

bool takeBreakRequest() {
    if (!breakRequested.exchange(false))
        return false;
    if (wakeEvent != nullptr)
        ResetEvent(wakeEvent);
    return true;
}

void requestBreak() { breakRequested = true; }

ReadResult readInput(unsigned char* buffer, std::size_t capacity, std::optional<int> timeoutMs) {
    if (handles().inputIsConsole)
        return readKeyEvent(timeoutMs);
    DWORD got = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(capacity, 1u << 16));
    const bool read = ReadFile(handles().input, buffer, wanted, &got, nullptr) != 0;
    if (read && got > 0)
        return {ReadStatus::Bytes, got};
    if (!read && GetLastError() == ERROR_OPERATION_ABORTED)
        return {ReadStatus::Interrupted};
    return {ReadStatus::Ended}; // the end of the file, a pipe whose writer closed, no input at all
}

void discardTypedAhead() {
    if (handles().inputIsConsole)
        FlushConsoleInputBuffer(handles().input);
}

bool writeOutput(std::string_view bytes) {
    if (handles().outputIsConsole)
        return writeToConsole(bytes);
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 16));
        if (WriteFile(handles().output, bytes.data(), chunk, &written, nullptr) == 0 || written == 0)
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

} // namespace penman::console::terminal
