'use strict';
// The page: the choice of program, the runs, the keys (a keyboard's, a phone's and the row of
// keys on the page), the Break and Run again buttons, the screen's size, what a screen reader
// hears, and the table mode's start. pet.html#dewpoint and pet.html#wetbulb start that
// program at once.
(() => {
    const PROGRAMS = { dewpoint: { name: 'pet_dewpoint' }, wetbulb: { name: 'pet_wetbulb' } };
    // For how long after the end of a run keys are held back: a user typing ahead does not
    // see the end at once, and the next Enter must not start a new run.
    const KEYS_HELD_AFTER_THE_END_MS = 1000;
    const screen = new Screen(document.getElementById('screen'));
    const keys = document.getElementById('keys');
    const breakButton = document.getElementById('break');
    const runAgainButton = document.getElementById('run-again');
    const status = document.getElementById('status');
    const spoken = document.getElementById('spoken');
    const touchKeys = document.getElementById('touch-keys');
    let run = null; // { program, session }
    let keysHeld = null; // the timer while keys are held back after an end

    // The programs' WebAssembly, compiled once from the base64 text in the page.
    let compiled = null;
    function compiledModule() {
        if (!compiled) {
            const binary = atob(document.getElementById('programs-wasm').textContent.trim());
            const bytes = new Uint8Array(binary.length);
            // A plain loop: a few ms for this module, where Uint8Array.from with a function took 40.
            for (let i = 0; i < binary.length; ++i)
                bytes[i] = binary.charCodeAt(i);
            compiled = WebAssembly.compile(bytes);
        }
        return compiled;
    }

    function setRunning(running) {
        breakButton.disabled = !running;
        runAgainButton.disabled = running || !run || keysHeld !== null;
        touchKeys.classList.toggle('running', running);
        screen.allowCursor(running);
    }

    // A screen reader hears what the program writes, the new text only: the writes of a
    // short while gathered into one announcement, blanks alone never.
    const SPOKEN_GATHER_MS = 150;
    let unspoken = '';
    let spokenTimer = null;
    screen.onNewText = (text) => {
        unspoken += text;
        clearTimeout(spokenTimer);
        spokenTimer = setTimeout(() => {
            const said = unspoken.replace(/[ \t]+\n/g, '\n').trim();
            unspoken = '';
            if (said)
                spoken.textContent = said;
        }, SPOKEN_GATHER_MS);
    };

    // The screen before a program is chosen.
    function showChoiceHint() {
        const lines = ['', '  Choose a program with its button above:', '',
            '    pet_dewpoint   the humidity of the air as the dew point',
            '    pet_wetbulb    the humidity of the air as the wet-bulb temperature', '',
            '  It starts here at once and asks for the five observations of the day.'];
        screen.write(new TextEncoder().encode(lines.join('\r\n')));
    }

    // A new run on a blank screen; a run still going on is dropped (its wait never ends).
    function start(program) {
        if (run)
            run.session.end();
        releaseKeys();
        screen.reset();
        const session = new TerminalSession(screen);
        run = { program, session };
        setRunning(true);
        status.textContent = `${PROGRAMS[program].name} is running.`;
        document.querySelectorAll('nav button').forEach((button) =>
            button.setAttribute('aria-pressed', String(button.dataset.program === program)));
        keys.focus();
        create_pet_web({
            arguments: [program],
            pageTerminal: session,
            instantiateWasm(imports, receiveInstance) {
                compiledModule()
                    .then((module) => WebAssembly.instantiate(module, imports))
                    .then((instance) => receiveInstance(instance), (error) => {
                        status.textContent = `This browser cannot run the programs: ${error}`;
                    });
                return {};
            },
            onExit: () => ended(session, `${PROGRAMS[program].name} has ended.`),
            onAbort: (what) => ended(session, `${PROGRAMS[program].name} stopped: ${what}`),
            print: (text) => console.log(text),
            printErr: (text) => console.warn(text),
        });
    }

    // The end of a run: the screen stays as it is. For a second every key is held back
    // (none is typed, none presses a button); then Run again takes the focus, unless the
    // user has put it elsewhere meanwhile.
    function ended(session, message) {
        if (run?.session !== session)
            return;
        session.end();
        keysHeld = setTimeout(() => {
            releaseKeys();
            setRunning(false); // Run again enabled now
            if (document.activeElement === keys || document.activeElement === document.body || !document.activeElement)
                runAgainButton.focus();
        }, KEYS_HELD_AFTER_THE_END_MS);
        setRunning(false);
        status.textContent = message;
    }

    function releaseKeys() {
        clearTimeout(keysHeld);
        keysHeld = null;
    }
    // While keys are held back, no key reaches the page's fields or buttons (the handlers
    // below included); keys with Ctrl or the Meta key stay the browser's (copy, a new tab).
    for (const type of ['keydown', 'keypress', 'keyup']) {
        window.addEventListener(type, (event) => {
            if (keysHeld !== null && !event.ctrlKey && !event.metaKey) {
                event.preventDefault();
                event.stopImmediatePropagation();
            }
        }, true);
    }

    // The screen's font: 16 pixels where 80 columns fit, smaller where the window is narrower
    // (a phone), so that all 80 columns show without panning sideways. The font size changes,
    // not a scale of the drawn screen, so the text stays sharp at every size. The width of the
    // font's characters depends on the font the browser found, so it is measured.
    const LARGEST_FONT_PX = 16;
    function fitScreenToWidth() {
        const element = screen.element;
        const available = document.body.clientWidth;
        let size = LARGEST_FONT_PX;
        element.style.fontSize = `${size}px`;
        if (element.offsetWidth > available) {
            size = Math.floor((LARGEST_FONT_PX * available / element.offsetWidth) * 4) / 4;
            element.style.fontSize = `${size}px`;
            // Glyph widths are rounded at some sizes: step down until it fits.
            while (element.offsetWidth > available && size > 4) {
                size -= 0.25;
                element.style.fontSize = `${size}px`;
            }
        }
    }
    window.addEventListener('resize', fitScreenToWidth);
    document.fonts?.ready.then(fitScreenToWidth);
    fitScreenToWidth();

    function choose(program) {
        history.replaceState(null, '', `#${program}`);
        start(program);
    }

    function programInAddress() {
        const program = location.hash.slice(1);
        return Object.prototype.hasOwnProperty.call(PROGRAMS, program) ? program : null;
    }

    // The end of a run leaves the runtime by an ExitStatus thrown through the resumed wait:
    // that is the normal way out, not an error.
    window.addEventListener('unhandledrejection', (event) => {
        if (event.reason?.name === 'ExitStatus')
            event.preventDefault();
    });

    document.querySelectorAll('nav button').forEach((button) =>
        button.addEventListener('click', () => choose(button.dataset.program)));
    breakButton.addEventListener('click', () => {
        run?.session.requestBreak();
        keys.focus();
    });
    runAgainButton.addEventListener('click', () => run && start(run.program));
    window.addEventListener('hashchange', () => {
        const program = programInAddress();
        if (program)
            start(program);
    });

    // A click on the screen that selects nothing gives the keys to the program.
    screen.element.addEventListener('click', () => {
        if (!String(window.getSelection()))
            keys.focus();
    });
    // Keys go to the program from its text field, and from the page itself when nothing
    // else has the focus (after a selection on the screen); never from a button.
    const forProgram = (event) => event.target === keys || event.target === document.body;
    // Tab is the character 9 of the dialogue while a run goes on; once it has ended, Tab
    // moves between the page's buttons again (during a run, Ctrl+Break ends it first).
    document.addEventListener('keydown', (event) => {
        if (!forProgram(event) || (event.key === 'Tab' && !run?.session.active))
            return;
        const action = Keyboard.keyAction(event);
        if (!action || !run)
            return;
        event.preventDefault();
        if (action.break)
            run.session.requestBreak();
        else if (action.escape)
            run.session.typeEscapeKey();
        else
            run.session.typeText(action.text);
    });
    // Text that comes without a key of its own (a phone's keyboard, an input method). The
    // field always holds one invisible character before the caret, so that a phone's
    // Backspace, which often comes only as a text event (its key code 229, no key name), has
    // something to delete and is told apart: the deletion is the Backspace key.
    const KEPT = '\u200b';
    const typedText = () => keys.value.split(KEPT).join('');
    function keepOneCharacter() {
        keys.value = KEPT;
        keys.setSelectionRange(1, 1);
    }
    keys.addEventListener('beforeinput', (event) => {
        if (event.isComposing)
            return;
        const text = { deleteContentBackward: '\x7f', insertLineBreak: '\r', insertParagraph: '\r' }[event.inputType];
        if (text && event.cancelable) {
            event.preventDefault();
            run?.session.typeText(text);
        }
    });
    keys.addEventListener('input', (event) => {
        if (event.isComposing)
            return;
        if (event.inputType === 'deleteContentBackward' && !keys.value.includes(KEPT))
            run?.session.typeText('\x7f'); // a deletion that could not be cancelled
        else
            run?.session.typeText(typedText());
        keepOneCharacter();
    });
    keys.addEventListener('compositionend', () => {
        run?.session.typeText(typedText());
        keepOneCharacter();
    });
    keepOneCharacter();

    // The row of keys that a phone's keyboard lacks, shown while a run goes on where the
    // pointer is a finger (the style sheet asks the browser; a first touch tells it too). A
    // press keeps the focus in the key field, so the phone's keyboard stays open.
    window.addEventListener('pointerdown', (event) => {
        if (event.pointerType === 'touch')
            document.body.classList.add('touch');
    }, true);
    touchKeys.addEventListener('mousedown', (event) => { // also the mouse event a tap gives
        if (event.target.closest('button'))
            event.preventDefault();
    });
    touchKeys.addEventListener('click', (event) => {
        const button = event.target.closest('button');
        if (!button || !run)
            return;
        const key = button.dataset.key;
        if (key === 'Break')
            run.session.requestBreak();
        else if (key === 'Escape')
            run.session.typeEscapeKey();
        else if (key)
            run.session.typeText(Keyboard.keyAction({ key }).text);
        else
            run.session.typeText(button.dataset.text);
        keys.focus();
    });
    // Copied rows as a terminal copies them: without the blanks that fill each row to 80 columns.
    document.addEventListener('copy', (event) => {
        const selection = window.getSelection();
        if (!selection.rangeCount || !selection.containsNode(screen.element, true))
            return;
        event.preventDefault();
        event.clipboardData.setData('text/plain', String(selection).replace(/ +$/gm, ''));
    });
    document.addEventListener('paste', (event) => {
        if (!forProgram(event))
            return;
        event.preventDefault();
        run?.session.typeText(Keyboard.pastedKeys(event.clipboardData.getData('text/plain')));
    });

    TableMode.start(compiledModule);

    const first = programInAddress();
    if (first)
        start(first);
    else
        showChoiceHint();
})();
