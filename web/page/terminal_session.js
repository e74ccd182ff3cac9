'use strict';
// One run's terminal: what the program's platform layer (console/web/terminal.cpp) calls as
// Module.pageTerminal. It keeps the keystrokes typed ahead (bytes, and the Esc key as a key of
// its own), the break request, and the one wait of a suspended program, and writes the
// program's output to the screen.
class TerminalSession {
    // The states of the input, as the platform layer reads them.
    static INPUT_READY = 0;
    static WAIT_TIMED_OUT = 1;
    static BREAK_REQUESTED = 2;
    static INPUT_EMPTY = 3;
    static ESCAPE_KEY_READY = 4; // the Esc key comes next

    // The Esc key in the input queue, among the bytes.
    static ESCAPE_KEY = -1;

    constructor(screen) {
        this.screen = screen;
        this.columns = Screen.COLUMNS;
        this.input = [];          // bytes, oldest first, from this.next on
        this.next = 0;
        this.breakRequested = false;
        this.wake = null;         // resolves the program's wait
        this.active = true;       // false once the run ended or another one replaced it
        screen.answer = (reply) => this.typeBytes([...reply].map((c) => c.charCodeAt(0)));
    }

    // From the program.
    learnCodePage(glyphs) {
        CodePage.learn(glyphs);
    }
    write(bytes) {
        if (this.active)
            this.screen.write(bytes);
    }
    inputState() {
        if (this.breakRequested)
            return TerminalSession.BREAK_REQUESTED;
        if (this.next === this.input.length)
            return TerminalSession.INPUT_EMPTY;
        return this.input[this.next] === TerminalSession.ESCAPE_KEY ? TerminalSession.ESCAPE_KEY_READY
            : TerminalSession.INPUT_READY;
    }
    waitForInput(timeoutMs) {
        return new Promise((resolve) => {
            const timer = timeoutMs >= 0 ? setTimeout(() => this.wakeWith(TerminalSession.WAIT_TIMED_OUT), timeoutMs) : null;
            this.wake = (state) => {
                clearTimeout(timer);
                resolve(state);
            };
        });
    }
    // A read takes bytes from the front without moving the rest, so that a long paste is
    // read in linear time; it stops before an Esc key.
    takeInput(capacity) {
        let end = this.next;
        while (end < this.input.length && end - this.next < capacity && this.input[end] !== TerminalSession.ESCAPE_KEY)
            ++end;
        const bytes = Uint8Array.from(this.input.slice(this.next, end));
        this.advance(end);
        return bytes;
    }
    takeEscapeKey() {
        this.advance(this.next + 1);
    }
    advance(next) {
        this.next = next;
        if (this.next === this.input.length)
            this.discardInput();
    }
    discardInput() {
        this.input = [];
        this.next = 0;
    }
    takeBreakRequest() {
        const requested = this.breakRequested;
        this.breakRequested = false;
        return requested;
    }
    requestBreak() {
        this.breakRequested = true;
        this.wakeWith(TerminalSession.BREAK_REQUESTED);
    }

    // From the page.
    typeBytes(bytes) {
        if (!this.active)
            return;
        for (const byte of bytes)
            this.input.push(byte);
        this.wakeWith(this.inputState());
    }
    typeEscapeKey() {
        this.typeBytes([TerminalSession.ESCAPE_KEY]);
    }
    // Characters as their code page 437 bytes (control characters and ASCII as themselves),
    // "?" for one the code page does not have.
    typeText(text) {
        this.typeBytes([...text].map((c) => {
            const code = c.codePointAt(0);
            return code < 0x80 ? code : CodePage.byteOf(c) ?? 0x3f;
        }));
    }
    end() {
        this.active = false;
        this.wake = null;
    }

    wakeWith(state) {
        const wake = this.wake;
        this.wake = null;
        if (wake && this.active)
            wake(state);
    }
}

// The code page 437 byte of each glyph, learned from the program's own table of glyphs
// (console/glyphs.cpp) when a run starts.
const CodePage = {
    bytes: new Map(),
    learn(glyphs) {
        // Later codes win: the blank is 32, not 0.
        glyphs.forEach((glyph, code) => this.bytes.set(glyph, code));
    },
    byteOf(character) {
        return this.bytes.get(character);
    },
};
