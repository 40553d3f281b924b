// The web page beside the native window, in the same seconds: the saver in
// Chromium at 1920x1080 (devicePixelRatio 1) and the native executable's
// window on an Xvfb of that size, both with the intro "black at once" and
// the default Speed (10 frames a second), measured from 4 s after each
// started. The page runs twice: in headless Chromium, and in a Chromium
// window of its own full screen on a second Xvfb (no GPU either way: the
// software compositor, and SwiftShader for the GPU where Chromium uses one).
// Prints the processor time per frame: for the page every process of the
// browser (the browser's own, the renderer, the GPU process), with the X
// server where it has one; for the window the program and its X server.
// Then the browser's floor, bench/web/floor.html in the same browsers: what
// a canvas filling the page costs a frame with one pixel changed, in each
// way of showing it, in rounds taken in turn (the fastest and the slowest
// round), which bounds what any page can cost; then the time from
// navigation to the page's first frame, and the size of the .wasm and the
// .js, compressed.
// Goals: the page's time per frame at most the window's; the first frame
// within 300 ms; .wasm + .js at most 800 kB with brotli.
//   node --experimental-websocket bench/web/page.mjs [native executable] [page folder]
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync, mkdirSync } from 'node:fs';
import { tmpdir, cpus } from 'node:os';
import { join } from 'node:path';
import { brotliCompressSync, gzipSync, constants } from 'node:zlib';
import { Chromium, serve, sleep, waitFor } from '../../tests/web/BrowserDrivers.mjs';

const executable = process.argv[2] || 'build/zarn4olv';
const pageFolder = process.argv[3] || 'out/web';
const [width, height] = [1920, 1080];
const settings = '[Screen Saver.Velquin]\r\nintroType=-2\r\n';
const rounds = 3;

// Processor time of every thread of a process, in nanoseconds (0 once it is gone).
function cpuNs(pid) {
    try {
        return readdirSync(`/proc/${pid}/task`).reduce((total, task) => {
            try { return total + Number(readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]); }
            catch { return total; }
        }, 0);
    } catch { return 0; }
}
// A process and all that descend from it.
function tree(root) {
    const parents = new Map();
    for (const name of readdirSync('/proc')) {
        if (!/^\d+$/.test(name)) continue;
        try {
            const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
            parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
        } catch { /* gone */ }
    }
    const found = [root];
    for (let i = 0; i < found.length; ++i)
        for (const [pid, parent] of parents) if (parent === found[i]) found.push(pid);
    return found;
}
// Chromium's name for a process's part: renderer, gpu-process, utility; the browser's own has none.
function kind(pid) {
    try {
        const found = readFileSync(`/proc/${pid}/cmdline`, 'utf8').match(/--type=([a-z-]+)/);
        return found ? found[1] : 'browser';
    } catch { return 'gone'; }
}
// The processor time of a browser's processes by their part, and of other processes by the names given.
function times(browser, others = {}) {
    const shares = {};
    for (const pid of tree(browser.started.child.pid)) shares[kind(pid)] = (shares[kind(pid)] || 0) + cpuNs(pid);
    for (const [name, pid] of Object.entries(others)) shares[name] = cpuNs(pid);
    delete shares.zygote;  // it only starts the others
    delete shares.gone;
    return shares;
}
// Milliseconds a frame of each part between two readings, and their sum.
function perFrame(before, after, frames) {
    const parts = {};
    for (const name of Object.keys(after)) parts[name] = (after[name] - (before[name] || 0)) / 1e6 / frames;
    return { total: Object.values(parts).reduce((sum, value) => sum + value, 0), parts };
}
const ms = (value) => value.toFixed(2);
const described = (parts) => Object.entries(parts).map(([name, value]) => `${name} ${ms(value)}`).join(', ');

