// The browser test of the web page: both programs in headless Chromium, typed key by key,
// every screen compared with the native program's screen for the same keys.
//
//   node web/test/browser-test.mjs BUILD_DIR [--screenshot FILE]
//
// BUILD_DIR is a native build with the page built (cmake --build BUILD_DIR --target web):
// it holds BUILD_DIR/web/pet.html, the native programs and the tool native_screens, which
// runs a native program on a pseudo-terminal and gives its screens. The runs are the
// end-to-end tables of both programs (read from tests/e2e/*.cpp, so they stay the same
// tables) and the keys of the line editor, the paste, the break and "Run again". The test
// also checks that the page asks for nothing beyond its own file and stores nothing, and
// measures the time from opening the file to the first prompt.
//
// Without Chromium (CHROMIUM names another one than /usr/bin/chromium) it says so and
// skips.
import { execFileSync, spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { Browser } from './cdp.mjs';

const SOURCE = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const [buildArgument, ...options] = process.argv.slice(2);
if (!buildArgument) {
    console.error('usage: node web/test/browser-test.mjs BUILD_DIR [--screenshot FILE]');
    process.exit(2);
}
const BUILD = resolve(buildArgument);
const screenshotFile = options[0] === '--screenshot' ? resolve(options[1]) : join(BUILD, 'web', 'example-run.png');
const phoneScreenshotFile = join(BUILD, 'web', 'phone-360.png');
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const PAGE = join(BUILD, 'web', 'pet.html');
const PAGE_URL = pathToFileURL(PAGE).href;

if (!existsSync(CHROMIUM)) {
    console.log(`browser test SKIPPED: no Chromium at ${CHROMIUM} (tools/install-packages installs it)`);
    process.exit(0);
}
for (const needed of [PAGE, join(BUILD, 'web', 'native_screens'), join(BUILD, 'pet_dewpoint'), join(BUILD, 'pet_wetbulb')]) {
    if (!existsSync(needed)) {
        console.error(`browser test: ${needed} is missing (build ${BUILD}, and its target web)`);
        process.exit(1);
    }
}

// ---- The keys: what the page is sent, and the bytes a terminal sends for the same key.

const ALT = 1;
const CTRL = 2;
const SHIFT = 8;
// A key with `text` also gives its character, as a real key press does (Enter activates a
// focused button through it).
const KEYS = {
    Enter: { key: 'Enter', code: 'Enter', keyCode: 13, text: '\r', bytes: '\r' },
    Backspace: { key: 'Backspace', code: 'Backspace', keyCode: 8, bytes: '\x7f' },
    Escape: { key: 'Escape', code: 'Escape', keyCode: 27, bytes: '\x1b' },
    'Ctrl+[': { key: '[', code: 'BracketLeft', keyCode: 219, modifiers: CTRL, bytes: '\x1b' },
    ArrowLeft: { key: 'ArrowLeft', code: 'ArrowLeft', keyCode: 37, bytes: '\x1b[D' },
    ArrowUp: { key: 'ArrowUp', code: 'ArrowUp', keyCode: 38, bytes: '\x1b[A' },
    // With modifiers, xterm's forms: Left arrow is Left only without them.
    'Shift+ArrowLeft': { key: 'ArrowLeft', code: 'ArrowLeft', keyCode: 37, modifiers: SHIFT, bytes: '\x1b[1;2D' },
    'Ctrl+ArrowLeft': { key: 'ArrowLeft', code: 'ArrowLeft', keyCode: 37, modifiers: CTRL, bytes: '\x1b[1;5D' },
    'Alt+Backspace': { key: 'Backspace', code: 'Backspace', keyCode: 8, modifiers: ALT, bytes: '\x1b\x7f' },
    F5: { key: 'F5', code: 'F5', keyCode: 116, bytes: '\x1b[15~' },
    Tab: { key: 'Tab', code: 'Tab', keyCode: 9, bytes: '\t' },
    'Ctrl+C': { key: 'c', code: 'KeyC', keyCode: 67, modifiers: CTRL, bytes: '\x03' },
    // The page's break key; a terminal's is its quit key Ctrl+\ .
    'Ctrl+Break': { key: 'Cancel', code: 'Pause', keyCode: 3, modifiers: CTRL, bytes: '\x1c' },
};
// The code page 437 bytes of the few characters beyond ASCII the runs type.
const CP437 = { 'é': 0x82, 'ü': 0x81 };

// Steps of a run: what is typed, and how long the native side waits before its screen is
// taken: for the next prompt, until the output rests, or for the end of the program.
// 'none' compares no screen and sends the keys to the native side with the next ones;
// 'esc-pause' is for a lone Esc: the page types on at once, while the native side waits
// until its output rests (a terminal tells a lone Esc from Alt+key by the silence after it),
// and that screen is not compared.
const type = (text, wait) => ({ type: text, wait });
const press = (names, wait) => ({ press: names, wait });
const paste = (text, wait) => ({ paste: text, wait });
const compose = (text, wait) => ({ compose: text, wait }); // text without key events (a phone, an input method)
const clickBreak = (wait) => ({ click: 'break', wait });
// Keys (key names or texts) that the page gets right after the keys before them, and again
// once the page says that the run has ended; the native program gets none of them.
const typeOn = (keys, wait) => ({ typeOn: keys, wait });
// A finger's tap on a key of the page's row of keys a phone lacks (named by its data-key or
// data-text), and a phone keyboard's Backspace that comes as a text event only: its key
// with the key code 229 and no key name, then the deletion in the key field.
const tap = (key, wait) => ({ tap: key, wait });
const textBackspace = (wait) => ({ textBackspace: true, wait });
const TAPPED_BYTES = { Escape: '\x1b', Backspace: '\x7f', Enter: '\r', Break: '\x1c', '-': '-', E: 'E' };

function terminalBytes(step) {
    if (step.type !== undefined || step.compose !== undefined)
        return [...(step.type ?? step.compose)].map((c) => (c in CP437 ? String.fromCharCode(CP437[c]) : c)).join('');
    if (step.press)
        return step.press.map((name) => KEYS[name].bytes).join('');
    if (step.paste !== undefined)
        return step.paste.replace(/\r\n?|\n/g, '\r'); // a terminal pastes each line end as one CR
    if (step.typeOn)
        return '';
    if (step.tap)
        return TAPPED_BYTES[step.tap];
    if (step.textBackspace)
        return '\x7f';
    return KEYS['Ctrl+Break'].bytes; // the Break button
}

// Each line typed key by key and ended by Enter; the run ends after the last line.
function typedLines(lines) {
    return lines.flatMap((line, i) => [type(line, 'none'), press(['Enter'], i + 1 < lines.length ? 'prompt' : 'exit')]);
}

// ---- The runs.

// The end-to-end table of a program, from its test: each case's name and typed lines.
function e2eTable(file) {
    const source = readFileSync(join(SOURCE, 'tests/e2e', file), 'utf8');
    const table = source.slice(source.indexOf('RUNS = {'), source.indexOf('\n};', source.indexOf('RUNS = {')));
    const cases = [...table.matchAll(/\{\s*("(?:[^"\\]|\\.)*")\s*,\s*\{((?:\s*"(?:[^"\\]|\\.)*"\s*,?)*)\s*\}/g)]
        .map(([, name, typed]) => ({ name: JSON.parse(name), lines: [...typed.matchAll(/"(?:[^"\\]|\\.)*"/g)].map(([s]) => JSON.parse(s)) }));
    if (cases.length === 0)
        throw new Error(`no run found in the table of tests/e2e/${file}`);
    return cases;
}

const EXAMPLE = ['20', '25', '15', '150', '1000'];
const LONG_LINE = '1234567890'.repeat(5); // the prompt's 34 columns and 50 more wrap

const CASES = [
    ...e2eTable('dewpoint_test.cpp').map((c) => ({ name: `pet_dewpoint: ${c.name}`, program: 'dewpoint', runs: [typedLines(c.lines)] })),
    ...e2eTable('wetbulb_test.cpp').map((c) => ({ name: `pet_wetbulb: ${c.name}`, program: 'wetbulb', runs: [typedLines(c.lines)] })),
    {
        name: 'Backspace back across the wrap, then the overflow of the long number',
        program: 'dewpoint',
        runs: [[type(LONG_LINE, 'settle'), press(Array(6).fill('Backspace'), 'settle'), type('9', 'settle'),
            press(['Enter'], 'exit')]],
    },
    {
        name: 'Esc clears the line; Left arrow removes the last character; text that comes without keys',
        program: 'wetbulb',
        runs: [[type('12345', 'none'), press(['Escape'], 'settle'), type('5', 'none'), press(['Enter'], 'prompt'),
            type('23', 'none'), press(['ArrowLeft'], 'settle'), type('2', 'none'), press(['Enter'], 'prompt'),
            compose('-1', 'settle'), press(['Enter'], 'prompt'), ...typedLines(['100', '1010'])]],
    },
    {
        name: 'Esc with no pause before the next key: Esc then digits, Esc then Enter, Ctrl+[ then digits',
        program: 'dewpoint',
        runs: [[type('99', 'none'), press(['Escape'], 'esc-pause'), type('20', 'none'), press(['Enter'], 'prompt'),
            type('25', 'none'), press(['Enter'], 'prompt'),
            type('7', 'none'), press(['Escape'], 'esc-pause'), press(['Enter'], 'prompt'),
            type('1', 'none'), press(['Ctrl+['], 'esc-pause'), type('150', 'none'), press(['Enter'], 'prompt'),
            ...typedLines(['1000'])]],
    },
    {
        name: 'an arrow key and a function key are the character 0; Tab, Ctrl+C and letters beyond ASCII are characters',
        program: 'dewpoint',
        runs: [[type('2', 'none'), press(['ArrowUp'], 'none'), type('5', 'none'), press(['F5', 'Tab', 'Ctrl+C'], 'none'),
            type('éü', 'settle'), press(['Enter'], 'prompt'), ...typedLines(EXAMPLE.slice(1))]],
    },
    {
        name: 'Left arrow with Shift or Ctrl and Alt+Backspace are the character 0, as a terminal sends them',
        program: 'dewpoint',
        runs: [[type('20', 'none'), press(['Shift+ArrowLeft', 'Ctrl+ArrowLeft', 'Alt+Backspace'], 'settle'),
            press(['Enter'], 'prompt'), ...typedLines(EXAMPLE.slice(1))]],
    },
    { name: 'five lines pasted at the first prompt answer all five', program: 'dewpoint', runs: [[paste(`${EXAMPLE.join('\n')}\n`, 'exit')]] },
    {
        name: 'five lines of 260 characters: at most 255 are kept, and the screen scrolls',
        program: 'dewpoint',
        runs: [[paste(`${Array(5).fill('0'.repeat(260)).join('\n')}\n`, 'exit')]],
    },
    { name: 'the wet-bulb example pasted with CR LF line ends', program: 'wetbulb', runs: [[paste('5\r\n2\r\n-1\r\n100\r\n1010\r\n', 'exit')]] },
    { name: 'from a static web server: the wet-bulb example', program: 'wetbulb', served: true, runs: [typedLines(['5', '2', '-1', '100', '1010'])] },
    {
        name: 'Ctrl+Break ends the run at once; Run again starts a new one',
        program: 'dewpoint',
        runs: [[type('20', 'none'), press(['Enter'], 'prompt'), type('2', 'settle'), press(['Ctrl+Break'], 'exit')],
            typedLines(EXAMPLE)],
    },
    {
        // The keys typed on reach the page both while the program ends and after it has; the
        // Enter among them must not press Run again. Enter once the page is ready does.
        name: 'keys typed on after an early end neither start a new run nor are typed; Enter on Run again later does',
        program: 'dewpoint',
        restartWith: 'Enter',
        runs: [[type('1E39', 'none'), press(['Enter'], 'none'), typeOn(['25', 'Enter', '15', 'Enter', ' ', 'Tab', 'Enter'], 'exit')],
            typedLines(EXAMPLE)],
    },
    {
        // On a phone: digits from its keyboard (text without keys), the rest from the row of
        // keys on the page, a Backspace that comes as text only.
        name: 'on a 360-pixel phone with touch: the page\'s keys and the phone keyboard\'s text type the run',
        program: 'wetbulb',
        phone: true,
        runs: [[compose('59', 'none'), tap('Backspace', 'settle'), tap('Enter', 'prompt'),
            compose('7', 'none'), tap('Escape', 'esc-pause'), compose('2', 'none'), tap('Enter', 'prompt'),
            tap('-', 'none'), compose('1', 'settle'), tap('Enter', 'prompt'),
            compose('1000', 'none'), textBackspace('settle'), tap('Enter', 'prompt'),
            compose('1.01', 'none'), tap('E', 'none'), compose('3', 'settle'), tap('Enter', 'exit')]],
    },
    {
        name: 'the Break button ends the run; Run again runs the same program',
        program: 'wetbulb',
        runs: [[type('5', 'settle'), clickBreak('exit')], typedLines(['5', '2', '-1', '100', '1010'])],
    },
];

// ---- The native screens.

const hex = (bytes) => Buffer.from(bytes, 'latin1').toString('hex');

function nativeScreens() {
    let script = '';
    for (const c of CASES) {
        for (const steps of c.runs) {
            script += `run ${join(BUILD, `pet_${c.program}`)}\n`;
            let pending = '';
            for (const step of steps) {
                pending += terminalBytes(step);
                if (step.wait === 'none')
                    continue; // sent together with the next keys
                script += `step ${step.wait === 'esc-pause' ? 'settle' : step.wait} ${hex(pending)}\n`;
                pending = '';
            }
        }
    }
    const lines = execFileSync(join(BUILD, 'web', 'native_screens'), { input: script, encoding: 'utf8', timeout: 300000 })
        .split('\n').filter(Boolean).map((line) => JSON.parse(line));
    let next = 0;
    return CASES.map((c) => c.runs.map((steps) => steps.filter((s) => s.wait !== 'none').map(() => lines[next++])));
}

// ---- The page.

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Asks `condition` (an async function) every 10 ms until it holds, and says whether it did
// within `boundMs`: generous, far beyond what a slow machine needs, since the wait ends as
// soon as the condition holds.
async function waitUntil(condition, boundMs = 30000) {
    const deadline = Date.now() + boundMs;
    for (;;) {
        if (await condition())
            return true;
        if (Date.now() > deadline)
            return false;
        await sleep(10);
    }
}

const PAGE_STATE = `(() => {
    const rows = document.getElementById('screen').innerText.split('\\n').map((row) => row.trimEnd());
    let cursor = null;
    const rowElements = [...document.getElementById('screen').children];
    rowElements.forEach((element, row) => {
        const mark = element.querySelector('.cursor');
        if (mark) {
            const before = document.createRange();
            before.setStart(element, 0);
            before.setEndBefore(mark);
            cursor = [row + 1, before.toString().length + 1];
        }
    });
    return { rows, cursor, ended: !document.getElementById('run-again').disabled };
})()`;

async function pressKey(page, { key, code, keyCode, modifiers = 0, text }) {
    const down = text ? { type: 'keyDown', text } : { type: 'rawKeyDown' };
    await page.send('Input.dispatchKeyEvent', { ...down, key, code, windowsVirtualKeyCode: keyCode, modifiers });
    await page.send('Input.dispatchKeyEvent', { type: 'keyUp', key, code, windowsVirtualKeyCode: keyCode, modifiers });
}

async function typeCharacter(page, character) {
    await page.send('Input.dispatchKeyEvent', { type: 'keyDown', key: character, text: character });
    await page.send('Input.dispatchKeyEvent', { type: 'keyUp', key: character });
}

// The middle of the element `selector` in the window, scrolled into view first.
function centreOf(page, selector) {
    return page.evaluate(`(() => {
        const element = document.querySelector(${JSON.stringify(selector)});
        element.scrollIntoView({ block: 'nearest' });
        const box = element.getBoundingClientRect();
        return [box.x + box.width / 2, box.y + box.height / 2];
    })()`);
}

async function click(page, id) {
    const [x, y] = await centreOf(page, `#${id}`);
    for (const type of ['mousePressed', 'mouseReleased'])
        await page.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', clickCount: 1 });
}

async function typeKeys(page, keys) {
    for (const key of keys) {
        if (key in KEYS)
            await pressKey(page, KEYS[key]);
        else
            for (const character of key)
                await typeCharacter(page, character);
    }
}

const STATUS = "document.getElementById('status').textContent";

async function perform(page, step) {
    if (step.typeOn) {
        await typeKeys(page, step.typeOn);
        await waitUntil(async () => (await page.evaluate(STATUS)).endsWith('has ended.'));
        await typeKeys(page, step.typeOn);
    } else if (step.type !== undefined) {
        for (const character of step.type)
            await typeCharacter(page, character);
    } else if (step.press) {
        for (const name of step.press)
            await pressKey(page, KEYS[name]);
    } else if (step.compose !== undefined) {
        await page.send('Input.insertText', { text: step.compose });
    } else if (step.paste !== undefined) {
        await page.evaluate(`(() => {
            const data = new DataTransfer();
            data.setData('text/plain', ${JSON.stringify(step.paste)});
            document.getElementById('keys').dispatchEvent(
                new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
        })()`);
    } else if (step.tap) {
        const selector = `#touch-keys [data-${step.tap.length === 1 ? 'text' : 'key'}="${step.tap}"]`;
        const [x, y] = await centreOf(page, selector);
        await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
        await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    } else if (step.textBackspace) {
        await page.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Unidentified', windowsVirtualKeyCode: 229 });
        await page.evaluate("document.execCommand('delete')");
        await page.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Unidentified', windowsVirtualKeyCode: 229 });
    } else {
        await click(page, step.click);
    }
}

// Differences of a page screen from the native one: the rows; while the run goes on, the
// cursor too (shown, and where); at the end, that the run has ended. Empty when they agree.
function differences(seen, native, wait) {
    const problems = [];
    const rows = (screen) => screen.rows.slice(0, 25).map((row) => row.trimEnd());
    const seenRows = rows(seen);
    const nativeRows = rows(native);
    for (let row = 0; row < 25; ++row) {
        if ((seenRows[row] ?? '') !== nativeRows[row])
            problems.push(`row ${row + 1}: page ${JSON.stringify(seenRows[row] ?? '')}, native ${JSON.stringify(nativeRows[row])}`);
    }
    if (seen.rows.length < 25)
        problems.push(`the page shows ${seen.rows.length} rows`);
    if (wait === 'exit') {
        if (!seen.ended)
            problems.push('the page run has not ended');
        if (seen.cursor)
            problems.push('the page shows the cursor after the end');
    } else {
        const [row, column, visible] = native.cursor;
        const nativeCursor = visible ? `${row},${column}` : 'hidden';
        const pageCursor = seen.cursor ? seen.cursor.join(',') : 'hidden';
        if (pageCursor !== nativeCursor)
            problems.push(`cursor: page ${pageCursor}, native ${nativeCursor}`);
        if (seen.ended)
            problems.push('the page run has ended');
    }
    return problems;
}

// Waits until the page shows the native screen; the differences still there after the
// time-out otherwise.
async function expectScreen(page, native, wait) {
    const deadline = Date.now() + 6000; // the end is shown a second after it (Run again then works)
    for (;;) {
        const problems = differences(await page.evaluate(PAGE_STATE), native, wait);
        if (problems.length === 0 || Date.now() > deadline)
            return problems;
        await sleep(10);
    }
}

// A static web server of the page alone; it notes every path asked for.
const served = [];
const server = createServer((request, response) => {
    served.push(request.url);
    if (request.url !== '/pet.html') {
        response.writeHead(404).end();
        return;
    }
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' }).end(readFileSync(PAGE));
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const SERVED_URL = `http://127.0.0.1:${server.address().port}/pet.html`;

async function openPage(page, hash, fromServer = false) {
    await page.send('Page.navigate', { url: 'about:blank' });
    await page.send('Page.navigate', { url: `${fromServer ? SERVED_URL : PAGE_URL}${hash}` });
    for (let i = 0; i < 500; ++i) {
        if (await page.evaluate("document.readyState === 'complete' && !!document.getElementById('screen')").catch(() => false))
            return;
        await sleep(10);
    }
    throw new Error('the page did not load');
}

async function runCase(page, testCase, native) {
    const problems = [];
    await openPage(page, `#${testCase.program}`, testCase.served);
    for (const [runIndex, steps] of testCase.runs.entries()) {
        if (runIndex > 0 && testCase.restartWith)
            await pressKey(page, KEYS[testCase.restartWith]);
        else if (runIndex > 0)
            await click(page, 'run-again');
        let checkpoint = 0;
        for (const step of steps) {
            await perform(page, step);
            if (step.wait === 'none')
                continue;
            const screen = native[runIndex][checkpoint++];
            if (step.wait === 'esc-pause')
                continue;
            if (screen.timedOut) {
                problems.push(`run ${runIndex + 1}: the native program did not get to "${step.wait}"`);
                return problems;
            }
            if (step.wait === 'exit' && screen.status !== 0)
                problems.push(`run ${runIndex + 1}: the native program ended with status ${screen.status}`);
            const seen = await expectScreen(page, screen, step.wait);
            if (seen.length > 0) {
                problems.push(`run ${runIndex + 1}, step ${checkpoint}:`, ...seen.map((p) => `  ${p}`));
                return problems;
            }
        }
    }
    return problems;
}

// How each program's button looks: the chosen one must look unlike the other.
const BUTTON_LOOKS = `Object.fromEntries([...document.querySelectorAll('nav button')].map((button) => {
    const style = getComputedStyle(button);
    return [button.dataset.program, [style.backgroundColor, style.color, style.borderColor, style.fontWeight].join(' ')];
}))`;

// The page without a program in its address: nothing runs until a program is chosen, and the
// screen says how to choose one; the choice starts it, marks its button and puts it into the
// address. The help names every way to end a run and what Tab does.
async function choiceCase(page) {
    const problems = [];
    await openPage(page, '');
    const idle = await page.evaluate(PAGE_STATE);
    const hint = idle.rows.join('\n');
    if (!/pet_dewpoint/.test(hint) || !/pet_wetbulb/.test(hint) || idle.cursor)
        problems.push(`without a program in the address, the screen shows ${JSON.stringify(hint.trim())}`);
    const help = await page.evaluate("document.querySelector('.help').textContent.replace(/\\s+/g, ' ')");
    for (const needed of ['Ctrl+\\', 'Tab'])
        if (!help.includes(needed))
            problems.push(`the help does not name ${needed}: ${JSON.stringify(help)}`);
    const looksIdle = await page.evaluate(BUTTON_LOOKS);
    if (looksIdle.dewpoint !== looksIdle.wetbulb)
        problems.push(`before the choice the buttons differ: ${JSON.stringify(looksIdle)}`);
    await click(page, 'choose-wetbulb');
    await waitUntil(async () => (await page.evaluate("document.getElementById('screen').innerText")).startsWith('Enter'));
    const state = await page.evaluate(`({ text: document.getElementById('screen').innerText, hash: location.hash })`);
    if (!state.text.startsWith('Enter insolation, Qs (MJ/(m2*d): '))
        problems.push(`the choice of pet_wetbulb shows ${JSON.stringify(state.text.slice(0, 80))}`);
    if (state.hash !== '#wetbulb')
        problems.push(`the address after the choice ends in ${JSON.stringify(state.hash)}`);
    const looksChosen = await page.evaluate(BUTTON_LOOKS);
    if (looksChosen.dewpoint !== looksIdle.dewpoint || looksChosen.wetbulb === looksIdle.wetbulb)
        problems.push(`pet_wetbulb chosen, the buttons look ${JSON.stringify(looksChosen)} (before ${JSON.stringify(looksIdle)})`);
    // A new address starts its program at once, the run before it dropped.
    await page.send('Page.navigate', { url: `${PAGE_URL}#dewpoint` });
    await waitUntil(async () => (await page.evaluate(STATUS)) === 'pet_dewpoint is running.');
    const status = await page.evaluate(STATUS);
    if (status !== 'pet_dewpoint is running.')
        problems.push(`after #dewpoint in the address, the status says ${JSON.stringify(status)}`);
    const looksAfter = await page.evaluate(BUTTON_LOOKS);
    if (looksAfter.dewpoint !== looksChosen.wetbulb || looksAfter.wetbulb !== looksIdle.wetbulb)
        problems.push(`after #dewpoint in the address, the buttons look ${JSON.stringify(looksAfter)}`);
    return problems;
}

async function waitForTheEnd(page) {
    await waitUntil(async () => (await page.evaluate(PAGE_STATE)).ended);
}

// The screen selected whole and copied as the browser copies it: each row without the
// blanks that fill it to 80 columns.
async function copyCase(browser, page) {
    const problems = [];
    await browser.send('Browser.grantPermissions', { permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite'] });
    await openPage(page, '#dewpoint');
    for (const step of typedLines(EXAMPLE))
        await perform(page, step);
    await waitForTheEnd(page);
    const rows = (await page.evaluate(PAGE_STATE)).rows;
    const result = await page.send('Runtime.evaluate', {
        userGesture: true, awaitPromise: true, returnByValue: true, expression: `(async () => {
            const range = document.createRange();
            range.selectNodeContents(document.getElementById('screen'));
            getSelection().removeAllRanges();
            getSelection().addRange(range);
            const copied = document.execCommand('copy');
            getSelection().removeAllRanges();
            return copied ? await navigator.clipboard.readText() : null;
        })()` });
    const text = result.result.value;
    if (typeof text !== 'string')
        return [`the copy gave ${JSON.stringify(result.exceptionDetails?.exception?.description ?? text)}`];
    const lines = text.split('\n');
    const expected = rows.slice(0, 25);
    while (lines.length > expected.length && lines.at(-1) === '')
        lines.pop(); // a line end after the last row
    if (lines.length !== expected.length)
        problems.push(`the copy has ${lines.length} lines, the screen 25 rows`);
    lines.forEach((line, i) => {
        if (line !== expected[i])
            problems.push(`copied line ${i + 1}: ${JSON.stringify(line)}, the row shows ${JSON.stringify(expected[i])}`);
    });
    return problems.slice(0, 6);
}

// Where each of the 80 columns of the first row lies in the page (CSS pixels), its text, the
// page's width and whether anything pans sideways, and the screen's font size.
const ROW_GEOMETRY = `(() => {
    const row = document.getElementById('screen').firstElementChild;
    const range = document.createRange();
    range.selectNodeContents(row);
    const box = range.getBoundingClientRect();
    return { left: box.left, right: box.right, top: box.top, bottom: box.bottom, text: row.textContent,
        width: document.documentElement.clientWidth, scrollWidth: document.documentElement.scrollWidth,
        fontSize: parseFloat(getComputedStyle(document.getElementById('screen')).fontSize) };
})()`;

// The columns of a row whose character is not a blank but whose cell in the screenshot holds
// no light pixel: a column the reader cannot see. Decoded by the browser itself in a blank
// page (the page's own policy forbids images).
async function columnsWithoutInk(browser, png, geometry, scale) {
    const blank = await browser.newPage();
    try {
        return await blank.evaluate(`(async () => {
            const image = await createImageBitmap(await (await fetch('data:image/png;base64,${png}')).blob());
            const canvas = new OffscreenCanvas(image.width, image.height);
            const context = canvas.getContext('2d');
            context.drawImage(image, 0, 0);
            const geometry = ${JSON.stringify(geometry)};
            const scale = ${scale};
            const cell = (geometry.right - geometry.left) / 80;
            const missing = [];
            for (let column = 0; column < 80; ++column) {
                if (geometry.text[column] === ' ')
                    continue;
                const x = Math.round((geometry.left + column * cell) * scale);
                const y = Math.round(geometry.top * scale);
                const width = Math.max(1, Math.floor(cell * scale));
                const height = Math.max(1, Math.floor((geometry.bottom - geometry.top) * scale));
                const inside = x >= 0 && x + width <= image.width && y + height <= image.height;
                const pixels = inside ? context.getImageData(x, y, width, height).data : [];
                let light = 0;
                for (let i = 0; i < pixels.length; i += 4)
                    light += Math.max(pixels[i], pixels[i + 1], pixels[i + 2]) > 96 ? 1 : 0;
                if (light < 3)
                    missing.push(column + 1);
            }
            return missing;
        })()`);
    } finally {
        await blank.send('Page.close').catch(() => {});
    }
}

// A page as a phone shows it: 360 pixels wide at three device pixels per pixel, with touch.
async function phonePage(browser) {
    const page = await browser.newPage();
    await page.send('Page.enable');
    await page.send('Emulation.setDeviceMetricsOverride', { width: 360, height: 740, deviceScaleFactor: 3, mobile: true });
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    return page;
}

// A phone's 360 pixels: the 80 columns fit the width, as large as it allows, without panning
// sideways, and each one shows in a screenshot at the phone's three device pixels per pixel.
// At a desktop's width the screen keeps its 16-pixel font.
async function phoneCase(browser) {
    const problems = [];
    const page = await phonePage(browser);
    try {
        await openPage(page, '#dewpoint');
        // The key field asks for the phone's decimal keyboard, with Enter as "next", in a font
        // that the phone does not zoom into; the row of keys the keyboard lacks shows.
        const field = await page.evaluate(`(() => {
            const keys = document.getElementById('keys');
            const row = document.getElementById('touch-keys');
            return { inputmode: keys.getAttribute('inputmode'), enterkeyhint: keys.getAttribute('enterkeyhint'),
                fontSize: parseFloat(getComputedStyle(keys).fontSize), rowShown: row.offsetHeight > 0,
                keys: [...row.querySelectorAll('button')].map((b) => b.textContent),
                help: document.querySelector('main').textContent.replace(/\\s+/g, ' ') };
        })()`);
        if (field.inputmode !== 'decimal' || field.enterkeyhint !== 'next')
            problems.push(`the key field has inputmode ${field.inputmode} and enterkeyhint ${field.enterkeyhint}`);
        if (field.fontSize < 16)
            problems.push(`the key field's font is ${field.fontSize} pixels: a phone zooms into it`);
        if (!field.rowShown)
            problems.push('on a touch screen the row of keys does not show while a run goes on');
        if (!/tap/i.test(field.help) || !['Esc', 'Enter', 'Break', 'E'].every((key) => field.keys.includes(key)))
            problems.push(`the row of keys ${JSON.stringify(field.keys)}, or the help does not say what to tap`);
        const prompt = 'Enter insolation, Qs (MJ/(m2*d): ';
        await typeKeys(page, ['1234567890'.repeat(8).slice(0, 80 - prompt.length)]); // the row full to column 80
        let geometry;
        await waitUntil(async () => (geometry = await page.evaluate(ROW_GEOMETRY)).text.trimEnd().length === 80);
        if (geometry.text.trimEnd().length !== 80)
            return [`the first row shows ${JSON.stringify(geometry.text)}, not 80 columns`];
        if (geometry.scrollWidth > geometry.width)
            problems.push(`at 360 pixels the page is ${geometry.scrollWidth} pixels wide and pans sideways`);
        if (geometry.left < 0 || geometry.right > geometry.width)
            problems.push(`at 360 pixels the 80 columns lie from ${geometry.left} to ${geometry.right} pixels`);
        if (geometry.right - geometry.left < 0.85 * geometry.width)
            problems.push(`at 360 pixels the 80 columns take only ${geometry.right - geometry.left} pixels`);
        const { data } = await page.send('Page.captureScreenshot', { format: 'png' });
        writeFileSync(phoneScreenshotFile, Buffer.from(data, 'base64'));
        const missing = await columnsWithoutInk(browser, data, geometry, 3);
        if (missing.length > 0)
            problems.push(`at 360 pixels the screenshot shows nothing in columns ${missing.join(' ')} of the first row`);

        await page.send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 800, deviceScaleFactor: 1, mobile: false });
        await waitUntil(async () => (geometry = await page.evaluate(ROW_GEOMETRY)).fontSize === 16);
        if (geometry.fontSize !== 16)
            problems.push(`at 1280 pixels the screen's font is ${geometry.fontSize} pixels, not 16`);
    } finally {
        await page.send('Page.close').catch(() => {});
    }
    return problems;
}

// Tab types the character 9 while a run goes on (a case above); once the run has ended, Tab
// from the screen's key field moves the focus on to the page's controls.
async function tabAfterTheEndCase(page) {
    const problems = [];
    await openPage(page, '#dewpoint');
    for (const step of typedLines(EXAMPLE))
        await perform(page, step);
    await waitForTheEnd(page);
    await click(page, 'screen');
    const focused = () => page.evaluate('document.activeElement?.id ?? null');
    if ((await focused()) !== 'keys')
        problems.push(`a click on the screen after the end gives the focus to ${await focused()}`);
    await pressKey(page, KEYS.Tab);
    await waitUntil(async () => (await focused()) !== 'keys');
    if ((await focused()) === 'keys')
        problems.push('Tab after the end leaves the focus in the key field');
    return problems;
}

// ---- What a screen reader meets.

const SPOKEN = "document.getElementById('spoken').textContent";

// The live region hears the new text only: the typed characters, then the next prompt, never
// the whole row again; the screen itself is no live region. Every control has a name. With
// JavaScript off, the page says that it needs it.
async function accessibilityCase(browser, page) {
    const problems = [];
    await openPage(page, '#dewpoint');
    await waitUntil(async () => (await page.evaluate(SPOKEN)).startsWith('Enter insolation'));
    await typeKeys(page, ['20']);
    await sleep(400);
    const typed = await page.evaluate(SPOKEN);
    if (typed !== '20' && typed !== '0')
        problems.push(`after 2 and 0 are typed, the live region says ${JSON.stringify(typed)}`);
    await typeKeys(page, ['Enter']);
    await waitUntil(async () => (await page.evaluate(SPOKEN)).includes('Ta'));
    await sleep(400);
    const next = await page.evaluate(SPOKEN);
    if (next !== 'Enter air temperature, Ta (C):')
        problems.push(`after Enter, the live region says ${JSON.stringify(next)}`);
    if (await page.evaluate("!!document.getElementById('screen').closest('[aria-live], [role=log], [role=status]')"))
        problems.push('the screen is inside a live region: each key would read its whole row again');

    const { nodes } = await page.send('Accessibility.getFullAXTree');
    const CONTROLS = new Set(['button', 'textbox', 'combobox', 'checkbox', 'link', 'slider', 'progressbar']);
    for (const node of nodes) {
        if (!node.ignored && CONTROLS.has(node.role?.value) && !node.name?.value?.trim())
            problems.push(`a ${node.role.value} without a name`);
    }

    const off = await browser.newPage();
    try {
        await off.send('Emulation.setScriptExecutionDisabled', { value: true });
        await off.send('Page.enable');
        await off.send('Page.navigate', { url: PAGE_URL });
        await waitUntil(async () => (await off.evaluate('document.readyState').catch(() => '')) === 'complete');
        const shown = await off.evaluate("(() => { const p = document.querySelector('.noscript'); return p && p.offsetHeight > 0 ? p.textContent : null; })()");
        if (!shown || !shown.includes('JavaScript'))
            problems.push(`with JavaScript off the page shows ${JSON.stringify(shown)}`);
    } finally {
        await off.send('Page.close').catch(() => {});
    }
    return problems;
}

// ---- The table mode.

// The table files, made here: each case's file, its options as the page's controls and as
// the program's arguments, and what its chart must show.
const TABLE_DIR = mkdtempSync(join(tmpdir(), 'pet-tables-'));

// A day's five observations of a plausible station, from a small generator of its own, so
// that every run makes the same files.
function observations(count, seed) {
    let state = seed;
    const next = () => {
        state = (state * 1103515245 + 12345) % 2147483648;
        return state / 2147483648;
    };
    return Array.from({ length: count }, () => {
        const Ta = -5 + 35 * next();
        return { Qs: 30 * next(), Ta, humidity: Ta - 1 - 12 * next(), vp: 40 + 300 * next(), p: 960 + 60 * next() };
    });
}
const dayAfter = (start, days) => new Date(Date.UTC(start[0], start[1] - 1, start[2] + days));
const two = (n) => String(n).padStart(2, '0');

// A weather station's export from a German spreadsheet: a byte-order mark, semicolons,
// decimal commas, CR LF, dates as dd.mm.yyyy, a day with an empty cell, one with a decimal
// point among the commas, and the missing-value codes NA and -9999,0.
function germanExport() {
    const comma = (v) => v.toFixed(1).replace('.', ',');
    const rows = observations(60, 7).map((o, i) => {
        const d = dayAfter([2024, 5, 1], i);
        const date = `${two(d.getUTCDate())}.${two(d.getUTCMonth() + 1)}.${d.getUTCFullYear()}`;
        const Ta = { 20: '', 41: 'NA', 42: '-9999,0' }[i] ?? comma(o.Ta);
        const Qs = i === 33 ? o.Qs.toFixed(1) : comma(o.Qs);
        return [date, Qs, Ta, comma(o.humidity), comma(o.vp), comma(o.p)].join(';');
    });
    return `\ufeff${['Datum;Qs;Ta;Td;vp;p', ...rows].join('\r\n')}\r\n`;
}

// A data logger's file: ISO date and time, commas, -9999 where a sensor gave nothing.
function loggerFile() {
    const rows = observations(120, 11).map((o, i) => {
        const d = dayAfter([2023, 11, 15], i);
        const values = [o.Qs, o.Ta, o.humidity, o.vp, o.p].map((v) => v.toFixed(2));
        if (i % 17 === 5)
            values[i % 5] = '-9999';
        return [`${d.toISOString().slice(0, 10)} 00:00`, ...values].join(',');
    });
    return `${['TIMESTAMP,Qs,Ta,Td,vp,p', ...rows].join('\n')}\n`;
}

// Stations named in quotes that hold the delimiter, "|" as the delimiter, CR line ends.
function quotedNamesFile() {
    const rows = observations(30, 5).map((o, i) =>
        [`"Station ${i % 3}|${i % 2 ? 'north' : 'south'} ""A"""`, ...[o.Qs, o.Ta, o.humidity, o.vp, o.p].map((v) => v.toFixed(1))].join('|'));
    return `${['name|Qs|Ta|Tw|vp|p', ...rows].join('\r')}\r`;
}

// 10^5 days, tab-delimited, dates as m/d/yyyy; a day whose wet bulb is above the air
// temperature is an error row.
function longFile(count) {
    const rows = observations(count, 3).map((o, i) => {
        const d = dayAfter([1750, 1, 1], i);
        const Tw = i % 997 === 0 ? o.Ta + 3 : o.humidity;
        return [`${d.getUTCMonth() + 1}/${d.getUTCDate()}/${d.getUTCFullYear()}`,
            ...[o.Qs, o.Ta, Tw, o.vp, o.p].map((v) => v.toFixed(3))].join('\t');
    });
    return `${['date\tQs\tTa\tTw\tvp\tp', ...rows].join('\n')}\n`;
}

const LONG_ROWS = 100000;
const TABLE_CASES = [
    { name: 'the German export (semicolons, decimal commas, dd.mm.yyyy, a byte-order mark, CR LF, --na \'-9999; NA\'), dropped on the page',
        file: 'wetter.csv', content: germanExport, program: 'dewpoint', options: { decimalComma: true, na: '-9999; NA' }, drop: true,
        dateColumn: 'Datum', hover: true, saveChart: true },
    { name: 'a logger file with -9999 for missing values, read with --na -9999', file: 'logger.csv', content: loggerFile,
        program: 'dewpoint', options: { na: '-9999' }, dateColumn: 'TIMESTAMP' },
    { name: 'the logger file without --na: the summary names the -9999 cells computed as values', file: 'logger.csv',
        content: loggerFile, program: 'dewpoint', options: {}, dateColumn: 'TIMESTAMP' },
    { name: 'quoted station names holding the delimiter, --delimiter |, CR line ends, pet_wetbulb', file: 'stations.txt',
        content: quotedNamesFile, program: 'wetbulb', options: { delimiter: '|' }, dateColumn: null },
    { name: `${LONG_ROWS} rows, tab-delimited, m/d/yyyy dates, pet_wetbulb`, file: 'long.tsv', content: () => longFile(LONG_ROWS),
        program: 'wetbulb', options: { delimiter: 'tab' }, dateColumn: 'date' },
    { name: 'a header without the dew point: the program\'s message, nothing to save', file: 'no-humidity.csv',
        content: () => 'Qs,Ta,vp,p\n20,25,150,1000\n', program: 'dewpoint', options: {}, noResult: true },
];

function tableArguments(options) {
    return [...(options.delimiter ? ['--delimiter', options.delimiter] : []), ...(options.decimalComma ? ['--decimal-comma'] : []),
        ...(options.na ? ['--na', options.na] : [])];
}

function nativeTable(testCase) {
    const path = join(TABLE_DIR, testCase.file);
    writeFileSync(path, testCase.content());
    const run = spawnSync(join(BUILD, `pet_${testCase.program}`), ['--csv', ...tableArguments(testCase.options), path],
        { maxBuffer: 1 << 28 });
    return { path, status: run.status, output: run.stdout, summary: run.stderr.toString('utf8') };
}

// The result rows and the error rows of a result table: a result row ends with an empty
// error and an empty reason field, an error row does not.
function nativeRowKinds(output, delimiter) {
    const lines = output.toString('utf8').split('\n').slice(1).filter((line) => line !== '');
    const results = lines.filter((line) => line.endsWith(delimiter + delimiter)).length;
    return { rows: lines.length, results, errors: lines.length - results, lines };
}

async function waitForFile(path) {
    let size = -1;
    const settled = await waitUntil(async () => {
        if (!existsSync(path))
            return false;
        const now = statSync(path).size;
        const same = now === size;
        size = now;
        return same;
    }, 30000);
    return settled ? readFileSync(path) : null;
}

const TABLE_STATE = `(() => ({
    status: document.getElementById('table-status').textContent,
    messages: document.getElementById('table-messages').textContent,
    saveShown: !document.getElementById('table-save').hidden,
    saveName: document.getElementById('table-save').download,
    running: !document.getElementById('table-stop').disabled,
    progress: document.getElementById('table-progress').hidden ? null : document.getElementById('table-progress').value,
}))()`;

async function openTable(page, testCase, path) {
    await openPage(page, '');
    const { program, delimiter = '', decimalComma = false, na = '' } = { program: testCase.program, ...testCase.options };
    await page.evaluate(`(() => {
        document.getElementById('table-program').value = ${JSON.stringify(program)};
        document.getElementById('table-delimiter').value = ${JSON.stringify(delimiter)};
        document.getElementById('table-decimal-comma').checked = ${decimalComma};
        document.getElementById('table-na').value = ${JSON.stringify(na)};
    })()`);
    if (testCase.drop) {
        const [x, y] = await centreOf(page, '#table-drop');
        const data = { items: [], files: [path], dragOperationsMask: 1 };
        for (const type of ['dragEnter', 'dragOver', 'drop'])
            await page.send('Input.dispatchDragEvent', { type, x, y, data });
    } else {
        const { root } = await page.send('DOM.getDocument');
        const { nodeId } = await page.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#table-file' });
        await page.send('DOM.setFileInputFiles', { nodeId, files: [path] });
    }
}

// The chart's lines and marks: the points of each series' path and the error marks.
const CHART_STATE = `(() => {
    const svg = document.querySelector('#chart svg');
    if (!svg)
        return null;
    const points = (path) => (path?.getAttribute('d').match(/[ML]/g) ?? []).length;
    const marks = svg.querySelector('.error-marks');
    const firstMark = marks.getAttribute('d').match(/^M([\\d.]+)/);
    svg.scrollIntoView({ block: 'center' });
    const box = svg.getBoundingClientRect();
    return { pet: points(svg.querySelector('[data-series="PET"]')), marks: points(marks),
        series: [...svg.querySelectorAll('.series')].map((p) => p.dataset.series),
        texts: [...svg.querySelectorAll('text')].map((t) => t.textContent),
        firstMarkAt: firstMark ? [box.left + Number(firstMark[1]) * box.width / svg.viewBox.baseVal.width, box.top + box.height / 2]
            : null };
})()`;

async function tableCase(browser, page, testCase) {
    const problems = [];
    const native = nativeTable(testCase);
    const downloads = mkdtempSync(join(TABLE_DIR, 'saved-'));
    await browser.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await openTable(page, testCase, native.path);
    let state;
    await waitUntil(async () => {
        state = await page.evaluate(TABLE_STATE);
        return !state.running && state.status !== '' && !state.status.startsWith('Computing');
    }, 120000);
    if (state.messages !== native.summary)
        problems.push(`the page's summary ${JSON.stringify(state.messages)}, the program's ${JSON.stringify(native.summary)}`);
    if (testCase.noResult) {
        if (native.status !== 2)
            problems.push(`the program ended with status ${native.status}, not 2`);
        const chartShown = !(await page.evaluate("document.getElementById('chart-area').hidden"));
        if (state.saveShown || chartShown)
            problems.push('a run without a result table offers one to save, or a chart');
        return problems;
    }
    if (!state.saveShown)
        return [...problems, `nothing to save: the status says ${JSON.stringify(state.status)}`];
    await page.evaluate("document.getElementById('table-save').click()");
    const saved = await waitForFile(join(downloads, state.saveName));
    if (!saved)
        problems.push(`the result table was not saved as ${state.saveName}`);
    else if (!saved.equals(native.output))
        problems.push(`the saved table (${saved.length} bytes) differs from the program's output (${native.output.length} bytes)` +
            ` from byte ${[...saved].findIndex((b, i) => b !== native.output[i])}`);

    const delimiter = { '|': '|', tab: '\t' }[testCase.options.delimiter] ?? (testCase.options.decimalComma ? ';' : ',');
    const kinds = nativeRowKinds(native.output, delimiter);
    const chart = await page.evaluate(CHART_STATE);
    if (!chart)
        return [...problems, 'no chart'];
    if (chart.pet !== kinds.results || chart.marks !== kinds.errors)
        problems.push(`the chart has ${chart.pet} points and ${chart.marks} error marks; the table ${kinds.results} result rows` +
            ` and ${kinds.errors} error rows`);
    const axis = testCase.dateColumn ? `${testCase.dateColumn} (read as` : 'row';
    if (!chart.texts.some((text) => text.startsWith(axis)))
        problems.push(`the chart's axis is not ${JSON.stringify(axis)}: ${JSON.stringify(chart.texts.slice(-12))}`);

    if (testCase.hover && chart.firstMarkAt) {
        // The pointer on the first error row's mark: its number, its values and its error.
        const errorRow = kinds.lines.findIndex((line) => !line.endsWith(delimiter + delimiter));
        const errorText = kinds.lines[errorRow].split(delimiter).at(-2);
        const [x, y] = chart.firstMarkAt;
        await page.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
        const tip = await page.evaluate("document.getElementById('chart-tip').textContent");
        const date = kinds.lines[errorRow].split(delimiter)[0];
        if (!tip.startsWith(`Row ${errorRow + 1}\n`) || !tip.includes(`error: ${errorText}`) || !tip.includes(date))
            problems.push(`over row ${errorRow + 1} (${date}, ${errorText}) the chart shows ${JSON.stringify(tip)}`);
        await page.evaluate(`document.querySelector('#chart-series input[value="E"]').click()`);
        const series = (await page.evaluate(CHART_STATE)).series.join(' ');
        if (series !== 'PET E')
            problems.push(`with E chosen too, the chart draws ${series}`);
    }
    if (testCase.saveChart) {
        const base = state.saveName.replace(/\.csv$/, '');
        await page.evaluate("document.getElementById('chart-save-svg').click()");
        const svg = await waitForFile(join(downloads, `${base}.svg`));
        if (!svg || !svg.toString('utf8').startsWith('<?xml') || !svg.toString('utf8').includes('data-series="PET"'))
            problems.push(`the chart saved as SVG: ${svg ? JSON.stringify(svg.toString('utf8').slice(0, 80)) : 'no file'}`);
        await page.evaluate("document.getElementById('chart-save-png').click()");
        const png = await waitForFile(join(downloads, `${base}.png`));
        const pngSize = png ? [png.readUInt32BE(16), png.readUInt32BE(20)] : null;
        if (!png || png.toString('latin1', 1, 4) !== 'PNG' || pngSize.join('x') !== '1600x720')
            problems.push(`the chart saved as PNG: ${png ? `${png.length} bytes, ${pngSize?.join('x')}` : 'no file'}`);
    }
    return problems;
}

// A long table stopped while it runs: the progress bar moves, Stop ends the run at once and
// nothing is offered to save, and nothing comes from the run later.
async function tableStopCase(page) {
    const problems = [];
    const testCase = { file: 'stopped.csv', content: () => longFile(3 * LONG_ROWS), program: 'wetbulb', options: {} };
    const path = join(TABLE_DIR, testCase.file);
    writeFileSync(path, testCase.content());
    await openTable(page, testCase, path);
    let state;
    await waitUntil(async () => (state = await page.evaluate(TABLE_STATE)).progress > 0, 60000);
    if (!(state.progress > 0 && state.progress < 1 && state.running))
        return [`while the long table runs, the page shows ${JSON.stringify(state)}`];
    await page.evaluate("document.getElementById('table-stop').click()");
    state = await page.evaluate(TABLE_STATE);
    if (!state.status.startsWith('Stopped') || state.running || state.saveShown || state.progress !== null)
        problems.push(`after Stop the page shows ${JSON.stringify(state)}`);
    await sleep(3000);
    const later = await page.evaluate(TABLE_STATE);
    if (JSON.stringify(later) !== JSON.stringify(state))
        problems.push(`after Stop the run went on: ${JSON.stringify(later)}`);
    return problems;
}

// Milliseconds from opening the file (the navigation's start) to the first prompt on the screen.
const PROMPT_WATCH = `
    new MutationObserver((changes, observer) => {
        const screen = document.getElementById('screen');
        if (screen && screen.textContent.includes('Enter insolation')) {
            window.firstPromptAt = performance.now();
            observer.disconnect();
        }
    }).observe(document, { childList: true, subtree: true, characterData: true });`;

async function timeToFirstPrompt(browser) {
    const times = [];
    for (let i = 0; i < 5; ++i) {
        const page = await browser.newPage();
        await page.send('Page.enable');
        await page.send('Page.addScriptToEvaluateOnNewDocument', { source: PROMPT_WATCH });
        await page.send('Page.navigate', { url: `${PAGE_URL}#dewpoint` });
        let at;
        for (let wait = 0; wait < 500 && at === undefined; ++wait) {
            await sleep(10);
            at = await page.evaluate('window.firstPromptAt').catch(() => undefined);
        }
        times.push(at ?? Infinity);
        await page.send('Page.close').catch(() => {});
    }
    return times.sort((a, b) => a - b);
}

async function screenshot(page) {
    await openPage(page, '#dewpoint');
    for (const step of typedLines(EXAMPLE))
        await perform(page, step);
    await waitForTheEnd(page);
    // The programs' buttons, the screen and the buttons below it.
    const box = await page.evaluate(`(() => {
        const top = document.querySelector('nav').getBoundingClientRect();
        const bottom = document.getElementById('controls').getBoundingClientRect();
        const screen = document.getElementById('terminal').getBoundingClientRect();
        return { x: screen.x - 8, y: top.y - 8, width: screen.width + 16, height: bottom.bottom - top.y + 16, scale: 1 };
    })()`);
    const { data } = await page.send('Page.captureScreenshot', { format: 'png', clip: box });
    writeFileSync(screenshotFile, Buffer.from(data, 'base64'));
}

// ---- The whole test.

const native = nativeScreens();
const browser = await Browser.launch(CHROMIUM);
let failures = 0;
try {
    const page = await browser.newPage();
    const requests = [];
    const pageErrors = [];
    page.on('Network.requestWillBeSent', ({ request }) => requests.push(request.url));
    page.on('Runtime.exceptionThrown', ({ exceptionDetails }) =>
        pageErrors.push(exceptionDetails.exception?.description ?? exceptionDetails.text));
    page.on('Runtime.consoleAPICalled', ({ type: kind, args }) => {
        if (kind === 'error' || kind === 'warning')
            pageErrors.push(args.map((a) => a.value ?? a.description).join(' '));
    });
    page.on('Log.entryAdded', ({ entry }) => {
        if (entry.level === 'error')
            pageErrors.push(entry.text);
    });
    await Promise.all(['Page.enable', 'Network.enable', 'Runtime.enable', 'Log.enable'].map((m) => page.send(m)));
    await page.send('Emulation.setDeviceMetricsOverride', { width: 880, height: 760, deviceScaleFactor: 1, mobile: false });

    const report = (name, problems) => {
        if (problems.length === 0) {
            console.log(`ok   ${name}`);
            return;
        }
        ++failures;
        console.log(`FAIL ${name}\n${problems.map((p) => `     ${p}`).join('\n')}`);
    };
    const phone = await phonePage(browser);
    for (const [index, testCase] of CASES.entries())
        report(testCase.name, await runCase(testCase.phone ? phone : page, testCase, native[index]));
    await phone.send('Page.close').catch(() => {});
    report('the choice of a program on a page opened without one', await choiceCase(page));
    await page.send('DOM.enable');
    for (const testCase of TABLE_CASES)
        report(`a table: ${testCase.name}`, await tableCase(browser, page, testCase));
    report('a table of 300000 rows: its progress shows, and Stop ends its run', await tableStopCase(page));
    report('Tab after the end of a run moves the focus on', await tabAfterTheEndCase(page));
    report('a screen reader hears only the new text; every control has a name; without JavaScript the page says so',
        await accessibilityCase(browser, page));
    report('the screen copied: each row without its trailing blanks', await copyCase(browser, page));
    report('on a phone 360 pixels wide, all 80 columns show without panning; at a desktop\'s width the font stays 16 pixels',
        await phoneCase(browser));

    await screenshot(page);
    const stored = await page.evaluate(`(async () => ({
        cookies: document.cookie, local: localStorage.length, session: sessionStorage.length,
        databases: indexedDB.databases ? (await indexedDB.databases()).length : 0 }))()`);
    const ownFiles = [PAGE_URL, SERVED_URL];
    // The table worker and the files to save are Blob URLs of the page's own memory.
    const ownBlob = (url) => url.startsWith('blob:null/') || url.startsWith(`blob:${new URL(SERVED_URL).origin}/`);
    const foreign = requests.filter((url) => url !== 'about:blank' && !ownBlob(url) && !ownFiles.includes(url.split('#')[0]));
    report('no request beyond the page itself, nothing stored', [
        ...[...new Set(foreign)].map((url) => `request: ${url}`),
        ...[...new Set(served.filter((path) => path !== '/pet.html'))].map((path) => `served: ${path}`),
        ...ownFiles.filter((own) => !requests.some((url) => url.split('#')[0] === own)).map((own) => `never requested: ${own}`),
        ...(stored.cookies || stored.local || stored.session || stored.databases ? [`stored: ${JSON.stringify(stored)}`] : []),
        ...[...new Set(pageErrors)].map((text) => `page error: ${text}`),
    ]);

    // The page is one file to mail or copy to a phone: it must stay small.
    const MOST_PAGE_BYTES = 600 * 1024;
    report(`the page is one file of at most ${MOST_PAGE_BYTES} bytes`,
        statSync(PAGE).size <= MOST_PAGE_BYTES ? [] : [`the page is ${statSync(PAGE).size} bytes`]);

    const times = await timeToFirstPrompt(browser);
    console.log(`page: ${statSync(PAGE).size} bytes; first prompt after ${times.map((t) => t.toFixed(0)).join(', ')} ms` +
        ` (median ${times[2].toFixed(0)} ms); screenshot ${screenshotFile}`);
} finally {
    await browser.close();
    server.close();
    rmSync(TABLE_DIR, { recursive: true, force: true });
}
console.log(failures === 0 ? `browser test: all ${CASES.length + TABLE_CASES.length + 8} checks passed` : `browser test: ${failures} FAILED`);
process.exit(failures === 0 ? 0 : 1);
