// What the browser tests drive: the page served from out/web on localhost,
// Debian's Chromium headless through its DevTools protocol, and Firefox ESR
// through WebDriver BiDi (geckodriver-free: Firefox speaks BiDi itself on
// its remote-debugging port). Both over node's own WebSocket.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

// Serves a folder on a free port of 127.0.0.1; resolves to the server, whose `origin` is its address.
export function serve(folder) {
    const server = createServer((request, response) => {
        const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
        try {
            const body = readFileSync(join(folder, path === '/' ? 'index.html' : path));
            response.writeHead(200, { 'Content-Type': types[extname(path || '.html')] || 'text/html',
                                      'Cache-Control': 'no-store' });
            response.end(body);
        } catch {
            response.writeHead(404).end();
        }
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
        server.origin = `http://127.0.0.1:${server.address().port}`;
        resolve(server);
    }));
}

// A JSON-over-WebSocket session: commands with ids, their answers, and events.
class Session {
    constructor(socket, commandField) {
        this.socket = socket;
        this.commandField = commandField;
        this.nextId = 1;
        this.waiting = new Map();
        this.listeners = [];
        socket.addEventListener('message', (message) => {
            const data = JSON.parse(message.data);
            if (data.id && this.waiting.has(data.id)) {
                const { resolve, reject, method } = this.waiting.get(data.id);
                this.waiting.delete(data.id);
                if (data.error) reject(new Error(`${method}: ${JSON.stringify(data.error)} ${data.message || ''}`));
                else resolve(data.result);
            } else {
                for (const listener of this.listeners) listener(data);
            }
        });
    }
    static open(url, commandField) {
        const socket = new WebSocket(url);
        return new Promise((resolve, reject) => {
            socket.addEventListener('open', () => resolve(new Session(socket, commandField)));
            socket.addEventListener('error', () => reject(new Error(`no WebSocket at ${url}`)));
        });
    }
    send(method, params = {}) {
        const id = this.nextId++;
        return new Promise((resolve, reject) => {
            this.waiting.set(id, { resolve, reject, method });
            this.socket.send(JSON.stringify({ id, [this.commandField]: method, params }));
        });
    }
    close() { this.socket.close(); }
}

function startBrowser(command, args, announcement, env = process.env) {
    const profile = mkdtempSync(join(tmpdir(), 'zarn-browser-'));
    const child = spawn(command, [...args(profile)], { stdio: ['ignore', 'pipe', 'pipe'], env });
    return new Promise((resolve, reject) => {
        let seen = '';
        const timer = setTimeout(() => reject(new Error(`${command} did not start: ${seen}`)), 30000);
        const look = (chunk) => {
            seen += chunk;
            const found = seen.match(announcement);
            if (!found) return;
            clearTimeout(timer);
            resolve({ child, profile, address: found[1] });
        };
        child.stdout.on('data', look);
        child.stderr.on('data', look);
        child.on('exit', (code) => reject(new Error(`${command} ended (${code}): ${seen}`)));
    });
}

