'use strict';
// The page's screen: a grid of COLUMNS x ROWS cells that renders exactly the control
// sequences the programs send (listed at the head of console/screen_writer.cpp):
//   CR, LF (at the bottom row the screen scrolls up one row), BS,
//   ESC [ n A (up), ESC [ n G (to column n), ESC [ ? 25 l / h (hide / show the cursor),
//   ESC [ 6 n (the cursor-position query: answered as ESC [ row ; column R).
// Text comes as UTF-8, one character a cell; as on xterm, a character written in the last
// column leaves the cursor there and only the next character wraps. Other sequences are
// read and ignored.
//
// A renderer of its own rather than a terminal emulator library: this is all the programs
// ever send, and a whole emulator would weigh more than both programs together.
//
// The element gets one child element per row, in order, each holding its row's characters
// (blanks included), so that its innerText, split at line ends, gives the rows: what a
// screen reader reads and what the browser test compares. What a write adds to the screen,
// its characters and line ends only, goes to `onNewText` (for a screen reader's live region,
// which then reads the new text instead of the whole row again).
class Screen {
    static COLUMNS = 80;
    static ROWS = 25;

    constructor(element) {
        this.element = element;
        this.rowElements = [];
        for (let row = 0; row < Screen.ROWS; ++row)
            this.rowElements.push(element.appendChild(document.createElement('div')));
        this.answer = () => {};
        this.onNewText = () => {};
        this.newText = '';
        this.decoder = new TextDecoder();
        this.reset();
    }

    // A blank screen, the cursor at the top left, hidden until a program shows it.
    reset() {
        this.cells = Array.from({ length: Screen.ROWS }, () => Array(Screen.COLUMNS).fill(' '));
        this.row = 0;
        this.column = 0;
        this.pendingWrap = false;
        this.cursorShown = false;   // as the program last set it
        this.cursorAllowed = false; // by the page: only while a run goes on
        this.state = 'ground';
        this.parameters = '';
        this.utf8 = [];
        this.dirty = new Set(this.rowElements.keys());
        this.render();
    }

    // Whether the page lets the cursor show at all (a run is going on).
    allowCursor(allowed) {
        this.cursorAllowed = allowed;
        this.dirty.add(this.row);
        this.render();
    }

    write(bytes) {
        for (const byte of bytes)
            this.feed(byte);
        this.render();
        if (this.newText) {
            const text = this.newText;
            this.newText = '';
            this.onNewText(text);
        }
    }

    feed(byte) {
        switch (this.state) {
        case 'escape':
            this.state = byte === 0x5b ? 'csi' : 'ground'; // ESC [
            this.parameters = '';
            return;
        case 'csi':
            if (byte >= 0x40 && byte <= 0x7e) {
                this.state = 'ground';
                this.controlSequence(String.fromCharCode(byte), this.parameters);
            } else {
                this.parameters += String.fromCharCode(byte);
            }
            return;
        case 'utf8':
            if ((byte & 0xc0) === 0x80) {
                this.utf8.push(byte);
                if (this.utf8.length === this.utf8Length) {
                    this.state = 'ground';
                    this.put(this.decoder.decode(new Uint8Array(this.utf8)));
                }
                return;
            }
            this.state = 'ground';
            this.put('\ufffd'); // a broken sequence shows as one replacement character
            break;
        }
        if (byte >= 0xc0 && byte < 0xf8) {
            this.state = 'utf8';
            this.utf8 = [byte];
            this.utf8Length = byte >= 0xf0 ? 4 : byte >= 0xe0 ? 3 : 2;
        } else if (byte === 0x1b) {
            this.state = 'escape';
        } else if (byte === 0x0d) {
            this.moveTo(this.row, 0);
        } else if (byte === 0x0a) {
            this.lineFeed();
        } else if (byte === 0x08) {
            this.moveTo(this.row, Math.max(0, this.column - 1));
        } else if (byte >= 0x20 && byte < 0x7f) {
            this.put(String.fromCharCode(byte));
        }
    }

    controlSequence(final, parameters) {
        const count = Math.max(1, parseInt(parameters, 10) || 1);
        if (final === 'A')
            this.moveTo(Math.max(0, this.row - count), this.column);
        else if (final === 'G')
            this.moveTo(this.row, Math.min(Screen.COLUMNS, count) - 1);
        else if ((final === 'h' || final === 'l') && parameters === '?25')
            this.setCursorShown(final === 'h');
        else if (final === 'n' && parameters === '6')
            this.answer(`\x1b[${this.row + 1};${this.column + 1}R`);
    }

    put(character) {
        if (this.pendingWrap) {
            this.moveTo(this.row, 0);
            this.lineFeed();
        }
        this.cells[this.row][this.column] = character;
        this.newText += character;
        this.dirty.add(this.row);
        if (this.column === Screen.COLUMNS - 1)
            this.pendingWrap = true;
        else
            this.moveTo(this.row, this.column + 1);
    }

    lineFeed() {
        this.newText += '\n';
        if (this.row < Screen.ROWS - 1) {
            this.moveTo(this.row + 1, this.column);
            return;
        }
        this.cells.shift();
        this.cells.push(Array(Screen.COLUMNS).fill(' '));
        this.rowElements.forEach((_, row) => this.dirty.add(row));
        this.pendingWrap = false;
    }

    moveTo(row, column) {
        this.dirty.add(this.row);
        this.row = row;
        this.column = column;
        this.pendingWrap = false;
        this.dirty.add(row);
    }

    setCursorShown(shown) {
        this.cursorShown = shown;
        this.dirty.add(this.row);
    }

    // Writes the rows that changed into their elements; the cursor is the cell in a
    // <span class="cursor">, which leaves the row's text as it is.
    render() {
        const cursorVisible = this.cursorShown && this.cursorAllowed;
        for (const row of this.dirty) {
            const element = this.rowElements[row];
            const cells = this.cells[row];
            if (!(cursorVisible && row === this.row)) {
                element.textContent = cells.join('');
                continue;
            }
            const cursor = document.createElement('span');
            cursor.className = 'cursor';
            cursor.textContent = cells[this.column];
            element.replaceChildren(cells.slice(0, this.column).join(''), cursor, cells.slice(this.column + 1).join(''));
        }
        this.dirty.clear();
    }
}
