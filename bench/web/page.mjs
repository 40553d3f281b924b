// The web page beside the native window, in the same seconds: the saver in
// headless Chromium at 1920x1080 (the page's viewport, devicePixelRatio 1)
// and the native executable's window on an Xvfb of that size, both with the
// intro "black at once" and the default Speed (10 frames a second), measured
// from 4 s to 10 s after each started. Prints for each the processor time
// as a share of one core (for the page every process of the browser: the
// browser's own, the renderer, the GPU process; for the window the program
// and its X server) and per frame drawn; the time from navigation to the
// page's first frame; the size of the .wasm and the .js, compressed.
// Goals: the page's time per frame at most the window's; the first frame
// within 300 ms; .wasm + .js at most 800 kB with brotli.
//   node --experimental-websocket bench/web/page.mjs [native executable] [page folder]
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync, mkdirSync, existsSync } from 'node:fs';
import { tmpdir, cpus } from 'node:os';
import { join } from 'node:path';
import { brotliCompressSync, gzipSync, constants } from 'node:zlib';
import { Chromium, serve, sleep, waitFor } from '../../tests/web/BrowserDrivers.mjs';

const executable = process.argv[2] || 'build/zarn4olv';
const pageFolder = process.argv[3] || 'out/web';
const [width, height] = [1920, 1080];
const settings = '[Screen Saver.Velquin]\r\nintroType=-2\r\n';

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
const total = (pids) => pids.reduce((sum, pid) => sum + cpuNs(pid), 0);
// Chromium's name for a process's part: renderer, gpu-process, utility; the browser's own has none.
function kind(pid) {
    try {
        const found = readFileSync(`/proc/${pid}/cmdline`, 'utf8').match(/--type=([a-z-]+)/);
        return found ? found[1] : 'browser';
    } catch { return 'gone'; }
}
const byKind = (pids) => {
    const shares = {};
    for (const pid of pids) shares[kind(pid)] = (shares[kind(pid)] || 0) + cpuNs(pid);
    return shares;
};

