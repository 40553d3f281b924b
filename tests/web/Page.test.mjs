// The page in real browsers: Debian's Chromium headless through its DevTools
// protocol, one session for the table of cases, and Firefox ESR through
// WebDriver BiDi for the saver's round. The settings file the page keeps in
// IndexedDB is compared with the native executable's for the same keys.
//   ZARN_WEB_PAGE: out/web; ZARN_NATIVE: the native executable.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Chromium, Firefox, serve, sleep, waitFor } from './BrowserDrivers.mjs';

const pageFolder = process.env.ZARN_WEB_PAGE || 'out/web';
const native = process.env.ZARN_NATIVE;

// What the canvas shows: its size, a hash of its pixels and how many colours it has.
const canvasNow = `(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let hash = 0;
    const colours = new Set();
    for (let i = 0; i < data.length; i += 4) {
        const pixel = data[i] << 16 | data[i + 1] << 8 | data[i + 2];
        hash = (Math.imul(hash, 31) + pixel) | 0;
        if (colours.size < 64) colours.add(pixel);
    }
    return { width: canvas.width, height: canvas.height, cssWidth: canvas.getBoundingClientRect().width,
             hash, colours: colours.size, cursor: canvas.style.cursor };
})()`;

// The page as the browser shows it (a screenshot, decoded by the page) against
// the canvas's box in device pixels: the pixels outside it that are not
// black, the factor x factor blocks inside it that are not of one colour,
// and how many colours it shows (at most 64 counted).
async function shownPage(browser, factor) {
    const { data } = await browser.send('Page.captureScreenshot', { format: 'png' });
    return browser.evaluate(`(async () => {
        const picture = await createImageBitmap(await (await fetch('data:image/png;base64,${data}')).blob());
        const context = new OffscreenCanvas(picture.width, picture.height).getContext('2d');
        context.drawImage(picture, 0, 0);
        const pixels = new Uint32Array(context.getImageData(0, 0, picture.width, picture.height).data.buffer);
        const box = document.getElementById('screen').getBoundingClientRect();
        const [left, top, right, bottom] = [box.left, box.top, box.right, box.bottom].map(
            (edge) => Math.round(edge * devicePixelRatio));
        const at = (x, y) => pixels[y * picture.width + x] & 0xFFFFFF;
        let outside = 0, uneven = 0;
        const colours = new Set();
        for (let y = 0; y < picture.height; ++y)
            for (let x = 0; x < picture.width; ++x)
                if (x < left || x >= right || y < top || y >= bottom) outside += at(x, y) !== 0;
        for (let y = top; y + ${factor} <= bottom; y += ${factor})
            for (let x = left; x + ${factor} <= right; x += ${factor}) {
                if (colours.size < 64) colours.add(at(x, y));
                let even = true;
                for (let dy = 0; dy < ${factor}; ++dy)
                    for (let dx = 0; dx < ${factor}; ++dx) even = even && at(x + dx, y + dy) === at(x, y);
                uneven += !even;
            }
        return { size: [picture.width, picture.height], box: [left, top, right, bottom], outside, uneven,
                 colours: colours.size };
    })()`);
}

// control.ini as IDBFS keeps it, in the database named after the settings folder.
const storedSettings = `new Promise((resolve, reject) => {
    const opened = indexedDB.open('/settings');
    opened.onerror = () => reject(opened.error);
    opened.onsuccess = () => {
        const store = opened.result.transaction('FILE_DATA').objectStore('FILE_DATA');
        const read = store.get('/settings/control.ini');
        read.onsuccess = () => { opened.result.close();
                                 resolve(read.result ? String.fromCharCode(...read.result.contents) : null); };
        read.onerror = () => reject(read.error);
    };
})`;

// Puts a control.ini into the page's IndexedDB as IDBFS would have written it.
function storeSettings(text) {
    const bytes = JSON.stringify(Array.from(Buffer.from(text, 'latin1')));
    return `new Promise((resolve, reject) => {
        const opened = indexedDB.open('/settings', 21);
        opened.onupgradeneeded = () => {
            const store = opened.result.createObjectStore('FILE_DATA');
            store.createIndex('timestamp', 'timestamp', { unique: false });
        };
        opened.onerror = () => reject(opened.error);
        opened.onsuccess = () => {
            const transaction = opened.result.transaction('FILE_DATA', 'readwrite');
            const store = transaction.objectStore('FILE_DATA');
            store.put({ timestamp: new Date(), mode: 16877 }, '/settings');
            store.put({ timestamp: new Date(), mode: 33188, contents: new Uint8Array(${bytes}) },
                      '/settings/control.ini');
            transaction.oncomplete = () => { opened.result.close(); resolve(true); };
            transaction.onerror = () => reject(transaction.error);
        };
    })`;
}

