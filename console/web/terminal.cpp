// The platform layer in a web page: the page's screen is the terminal. It speaks the byte
// protocol of a terminal, so the key decoder, the line editor and the layout run unchanged:
// the output is the control sequences of screen_writer.cpp, rendered by the page; the input
// is the bytes a terminal sends for each key (Enter CR, Backspace DEL, Left ESC [ D, every
// other character as its code page 437 byte), and the page answers the cursor-position
// query. Only Esc comes as a key of its own: a terminal's lone ESC byte is Esc only once no
// byte follows within the decoder's time-out (else it begins Alt+key), whereas the page
// knows the key for certain and delivers it at once, however soon the next key follows.
// Every call goes to the object `Module.pageTerminal` that the page gives each run
// (web/page/terminal_session.js).
//
// The wait for a key must not block the page. It suspends the program with emscripten's
// Asyncify (the wasm stack is saved, the browser's event loop runs on, and a key, the break
// or the time-out resumes it). The other way, the program in a worker blocked in
// Atomics.wait on a SharedArrayBuffer, needs a cross-origin-isolated page (the COOP and COEP
// response headers), which a page opened from file:// or from a plain static server cannot be.
//
// There are no signals: the break key (Ctrl+Break or the page's Break button) sets the
// page's break request and wakes the wait, as the signal handler does on POSIX. Nothing
// here has to be given back when the program ends: the page learns the end from the
// runtime's exit.
#include "terminal.h"

#include "glyphs.h"

#include <emscripten.h>
#include <string>

namespace penman::console::terminal {

namespace {

// The states of the page's input, as inputState and waitForInput tell them.
constexpr int INPUT_READY = 0;      // keystroke bytes wait
constexpr int WAIT_TIMED_OUT = 1;   // (waitForInput only) the time-out ran out first
constexpr int BREAK_REQUESTED = 2;  // the break request is set (it comes before any byte)
constexpr int INPUT_EMPTY = 3;      // (inputState only) nothing yet
constexpr int ESCAPE_KEY_READY = 4; // the Esc key comes next, before any byte after it

// clang-format off
EM_JS(int, pageColumns, (), { return Module.pageTerminal.columns; });
EM_JS(void, pageLearnCodePage, (const char* glyphs, int size), {
    Module.pageTerminal.learnCodePage(new TextDecoder().decode(HEAPU8.subarray(glyphs, glyphs + size)).split("\n"));
});
EM_JS(void, pageWrite, (const char* bytes, int count), {
    Module.pageTerminal.write(HEAPU8.slice(bytes, bytes + count));
});
EM_JS(int, pageInputState, (), { return Module.pageTerminal.inputState(); });
EM_ASYNC_JS(int, pageWaitForInput, (int timeoutMs), {
    return await Module.pageTerminal.waitForInput(timeoutMs);
});
EM_JS(int, pageReadInput, (unsigned char* buffer, int capacity), {
    const bytes = Module.pageTerminal.takeInput(capacity);
    HEAPU8.set(bytes, buffer);
    return bytes.length;
});
EM_JS(void, pageTakeEscapeKey, (), { Module.pageTerminal.takeEscapeKey(); });
EM_JS(void, pageDiscardInput, (), { Module.pageTerminal.discardInput(); });
EM_JS(int, pageTakeBreakRequest, (), { return Module.pageTerminal.takeBreakRequest() ? 1 : 0; });
EM_JS(void, pageRequestBreak, (), { Module.pageTerminal.requestBreak(); });
// clang-format on

// The page shows the glyphs, taken as UTF-8 whatever the locale; it learns here which glyph
// stands for which code, so that it types each character as its code page 437 byte.
void tellCodePage() {
    std::string glyphs;
    for (int code = 0; code < 256; ++code) {
        if (code > 0)
            glyphs += '\n';
        glyphs += glyphFor(static_cast<unsigned char>(code), true);
    }
    pageLearnCodePage(glyphs.data(), static_cast<int>(glyphs.size()));
}

} // namespace

Streams probeStreams() {
    tellCodePage();
    Streams streams{true, true, pageColumns()};
    streams.unicodeOutput = true;
    return streams;
}

// The break request starts clear; there is no mode to set.
void takeTerminal(bool) { pageTakeBreakRequest(); }

// Nothing to give back: the page ends the run when the runtime exits.
void giveBackTerminal() {}

// The page follows the cursor sequences in the output itself.
void setCursorHidden(bool) {}

bool takeBreakRequest() { return pageTakeBreakRequest() != 0; }

void requestBreak() { pageRequestBreak(); }

ReadResult readInput(unsigned char* buffer, std::size_t capacity, std::optional<int> timeoutMs) {
    // Only an empty queue suspends the program: typed-ahead and pasted keys are read at once.
    int state = pageInputState();
    if (state == INPUT_EMPTY)
        state = pageWaitForInput(timeoutMs ? *timeoutMs : -1);
    switch (state) {
    case INPUT_READY:
        return {ReadStatus::Bytes, static_cast<std::size_t>(pageReadInput(buffer, static_cast<int>(capacity)))};
    case ESCAPE_KEY_READY:
        pageTakeEscapeKey();
        return {ReadStatus::Key, 1, Key{KeyKind::Escape}};
    case WAIT_TIMED_OUT:
        return {ReadStatus::TimedOut};
    case BREAK_REQUESTED:
    default:
        return {ReadStatus::Interrupted};
    }
}

void discardTypedAhead() { pageDiscardInput(); }

bool writeOutput(std::string_view bytes) {
    pageWrite(bytes.data(), static_cast<int>(bytes.size()));
    return true;
}

} // namespace penman::console::terminal