const work = mkdtempSync(join(tmpdir(), 'zarn-bench-'));
const children = [];
try {
    // The native window on its own Xvfb.
    const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp'],
                         { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    children.push(server);
    const display = await new Promise((resolve) => server.stdio[3].once('data', (data) => resolve(`:${String(data).trim()}`)));
    mkdirSync(join(work, 'settings'));
    writeFileSync(join(work, 'settings', 'control.ini'), settings);
    const saver = spawn(executable, ['--clock=3900000000', '/s'], { stdio: 'ignore', env: {
        ...process.env, DISPLAY: display, VELQUIN_SETTINGS_DIR: join(work, 'settings'), XDG_RUNTIME_DIR: work } });
    children.push(saver);
    const nativeStart = Date.now();

    // The page, with the same settings in its IndexedDB.
    const http = await serve(pageFolder);
    const browser = await Chromium.start();
    try {
        await browser.viewport(width, height, 1);
        await browser.navigate(`${http.origin}/?delay=600`);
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
        // A new navigation with #s: the first frame is timed from it.
        await browser.navigate(`${http.origin}/?delay=600&again#s`);
        await waitFor('the saver', async () => (await browser.evaluate('zarnPage.firstFrameAt')) !== null);
        const firstFrame = await browser.evaluate('zarnPage.firstFrameAt');
        const pageStart = Date.now();

        await sleep(Math.max(0, 4000 - (Date.now() - Math.max(nativeStart, pageStart))));
        const browserPids = tree(browser.started.child.pid);
        const kindsBefore = byKind(browserPids);
        const before = { page: total(browserPids), frames: await browser.evaluate('zarnPage.frames'),
                         rectangles: await browser.evaluate('zarnPage.rectangles'),
                         saver: cpuNs(saver.pid), server: cpuNs(server.pid), at: process.hrtime.bigint() };
        await sleep(6000);
        const kindsAfter = byKind(browserPids);
        const after = { page: total(browserPids), frames: await browser.evaluate('zarnPage.frames'),
                        rectangles: await browser.evaluate('zarnPage.rectangles'),
                        saver: cpuNs(saver.pid), server: cpuNs(server.pid), at: process.hrtime.bigint() };
        if (saver.exitCode !== null) throw new Error('the native saver ended early');
        const seconds = Number(after.at - before.at) / 1e9;
        const share = (key) => (after[key] - before[key]) / 1e9 / seconds * 100;
        const pageFrames = after.frames - before.frames;
        const nativeFrames = seconds * 10;  // its timer's ticks at Speed 100
        const pagePerFrame = (after.page - before.page) / 1e6 / pageFrames;
        const nativePerFrame = (after.saver - before.saver + after.server - before.server) / 1e6 / nativeFrames;

        // The floor, in the same browser afterwards: a canvas changed by one pixel a frame.
        const floorServer = await serve(new URL('.', import.meta.url).pathname);
        await browser.navigate(`${floorServer.origin}/floor.html`);
        await sleep(2000);
        const floorPids = tree(browser.started.child.pid);
        const floorBefore = { cpu: total(floorPids), frames: await browser.evaluate('zarnPage.frames') };
        await sleep(6000);
        const floorPerFrame = (total(floorPids) - floorBefore.cpu) / 1e6 /
                              ((await browser.evaluate('zarnPage.frames')) - floorBefore.frames);
        floorServer.close();

        const bytes = (name) => readFileSync(join(pageFolder, name));
        const code = Buffer.concat([bytes('zarn4olv.wasm'), bytes('zarn4olv.js')]);
        const brotli = brotliCompressSync(bytes('zarn4olv.wasm'), { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length +
                       brotliCompressSync(bytes('zarn4olv.js'), { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
        const gzip = gzipSync(bytes('zarn4olv.wasm'), { level: 9 }).length + gzipSync(bytes('zarn4olv.js'), { level: 9 }).length;

        const version = execFileSync('chromium', ['--version'], { encoding: 'utf8' }).trim();
        console.log(`machine: ${cpus()[0].model}, ${cpus().length} cores; ${version}`);
        console.log(`${width}x${height}, the saver at 10 frames a second, processor time over ${seconds.toFixed(1)} s:`);
        console.log(`  page in Chromium   ${share('page').toFixed(2)} % of a core (${browserPids.length} processes), ` +
                    `${pageFrames} frames, ${pagePerFrame.toFixed(2)} ms a frame, ` +
                    `${((after.rectangles - before.rectangles) / pageFrames).toFixed(0)} rectangles a frame`);
        console.log('    of which ' + Object.keys(kindsAfter).map((name) =>
            `${name} ${((kindsAfter[name] - (kindsBefore[name] || 0)) / 1e6 / pageFrames).toFixed(2)} ms`).join(', '));
        console.log(`  floor in Chromium  ${floorPerFrame.toFixed(2)} ms a frame (bench/web/floor.html: ` +
                    'a canvas of that size, one pixel put a frame)');
        console.log(`  window on Xvfb     ${share('saver').toFixed(2)} % + X server ${share('server').toFixed(2)} %, ` +
                    `${nativeFrames.toFixed(0)} frames, ${nativePerFrame.toFixed(2)} ms a frame`);
        console.log(`  page / window per frame = ${(pagePerFrame / nativePerFrame).toFixed(2)}   goal <= 1: ` +
                    `${pagePerFrame <= nativePerFrame ? 'met' : 'MISSED'}`);
        console.log(`  first frame ${firstFrame.toFixed(0)} ms after navigation   goal <= 300 ms: ` +
                    `${firstFrame <= 300 ? 'met' : 'MISSED'}`);
        console.log(`  .wasm + .js: ${code.length} bytes, ${brotli} with brotli (-q 11), ${gzip} with gzip -9   ` +
                    `goal <= 800000 with brotli: ${brotli <= 800000 ? 'met' : 'MISSED'}`);
    } finally {
        await browser.stop();
        http.close();
    }
} finally {
    for (const child of children.reverse()) child.kill();
    await sleep(200);
    rmSync(work, { recursive: true, force: true });
}
