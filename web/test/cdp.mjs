// A small driver for headless Chromium over the DevTools protocol, through the pipe of
// --remote-debugging-pipe (file descriptors 3 and 4, one JSON message each, ended by NUL):
// no package and no port.
//
//   const browser = await Browser.launch('/usr/bin/chromium');
//   const page = await browser.newPage();           // a tab, its session attached
//   await page.send('Page.navigate', { url });
//   page.on('Network.requestWillBeSent', (event) => ...);
//   await browser.close();
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

class Session {
    constructor(browser, sessionId) {
        this.browser = browser;
        this.sessionId = sessionId;
        this.listeners = new Map();
    }
    send(method, params = {}) {
        return this.browser.send(method, params, this.sessionId);
    }
    on(method, listener) {
        if (!this.listeners.has(method))
            this.listeners.set(method, []);
        this.listeners.get(method).push(listener);
    }
    emit(method, params) {
        for (const listener of this.listeners.get(method) ?? [])
            listener(params);
    }
    // The value of a page expression (awaited when it is a promise); a thrown error is thrown here.
    async evaluate(expression) {
        const result = await this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
        if (result.exceptionDetails)
            throw new Error(`in the page: ${result.exceptionDetails.exception?.description ?? result.exceptionDetails.text}`);
        return result.result.value;
    }
}

export class Browser {
    static async launch(executable, extraArguments = []) {
        const profile = mkdtempSync(join(tmpdir(), 'pet-chromium-'));
        const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
            '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
            '--remote-debugging-pipe', ...extraArguments, 'about:blank'];
        if (process.getuid?.() === 0)
            args.unshift('--no-sandbox'); // Chromium's sandbox refuses to run as root
        const child = spawn(executable, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
        const browser = new Browser(child, profile);
        await browser.send('Target.setDiscoverTargets', { discover: false });
        return browser;
    }

    constructor(child, profile) {
        this.child = child;
        this.profile = profile;
        this.nextId = 1;
        this.pending = new Map();
        this.sessions = new Map();
        this.stderr = '';
        this.exited = new Promise((resolve) => child.on('exit', resolve));
        child.stderr.on('data', (data) => { this.stderr += data; });
        let buffered = '';
        child.stdio[4].on('data', (data) => {
            buffered += data.toString('utf8');
            let end;
            while ((end = buffered.indexOf('\0')) >= 0) {
                this.receive(JSON.parse(buffered.slice(0, end)));
                buffered = buffered.slice(end + 1);
            }
        });
        child.on('exit', () => {
            for (const { reject } of this.pending.values())
                reject(new Error(`Chromium ended: ${this.stderr.slice(-2000)}`));
            this.pending.clear();
        });
    }

    receive(message) {
        if (message.id !== undefined) {
            const waiting = this.pending.get(message.id);
            this.pending.delete(message.id);
            if (message.error)
                waiting?.reject(new Error(`${waiting.method}: ${message.error.message}`));
            else
                waiting?.resolve(message.result);
            return;
        }
        this.sessions.get(message.sessionId)?.emit(message.method, message.params);
    }

    send(method, params = {}, sessionId = undefined) {
        const id = this.nextId++;
        const message = { id, method, params };
        if (sessionId)
            message.sessionId = sessionId;
        return new Promise((resolve, reject) => {
            this.pending.set(id, { resolve, reject, method });
            this.child.stdio[3].write(JSON.stringify(message) + '\0');
        });
    }

    async newPage() {
        const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
        const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
        const session = new Session(this, sessionId);
        this.sessions.set(sessionId, session);
        return session;
    }

    async close() {
        try {
            await Promise.race([this.send('Browser.close'), new Promise((resolve) => setTimeout(resolve, 3000))]);
        } catch {
            // it may end before it answers
        }
        if (this.child.exitCode === null && this.child.signalCode === null)
            this.child.kill('SIGKILL');
        await this.exited;
        // Its helper processes may still be writing their last files into the profile.
        try {
            rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
        } catch (error) {
            console.warn(`could not remove the browser profile ${this.profile}: ${error.message}`);
        }
    }
}
