// The platform layer: the standard input and output as the operating system offers them.
// Raw mode on a terminal, its width, reading keystrokes with a time-out, writing, and the
// break key. One implementation per platform:
//   posix/terminal.cpp    a terminal or pipes; the signals: the break key (SIGINT, SIGQUIT,
//                         the terminal's quit key Ctrl+\) only sets a flag, and cuts a write
//                         short that waits on a stalled output; every signal that ends the
//                         process (SIGTERM, SIGHUP, the faults, …) gives the terminal back
//                         before it takes effect; SIGTSTP is blocked and taken at the key
//                         wait, which gives the terminal back and lets the kernel stop the
//                         process; SIGCONT takes the terminal again.
//                         Everything a signal handler does is async-signal-safe and never
//                         waits on the output.
//   windows/terminal.cpp  a Windows console (keys as key events, output as UTF-16) or pipes
//                         and files; the console's control events: Ctrl+Break (and Ctrl+C
//                         sent as a signal) only set a flag; closing the console, logging off
//                         and shutting down give the console back before the process ends.
#pragma once

#include "key_decoder.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace penman::console::terminal {

struct Streams {
    bool inputIsTerminal;
    bool outputIsTerminal;
    int outputWidth; // columns of the output terminal, 0 when unknown
    // Where the platform knows the cursor's column at start without asking the terminal (a
    // Windows console), that column; 0 when the terminal is to be asked.
    int startColumn = 0;
    // The output takes every glyph as UTF-8 whatever the locale (a Windows console, written
    // as UTF-16; the web page's screen).
    bool unicodeOutput = false;
    // A terminal that takes no control sequence (TERM unset, empty, "dumb" or "emacs": an
    // editor's shell buffer, some IDE consoles): none is written to it, and when the input is
    // that terminal its own line editing reads the lines, its settings staying as found.
    bool dumbTerminal = false;
};

Streams probeStreams();

// Installs the signal handlers (the break request starts clear) and, when standard input is
// a terminal, puts it into raw mode: no echo, no line buffering, Ctrl+C, Ctrl+Z, Ctrl+S and
// the other editing keys come through as characters, only the quit key Ctrl+\ still signals.
// `terminalOutput` tells whether the cursor sequences may be written on the signal path.
void takeTerminal(bool terminalOutput);
// Gives back the terminal settings and the signal handlers found by takeTerminal.
void giveBackTerminal();

// Tells the signal path whether the cursor is hidden now, so that it shows the cursor when
// the terminal is given back and hides it again when the program continues.
void setCursorHidden(bool hidden);

// Tests and clears the break request.
bool takeBreakRequest();
// Sets the break request from the main flow (the quit key read as a byte from a pipe).
void requestBreak();

enum class ReadStatus { Bytes, Key, TimedOut, Interrupted, Ended };
struct ReadResult {
    ReadStatus status;
    std::size_t count = 0;       // the bytes read; for a Key, how often it was pressed
    Key key{KeyKind::Character}; // for Key: a key the console reported whole, as a key event
};
// Waits for keystroke bytes on standard input (or, on a console that reports key events, for
// one key), at most `timeoutMs` when given. A signal (the break request) interrupts the
// wait. End of input, a hang-up and read errors all read as Ended.
ReadResult readInput(unsigned char* buffer, std::size_t capacity, std::optional<int> timeoutMs);
// Discards the keystrokes waiting in the terminal's input queue.
void discardTypedAhead();

// Writes all bytes to standard output; false when it is closed (EPIPE) or fails, or when a
// break request cut the write short (the rest is dropped).
bool writeOutput(std::string_view bytes);

} // namespace penman::console::terminal
