'use strict';
// The page: the choice of program, the runs, the keys, the Break and Run again buttons.
// pet.html#dewpoint and pet.html#wetbulb start that program at once.
(() => {
    const PROGRAMS = { dewpoint: { name: 'pet_dewpoint' }, wetbulb: { name: 'pet_wetbulb' } };
    const screen = new Screen(document.getElementById('screen'));
    const keys = document.getElementById('keys');
    const breakButton = document.getElementById('break');
    const runAgainButton = document.getElementById('run-again');
    const status = document.getElementById('status');
    let run = null; // { program, session }

    // The programs' WebAssembly, compiled once from the base64 text in the page.
    let compiled = null;
    function compiledModule() {
        if (!compiled) {
            const text = document.getElementById('programs-wasm').textContent.trim();
            compiled = WebAssembly.compile(Uint8Array.from(atob(text), (c) => c.charCodeAt(0)));
        }
        return compiled;
    }

    function setRunning(running) {
        breakButton.disabled = !running;
        runAgainButton.disabled = running || !run;
        screen.allowCursor(running);
    }

    // A new run on a blank screen; a run still going on is dropped (its wait never ends).
    function start(program) {
        if (run)
            run.session.end();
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

    // The end of a run: the screen stays as it is.
    function ended(session, message) {
        if (run?.session !== session)
            return;
        session.end();
        setRunning(false);
        status.textContent = message;
        runAgainButton.focus();
    }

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
        else
            run.session.typeText(action.text);
    });
    // Text that comes without a key of its own (a phone's keyboard, an input method).
    keys.addEventListener('input', (event) => {
        if (event.isComposing)
            return;
        run?.session.typeText(keys.value);
        keys.value = '';
    });
    keys.addEventListener('compositionend', () => {
        run?.session.typeText(keys.value);
        keys.value = '';
    });
    document.addEventListener('paste', (event) => {
        if (!forProgram(event))
            return;
        event.preventDefault();
        run?.session.typeText(Keyboard.pastedKeys(event.clipboardData.getData('text/plain')));
    });

    const first = programInAddress();
    if (first)
        start(first);
})();