function stopBrowser(started) {
    started.child.kill('SIGTERM');
    return new Promise((resolve, reject) => {
        // The browser's helpers may still write into its profile for a moment after it has ended.
        const remove = (tries) => {
            try {
                rmSync(started.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
                resolve();
            } catch (error) {
                if (tries > 0) setTimeout(() => remove(tries - 1), 500);
                else reject(error);
            }
        };
        started.child.on('exit', () => remove(10));
        setTimeout(() => started.child.kill('SIGKILL'), 5000);
    });
}

// Debian's Chromium, headless; the page's size is the emulated viewport's,
// since the new headless mode's window size is not the page's. Given an X
// display, a window of its own instead, full screen on it (kiosk).
export class Chromium {
    static async start({ display = null } = {}) {
        const started = await startBrowser('chromium', (profile) => [
            ...(display ? ['--kiosk', '--window-position=0,0', '--window-size=1920,1080'] : ['--headless=new']), '--no-sandbox',
            '--remote-debugging-port=0', `--user-data-dir=${profile}`,
            '--no-first-run', '--no-default-browser-check', '--disable-background-timer-throttling',
            '--disable-renderer-backgrounding', 'about:blank'], /DevTools listening on (ws:\/\/\S+)/,
            display ? { ...process.env, DISPLAY: display } : process.env);
        const port = new URL(started.address).port;
        const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
        const page = targets.find((target) => target.type === 'page');
        const browser = new Chromium();
        browser.started = started;
        browser.session = await Session.open(page.webSocketDebuggerUrl, 'method');
        await browser.session.send('Page.enable');
        await browser.session.send('Runtime.enable');
        return browser;
    }
    send(method, params) { return this.session.send(method, params); }
    async viewport(width, height, deviceScaleFactor = 1) {
        await this.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor, mobile: false });
    }
    // Resolves once the page has loaded; a change of the fragment alone loads nothing.
    async navigate(url) { await this.load('Page.navigate', { url }); }
    async reload() { await this.load('Page.reload', {}); }
    async load(method, params) {
        let listener;
        const loaded = new Promise((resolve) => {
            listener = (event) => { if (event.method === 'Page.loadEventFired') resolve(); };
            this.session.listeners.push(listener);
        });
        try {
            const answer = await this.send(method, params);
            if (method !== 'Page.navigate' || answer.loaderId) await loaded;
        } finally {
            this.session.listeners.splice(this.session.listeners.indexOf(listener), 1);
        }
    }
    async evaluate(expression) {
        const answer = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
        if (answer.exceptionDetails) throw new Error(`${expression}: ${JSON.stringify(answer.exceptionDetails)}`);
        return answer.result.value;
    }
    // A key as a person presses it: code names the key, key what it types (its text, when one character).
    async press(code, key, virtualKey) {
        const common = { code, key, windowsVirtualKeyCode: virtualKey, nativeVirtualKeyCode: virtualKey };
        await this.send('Input.dispatchKeyEvent', { type: key.length === 1 ? 'keyDown' : 'rawKeyDown', ...common,
                                                     ...(key.length === 1 ? { text: key } : {}) });
        await this.send('Input.dispatchKeyEvent', { type: 'keyUp', ...common });
    }
    async type(text) {
        for (const character of text) {
            const upper = character.toUpperCase();
            const code = /[A-Z]/.test(upper) ? `Key${upper}` : /[0-9]/.test(character) ? `Digit${character}` : '';
            await this.press(code, character, upper.charCodeAt(0));
        }
    }
    async click(x, y) {
        for (const type of ['mousePressed', 'mouseReleased'])
            await this.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', clickCount: 1 });
    }
    async movePointer(x, y) { await this.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y }); }
    async stop() {
        this.session.close();
        await stopBrowser(this.started);
    }
}

// Firefox ESR headless, through WebDriver BiDi on its remote-debugging port.
export class Firefox {
    static async start(width, height) {
        const started = await startBrowser('firefox-esr', (profile) => [
            '--headless', '--remote-debugging-port=0', '--profile', profile, '--no-remote',
            `--width=${width}`, `--height=${height}`], /WebDriver BiDi listening on (ws:\/\/\S+)/);
        const browser = new Firefox();
        browser.started = started;
        browser.session = await Session.open(`${started.address}/session`, 'method');
        await browser.session.send('session.new', { capabilities: {} });
        const tree = await browser.session.send('browsingContext.getTree', {});
        browser.context = tree.contexts[0].context;
        await browser.session.send('browsingContext.setViewport', { context: browser.context,
                                                                    viewport: { width, height } });
        return browser;
    }
    async navigate(url) {
        await this.session.send('browsingContext.navigate', { context: this.context, url, wait: 'complete' });
    }
    async evaluate(expression) {
        const answer = await this.session.send('script.evaluate', {
            expression, target: { context: this.context }, awaitPromise: true, serializationOptions: {} });
        if (answer.type === 'exception') throw new Error(`${expression}: ${JSON.stringify(answer.exceptionDetails)}`);
        return fromRemote(answer.result);
    }
    async press(key) {
        await this.session.send('input.performActions', { context: this.context, actions: [{
            type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value: key }, { type: 'keyUp', value: key }] }] });
    }
    async stop() {
        try { await this.session.send('session.end', {}); } catch { /* the browser goes anyway */ }
        this.session.close();
        await stopBrowser(this.started);
    }
}

// A BiDi remote value as plain JSON.
function fromRemote(value) {
    switch (value.type) {
    case 'array': return value.value.map(fromRemote);
    case 'object': return Object.fromEntries(value.value.map(([key, item]) => [key, fromRemote(item)]));
    case 'undefined': case 'null': return null;
    default: return value.value;
    }
}

export const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

// Polls `probe` until it gives a true value; fails with `what` after `limit` ms.
export async function waitFor(what, probe, limit = 15000) {
    const start = Date.now();
    for (;;) {
        const value = await probe();
        if (value) return value;
        if (Date.now() - start > limit) throw new Error(`waited ${limit} ms for ${what}`);
        await sleep(50);
    }
}