// control.ini after the native executable's configuration dialog with these keys, from the file given.
function nativeSettings(script, before) {
    const folder = mkdtempSync(join(tmpdir(), 'zarn-page-native-'));
    try {
        if (before !== null) writeFileSync(join(folder, 'control.ini'), before, 'latin1');
        writeFileSync(join(folder, 'input.txt'), script);
        spawnSync(native, ['--headless', `--settings-dir=${folder}`, `--input=${join(folder, 'input.txt')}`,
                           '--run-for=5000', '/c'], { env: { ...process.env, XDG_RUNTIME_DIR: folder } });
        return readFileSync(join(folder, 'control.ini'), 'latin1');
    } finally {
        rmSync(folder, { recursive: true, force: true });
    }
}

// Heard after the screen's own listener: whether it kept each key from the browser.
const keptKeys = `window.kept = {}; window.addEventListener('keydown',
    (event) => { window.kept[event.code] = event.defaultPrevented; }), true`;

// A protected saver whose password is "Geheim".
const protectedSettings = '[Screen Saver.Velquin Zar4 Olv]\r\nPWProtected=1\r\n\r\n' +
                          '[ScreenSaver]\r\nPassword=Ckc+n\'\r\n';

const state = (browser) => browser.evaluate('zarnPage.state');
const lastStatus = (browser) => browser.evaluate('zarnPage.lastStatus');

let server;
before(async () => { server = await serve(pageFolder); });
after(() => server.close());