function startXvfb() {
    const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp'],
                         { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    return new Promise((resolve) => server.stdio[3].once('data', (data) => {
        server.display = `:${String(data).trim()}`;
        resolve(server);
    }));
}

// The saver in a page of this browser, from a navigation with #s after the settings are in its IndexedDB.
async function startPage(browser, origin) {
    await browser.navigate(`${origin}/?delay=600`);
    await waitFor('the desktop', async () => (await browser.evaluate('zarnPage.state')) === 'desktop');
    await browser.evaluate(`new Promise((resolve) => {
        const opened = indexedDB.open('/settings', 21);
        opened.onupgradeneeded = () => opened.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
        opened.onsuccess = () => {
            const transaction = opened.result.transaction('FILE_DATA', 'readwrite');
            transaction.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 16877 }, '/settings');
            transaction.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 33188,
                contents: new TextEncoder().encode(${JSON.stringify(settings)}) }, '/settings/control.ini');
            transaction.oncomplete = () => { opened.result.close(); resolve(true); };
        };
    })`);
    await browser.navigate(`${origin}/?delay=600&again#s`);
    await waitFor('the saver', async () => (await browser.evaluate('zarnPage.firstFrameAt')) !== null);
    return { firstFrame: await browser.evaluate('zarnPage.firstFrameAt'), startedAt: Date.now() };
}

// The page and the native window over the same 6 s, 4 s after the later of them started.
async function pageBesideWindow(browser, page, native, pageServer = null) {
    await sleep(Math.max(0, 4000 - (Date.now() - Math.max(native.startedAt, page.startedAt))));
    const read = async () => ({
        page: times(browser, pageServer ? { 'X server': pageServer.pid } : {}),
        window: { program: cpuNs(native.saver.pid), 'X server': cpuNs(native.server.pid) },
        frames: await browser.evaluate('zarnPage.frames'), rectangles: await browser.evaluate('zarnPage.rectangles'),
        at: process.hrtime.bigint() });
    const before = await read();
    await sleep(6000);
    const after = await read();
    if (native.saver.exitCode !== null) throw new Error('the native saver ended early');
    const frames = after.frames - before.frames;
    const seconds = Number(after.at - before.at) / 1e9;
    return { page: perFrame(before.page, after.page, frames), frames,
             rectangles: (after.rectangles - before.rectangles) / frames,
             window: perFrame(before.window, after.window, seconds * 10) };  // its timer's ticks at Speed 100
}

// The floor's ways, each measured for 4 s a round in turn; the fastest and the slowest round of each.
const floorWays = [
    ['still', 'nothing changes (the timer alone)'],
    ['2d-memory', '2D in memory, desynchronized (the page\'s)'],
    ['2d-opaque', '2D in memory, desynchronized, opaque'],
    ['2d-synced', '2D in memory, not desynchronized'],
    ['2d-gpu', '2D in the (software) GPU, the default'],
    ['2d-offscreen', '2D in memory through an OffscreenCanvas'],
    ['2d-memory&pace=frame', '2D in memory, changed in requestAnimationFrame'],
    ['webgl', 'WebGL texture, texSubImage2D, one quad'],
    ['2d-memory&scale=2', '2D in memory at half the size, scaled x2'],
    ['2d-memory&scale=1080', 'a canvas of 1x1 scaled to fill the page'],
    ['2d-memory&scale=1080&shown=small', 'a canvas of 1x1, one pixel of the page'],
];
async function floors(browser, origin, others = {}) {
    const found = new Map(floorWays.map(([way]) => [way, []]));
    for (let round = 0; round < rounds; ++round) {
        for (const [way] of floorWays) {
            await browser.navigate(`${origin}/floor.html?way=${way}`);
            await sleep(2000);
            if (await browser.evaluate('zarnPage.unavailable')) continue;
            const before = { cpu: times(browser, others), frames: await browser.evaluate('zarnPage.frames') };
            await sleep(4000);
            const frames = (await browser.evaluate('zarnPage.frames')) - before.frames;
            found.get(way).push(frames > 0 ? perFrame(before.cpu, times(browser, others), frames) : null);
        }
    }
    return found;
}
function range(measured) {
    const totals = measured.filter((one) => one).map((one) => one.total).sort((a, b) => a - b);
    if (measured.length === 0) return { text: 'unavailable', low: Infinity };
    if (totals.length < measured.length) return { text: 'no frames', low: Infinity };
    return { text: `${ms(totals[0])} to ${ms(totals[totals.length - 1])}`, low: totals[0] };
}

const work = mkdtempSync(join(tmpdir(), 'zarn-bench-'));
const children = [];
const http = await serve(pageFolder);
const floorServer = await serve(new URL('.', import.meta.url).pathname);
try {
    // The native window on its own Xvfb.
    const server = await startXvfb();
    children.push(server);
    mkdirSync(join(work, 'settings'));
    writeFileSync(join(work, 'settings', 'control.ini'), settings);
    const saver = spawn(executable, ['--clock=3900000000', '/s'], { stdio: 'ignore', env: {
        ...process.env, DISPLAY: server.display, VELQUIN_SETTINGS_DIR: join(work, 'settings'), XDG_RUNTIME_DIR: work } });
    children.push(saver);
    const native = { saver, server, startedAt: Date.now() };

    const headless = await Chromium.start();
    let inHeadless, unshown, headlessFloors, firstFrame;
    try {
        await headless.viewport(width, height, 1);
        const page = await startPage(headless, http.origin);
        firstFrame = page.firstFrame;
        inHeadless = await pageBesideWindow(headless, page, native);
        // The same page with the browser's putImageData made to do nothing: the program's own share.
        const { identifier } = await headless.send('Page.addScriptToEvaluateOnNewDocument', {
            source: 'CanvasRenderingContext2D.prototype.putImageData = function () {};' });
        unshown = await pageBesideWindow(headless, await startPage(headless, http.origin), native);
        await headless.send('Page.removeScriptToEvaluateOnNewDocument', { identifier });
        headlessFloors = await floors(headless, floorServer.origin);
    } finally {
        await headless.stop();
    }

    // The page in a window of its own on a second Xvfb, whose X server is counted with it.
    const pageServer = await startXvfb();
    children.push(pageServer);
    const windowed = await Chromium.start({ display: pageServer.display });
    let onXvfb, xvfbFloors, windowSize;
    try {
        const page = await startPage(windowed, http.origin);
        windowSize = await windowed.evaluate('[innerWidth, innerHeight, devicePixelRatio]');
        onXvfb = await pageBesideWindow(windowed, page, native, pageServer);
        xvfbFloors = await floors(windowed, floorServer.origin, { 'X server': pageServer.pid });
    } finally {
        await windowed.stop();
    }

    const bytes = (name) => readFileSync(join(pageFolder, name));
    const code = Buffer.concat([bytes('zarn4olv.wasm'), bytes('zarn4olv.js')]);
    const brotli = brotliCompressSync(bytes('zarn4olv.wasm'), { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length +
                   brotliCompressSync(bytes('zarn4olv.js'), { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    const gzip = gzipSync(bytes('zarn4olv.wasm'), { level: 9 }).length + gzipSync(bytes('zarn4olv.js'), { level: 9 }).length;

    const version = execFileSync('chromium', ['--version'], { encoding: 'utf8' }).trim();
    console.log(`machine: ${cpus()[0].model}, ${cpus().length} cores; ${version}; no GPU`);
    console.log(`${width}x${height}, the saver at 10 frames a second, processor time a frame over 6 s:`);
    for (const [name, run] of [['headless Chromium', inHeadless],
                               [`Chromium on Xvfb (window ${windowSize.join('x').replace(/x([\d.]+)$/, ', ratio $1')})`, onXvfb]]) {
        console.log(`  page in ${name}: ${ms(run.page.total)} ms (${described(run.page.parts)}), ` +
                    `${run.frames} frames, ${run.rectangles.toFixed(0)} rectangles a frame`);
        console.log(`    beside the window on Xvfb: ${ms(run.window.total)} ms (${described(run.window.parts)})   ` +
                    `page / window = ${(run.page.total / run.window.total).toFixed(1)}   goal <= 1: ` +
                    `${run.page.total <= run.window.total ? 'met' : 'MISSED'}`);
    }
    console.log(`  the page in headless Chromium with nothing put on its canvas: ${ms(unshown.page.total)} ms ` +
                `(${described(unshown.page.parts)}): the program and the browser's timers, with no picture shown`);
    console.log(`the browser's floor: bench/web/floor.html, a canvas filling the page with one pixel changed a frame, ` +
                `ms a frame, the fastest to the slowest of ${rounds} rounds:`);
    console.log(`  ${'way'.padEnd(50)} ${'headless'.padEnd(16)} on Xvfb (X server counted)`);
    for (const [way, what] of floorWays)
        console.log(`  ${what.padEnd(50)} ${range(headlessFloors.get(way)).text.padEnd(16)} ${range(xvfbFloors.get(way)).text}`);
    const changing = floorWays.filter(([way]) => way !== 'still');
    const cheapest = (found) => changing.map(([way, what]) => ({ what, low: range(found.get(way)).low }))
                                        .sort((a, b) => a.low - b.low)[0];
    const windowTime = Math.max(inHeadless.window.total, onXvfb.window.total);
    for (const [name, found] of [['headless', headlessFloors], ['on Xvfb', xvfbFloors]]) {
        const best = cheapest(found);
        console.log(`  ${name}: no changing canvas costs less than ${ms(best.low)} ms a frame (${best.what}), ` +
                    `${(best.low / windowTime).toFixed(1)} times the window's ${ms(windowTime)} ms with its X server: ` +
                    `the goal is ${best.low <= windowTime ? 'within reach' : 'out of reach for any page'} here`);
    }
    console.log(`first frame ${firstFrame.toFixed(0)} ms after navigation (headless)   goal <= 300 ms: ` +
                `${firstFrame <= 300 ? 'met' : 'MISSED'}`);
    console.log(`.wasm + .js: ${code.length} bytes, ${brotli} with brotli (-q 11), ${gzip} with gzip -9   ` +
                `goal <= 800000 with brotli: ${brotli <= 800000 ? 'met' : 'MISSED'}`);
} finally {
    for (const child of children.reverse()) child.kill();
    http.close();
    floorServer.close();
    await sleep(200);
    rmSync(work, { recursive: true, force: true });
}
