'use strict';
// What a key press sends to the program: the bytes a terminal would send for it, or the
// break, or the Esc key, or nothing (null: the key is the browser's, as Ctrl+V and the
// modifiers are).
// Characters are sent as the characters themselves here; the terminal session turns them
// into their code page 437 bytes.
const Keyboard = (() => {
    const ESC = '\x1b';
    // The keys that send a control sequence, as xterm sends them. The key decoder reads
    // Left arrow as Left and every other sequence as the character 0.
    const SEQUENCES = {
        Enter: '\r', Backspace: '\x7f', Tab: '\t',
        ArrowLeft: `${ESC}[D`, ArrowRight: `${ESC}[C`, ArrowUp: `${ESC}[A`, ArrowDown: `${ESC}[B`,
        Home: `${ESC}[H`, End: `${ESC}[F`, Insert: `${ESC}[2~`, Delete: `${ESC}[3~`,
        PageUp: `${ESC}[5~`, PageDown: `${ESC}[6~`,
        F1: `${ESC}OP`, F2: `${ESC}OQ`, F3: `${ESC}OR`, F4: `${ESC}OS`, F5: `${ESC}[15~`, F6: `${ESC}[17~`,
        F7: `${ESC}[18~`, F8: `${ESC}[19~`, F9: `${ESC}[20~`, F10: `${ESC}[21~`, F11: `${ESC}[23~`, F12: `${ESC}[24~`,
    };
    // Keys that give nothing by themselves (an input method's and a phone keyboard's keys
    // come as text instead).
    const SILENT = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'Super', 'Hyper', 'Fn', 'FnLock',
        'CapsLock', 'NumLock', 'ScrollLock', 'Dead', 'Compose', 'Process', 'Unidentified']);
    // Ctrl with these gives the control characters 0 and 28 to 31, as on a terminal
    // (Ctrl+\ is the terminal's quit key, which the programs read as the break; Ctrl+[, the
    // character 27, is Esc).
    const CONTROL_PUNCTUATION = { '@': 0, ' ': 0, '\\': 28, ']': 29, '^': 30, '_': 31 };

    const isCharacter = (key) => [...key].length === 1;

    // A key of SEQUENCES with Shift, Alt or Ctrl, as xterm sends it: a sequence gets the
    // modifiers as its parameter (ESC [ 1 ; m D for Ctrl+Left, ESC [ 3 ; m ~, ESC [ 1 ; m P
    // for F1), so that only the plain Left arrow is Left; a single byte (Enter, Backspace,
    // Tab) gets ESC before it with Alt, as every Alt+key does.
    function modified(sequence, event) {
        const modifiers = 1 + (event.shiftKey ? 1 : 0) + (event.altKey ? 2 : 0) + (event.ctrlKey ? 4 : 0);
        if (sequence.length === 1)
            return event.altKey && !event.ctrlKey ? ESC + sequence : sequence;
        if (modifiers === 1)
            return sequence;
        const [, number, final] = sequence.match(/^\x1b[[O](\d*)(.)$/);
        return `${ESC}[${number || 1};${modifiers}${final}`;
    }

    // { break: true } | { escape: true } | { text: string } | null
    //
    // Esc is the one key that goes as a key rather than as its byte: a terminal's lone ESC is
    // told from the start of Alt+key only by a pause after it, but the page knows the key for
    // certain, so Esc (with any modifier, and Ctrl+[, the same byte on a terminal) clears the
    // line at once, however soon the next key follows.
    function keyAction(event) {
        const key = event.key;
        if (key === 'Cancel' || (event.code === 'Pause' && event.ctrlKey))
            return { break: true }; // Ctrl+Break
        if (event.metaKey || event.isComposing || SILENT.has(key))
            return null;
        if (key === 'Escape' || (key === '[' && event.ctrlKey && !event.altKey))
            return { escape: true };
        if (event.ctrlKey && !event.altKey) {
            if (!isCharacter(key))
                return SEQUENCES[key] ? { text: modified(SEQUENCES[key], event) } : null;
            const lower = key.toLowerCase();
            if (lower === 'v' || (lower === 'c' && String(window.getSelection())))
                return null; // paste, and copy of a selection
            if (lower >= 'a' && lower <= 'z')
                return { text: String.fromCharCode(lower.charCodeAt(0) - 96) };
            return key in CONTROL_PUNCTUATION ? { text: String.fromCharCode(CONTROL_PUNCTUATION[key]) } : null;
        }
        if (isCharacter(key)) // AltGr gives Ctrl and Alt together with its character
            return { text: event.altKey && !event.ctrlKey ? ESC + key : key };
        if (key === 'Tab' && event.shiftKey)
            return { text: `${ESC}[Z` }; // Shift+Tab sends a sequence: the character 0
        if (key in SEQUENCES)
            return { text: modified(SEQUENCES[key], event) };
        return { text: '\0' }; // any other key without a character is the character 0
    }

    // Pasted text as typed keys: each line end (LF, CR or CR LF) is Enter.
    function pastedKeys(text) {
        return text.replace(/\r\n?|\n/g, '\r');
    }

    return { keyAction, pastedKeys };
})();