test('Chromium', async (t) => {
    const browser = await Chromium.start();
    const dialogShown = async () => (await state(browser)) === 'configure' &&
                                    (await browser.evaluate('zarnPage.framesOfRun')) > 0;
    try {
        const cases = [
            { what: 'the page shows the desktop, the canvas filling the page', width: 800, height: 600, ratio: 1,
              screen: [800, 600] },
            { what: 'on a dense page the program\'s screen is half the device pixels each way, shown two by two',
              width: 700, height: 500, ratio: 2, screen: [700, 500] },
            { what: 'at a ratio of 1.25 the factor is 1: the screen has every device pixel', width: 640, height: 400,
              ratio: 1.25, screen: [800, 500] },
        ];
        for (const c of cases) {
            await t.test(c.what, async () => {
                await browser.viewport(c.width, c.height, c.ratio);
                await browser.navigate(`${server.origin}/?delay=600`);
                await waitFor('the desktop', async () => (await state(browser)) === 'desktop');
                const shown = await browser.evaluate(canvasNow);
                assert.deepEqual([shown.width, shown.height], c.screen);
                assert.ok(Math.abs(shown.cssWidth * c.ratio - c.screen[0] * Math.max(1, Math.round(c.ratio))) < 1);
                assert.ok(shown.colours > 8, `the desktop has ${shown.colours} colours`);
            });
        }
        await browser.viewport(800, 600, 1);

        // What ends the saver, each after the delay has started it.
        const endings = [
            { what: 'a key', end: () => browser.press('KeyA', 'a', 65) },
            { what: 'F1, kept from the browser', end: () => browser.press('F1', 'F1', 112), kept: 'F1' },
            { what: 'a button', end: () => browser.click(400, 300) },
            { what: 'the pointer moved', end: async () => {
                await browser.movePointer(400, 300);
                await browser.movePointer(420, 320);
            } },
            // As a signal would end it; the page itself is not going here.
            { what: 'the page hidden (pagehide)',
              end: () => browser.evaluate('window.dispatchEvent(new PageTransitionEvent("pagehide")), true') },
        ];
        for (const ending of endings) {
            await t.test(`after the delay the saver draws, the pointer hidden; ${ending.what} ends it and the ` +
                         'desktop returns', async () => {
                await browser.movePointer(400, 300);
                await browser.navigate(`${server.origin}/?delay=1`);
                await waitFor('the desktop', async () => (await state(browser)) === 'desktop');
                const desktop = await browser.evaluate(canvasNow);
                await sleep(500);
                assert.equal(await state(browser), 'desktop', 'the saver started before its delay');
                await waitFor('the saver', async () => (await state(browser)) === 'saver', 5000);
                const seen = [];
                for (let i = 0; i < 4; ++i) {
                    await sleep(400);
                    seen.push(await browser.evaluate(canvasNow));
                }
                assert.equal(new Set(seen.map((shown) => shown.hash)).size, seen.length, 'frames alike');
                assert.equal(seen[3].cursor, 'none');
                await browser.evaluate(keptKeys);
                await ending.end();
                await waitFor('the desktop again', async () => (await state(browser)) === 'desktop');
                assert.equal(await lastStatus(browser), 0);
                assert.equal((await browser.evaluate(canvasNow)).hash, desktop.hash);
                assert.equal(await browser.evaluate('zarnPage.runs'), 1);
                if (ending.kept) assert.equal(await browser.evaluate(`window.kept.${ending.kept}`), true);
            });
        }

        await t.test('the button and F11 make the page full screen', async () => {
            await browser.navigate(`${server.origin}/?delay=600`);
            await waitFor('the desktop', async () => (await state(browser)) === 'desktop');
            const button = await browser.evaluate(`(() => { const box = document.getElementById('full-screen')
                .getBoundingClientRect(); return [box.x + box.width / 2, box.y + box.height / 2]; })()`);
            await browser.click(...button);
            await waitFor('full screen', () => browser.evaluate('document.fullscreenElement !== null'), 5000);
            await browser.evaluate('document.exitFullscreen().then(() => true)');
            await browser.press('F11', 'F11', 122);
            await waitFor('full screen by F11', () => browser.evaluate('document.fullscreenElement !== null'), 5000);
            await browser.evaluate('document.exitFullscreen().then(() => true)');
        });

        await t.test('#c: Tab and typing change the fields, OK writes control.ini, and a reload reads it back',
                     async () => {
            const script = '500 type 250\n600 key Tab\n700 type 78\n750 key Backspace\n800 key Enter\n';
            await browser.navigate(`${server.origin}/?delay=600`);
            await waitFor('the desktop', async () => (await state(browser)) === 'desktop');
            const before = await browser.evaluate(storedSettings);
            await browser.evaluate('location.hash = "#c"');
            await waitFor('the dialog', dialogShown);
            await browser.evaluate(keptKeys);
            await browser.type('250');
            await browser.press('Tab', 'Tab', 9);
            await browser.type('78');
            await browser.press('Backspace', 'Backspace', 8);
            await browser.press('Enter', 'Enter', 13);
            await waitFor('the desktop', async () => (await state(browser)) === 'desktop');
            assert.deepEqual(await browser.evaluate('window.kept'),
                             { Digit2: true, Digit5: true, Digit0: true, Tab: true, Digit7: true, Digit8: true,
                               Backspace: true, Enter: true });
            const expected = nativeSettings(script, before);
            assert.deepEqual(await browser.evaluate(storedSettings), expected);
            // Shown as read, OK stores them again: defaults there would mean nothing was read.
            await browser.reload();
            await waitFor('the dialog again', dialogShown);
            await browser.press('Enter', 'Enter', 13);
            await waitFor('the desktop again', async () => (await state(browser)) === 'desktop');
            assert.deepEqual(await browser.evaluate(storedSettings), expected);
        });

        await t.test('a protected saver asks for the password at a key, and ends on the right one', async () => {
            await browser.evaluate(storeSettings(protectedSettings));
            await browser.navigate(`${server.origin}/?delay=600#s`);
            await waitFor('the saver', async () => (await state(browser)) === 'saver' &&
                                                   (await browser.evaluate('zarnPage.framesOfRun')) > 0);
            await browser.press('KeyA', 'a', 65);
            await sleep(500);
            await browser.type('falsch');
            await browser.press('Enter', 'Enter', 13);
            await sleep(1000);
            assert.equal(await state(browser), 'saver', 'a wrong password ended the saver');
            await browser.press('Enter', 'Enter', 13);  // the notice
            await sleep(500);
            await browser.press('KeyA', 'a', 65);
            await sleep(500);
            await browser.type('Geheim');
            await browser.press('Enter', 'Enter', 13);
            await waitFor('the desktop', async () => (await state(browser)) === 'desktop');
            assert.equal(await lastStatus(browser), 0);
        });

        await t.test('a run keeps its screen when the page changes its size or density: the canvas is laid out ' +
                     'anew at a whole factor, sharp and centred, and the desktop after it takes the new size',
                     async () => {
            await browser.viewport(800, 600, 1);
            await browser.evaluate(storeSettings('[Screen Saver.Velquin Zar4 Olv]\r\nPWProtected=0\r\n'));
            await browser.navigate(`${server.origin}/?delay=600&resized#s`);
            await waitFor('the saver', async () => (await state(browser)) === 'saver' &&
                                                   (await browser.evaluate('zarnPage.framesOfRun')) > 0);
            // The page's size and density, and where the 800 x 600 screen then shows in device pixels.
            const pages = [
                { what: 'twice the size', width: 1600, height: 1200, ratio: 1, factor: 2, box: [0, 0, 1600, 1200] },
                { what: 'twice the density', width: 800, height: 600, ratio: 2, factor: 2, box: [0, 0, 1600, 1200] },
                { what: 'density 1.5', width: 800, height: 600, ratio: 1.5, factor: 1, box: [200, 150, 1000, 750] },
                { what: 'a little larger', width: 1000, height: 700, ratio: 1, factor: 1, box: [100, 50, 900, 650] },
            ];
            for (const c of pages) {
                await browser.viewport(c.width, c.height, c.ratio);
                await sleep(300);
                const frames = await browser.evaluate('zarnPage.framesOfRun');
                const shown = await shownPage(browser, c.factor);
                assert.deepEqual(shown.size, [c.width * c.ratio, c.height * c.ratio], c.what);
                assert.deepEqual(shown.box, c.box, c.what);
                assert.equal(shown.outside, 0, `${c.what}: pixels beside the canvas not black`);
                assert.equal(shown.uneven, 0, `${c.what}: blocks of ${c.factor} x ${c.factor} not of one colour`);
                assert.ok(shown.colours > 1, `${c.what}: the canvas shows ${shown.colours} colour`);
                const canvas = await browser.evaluate(canvasNow);
                assert.deepEqual([canvas.width, canvas.height], [800, 600], c.what);
                await waitFor(`${c.what}: frames`, async () =>
                    (await browser.evaluate('zarnPage.framesOfRun')) > frames, 2000);
            }
            await browser.press('KeyA', 'a', 65);
            await waitFor('the desktop', async () => (await state(browser)) === 'desktop');
            const desktop = await browser.evaluate(canvasNow);
            assert.deepEqual([desktop.width, desktop.height, desktop.cssWidth], [1000, 700, 1000]);
            await browser.viewport(800, 600, 1);
        });

        // Typing that a field refuses beeps: the page's hook hears it and the tone plays on a running AudioContext.
        const refusals = [
            { what: 'a field of the configuration dialog, full to its edge', settings: null, hash: '#c',
              open: () => waitFor('the dialog', dialogShown) },
            { what: 'the password prompt at its limit of 20 characters', settings: protectedSettings, hash: '#s',
              accepted: 20, open: async () => {
                  await waitFor('the saver', async () => (await state(browser)) === 'saver' &&
                                                         (await browser.evaluate('zarnPage.framesOfRun')) > 0);
                  await browser.press('KeyA', 'a', 65);
                  await sleep(500);
              } },
        ];
        for (const refusal of refusals) {
            await t.test(`typing into ${refusal.what} beeps once it is refused, and only then`, async () => {
                if (refusal.settings) await browser.evaluate(storeSettings(refusal.settings));
                await browser.navigate(`${server.origin}/?delay=600${refusal.hash}`);
                await refusal.open();
                const beepsBefore = await browser.evaluate('zarnPage.beeps');
                await browser.type('7'.repeat(24));
                // Each character refused is one beep; those that fit make none.
                const beepsNow = async () => (await browser.evaluate('zarnPage.beeps')) - beepsBefore;
                let beeps = await waitFor('a beep', beepsNow);
                for (let last = -1; beeps !== last; beeps = await beepsNow()) {
                    last = beeps;
                    await sleep(500);
                }
                if (refusal.accepted) assert.equal(beeps, 24 - refusal.accepted);
                else assert.ok(beeps < 24, 'the field refused every character');
                assert.equal(await browser.evaluate('zarnPage.audio'), 'running');
                await browser.press('Escape', 'Escape', 27);
                if (refusal.hash === '#c') {
                    await waitFor('the desktop', async () => (await state(browser)) === 'desktop');
                    assert.equal(await lastStatus(browser), 0);
                }
            });
        }
    } finally {
        await browser.stop();
    }
});

test('Firefox: the desktop, the saver at once with #s drawing, and a key ending it', async () => {
    const browser = await Firefox.start(800, 600);
    try {
        await browser.navigate(`${server.origin}/?delay=600#s`);
        await waitFor('the saver', async () => (await state(browser)) === 'saver');
        const first = await browser.evaluate(canvasNow);
        await sleep(600);
        const second = await browser.evaluate(canvasNow);
        assert.notEqual(first.hash, second.hash);
        assert.equal(second.cursor, 'none');
        await browser.press('a');
        await waitFor('the desktop', async () => (await state(browser)) === 'desktop');
        assert.equal(await lastStatus(browser), 0);
        assert.ok((await browser.evaluate(canvasNow)).colours > 8);
    } finally {
        await browser.stop();
    }
});
