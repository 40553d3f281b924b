// The web build gives the native program's results: the node build's
// headless runs and the native executable's, with the same command line,
// settings and scripted input, leave the same exit status, messages, call
// trace, screenshot and control.ini, byte for byte.
//   ZARN_NATIVE: the native executable; ZARN_WEB_BUILD: the web build's folder.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const native = process.env.ZARN_NATIVE;
const nodeBuild = join(process.env.ZARN_WEB_BUILD || 'build-web', 'zarn4olv-node.js');

const protectedSettings = '[Screen Saver.Velquin Zar4 Olv]\r\nPWProtected=1\r\n\r\n[ScreenSaver]\r\nPassword=Ckc+n\'\r\n';

// What each run is given: its words before the command line, the command line, control.ini, the input script.
const cases = [
    ...['ring', 'squares', 'slide-down', 'blocks-xor', 'zoom-out', 'melt', 'none'].map((intro) => ({
        what: `the saver with the intro ${intro}`,
        words: [`--intro=${intro}`, '--run-for=4000', '--screen=320x240'], commandLine: '/s' })),
    { what: 'the saver on a larger screen, ended by a key', words: ['--intro=rings', '--screen=800x600'],
      commandLine: '/s', input: '2500 key A\n' },
    { what: 'the configuration dialog: Tab, typing and OK', words: ['--run-for=5000'], commandLine: '/c',
      input: '500 type 250\n700 key Tab\n800 type 7\n900 keys Alt+K\n1000 key Enter\n', settingsWritten: true },
    { what: 'the configuration dialog cancelled after clicks', words: ['--run-for=5000'], commandLine: '/c',
      settings: protectedSettings, input: '500 down left\n600 up left\n700 keys Alt+K\n800 key Escape\n' },
    { what: 'a protected saver\'s prompt, the right password', words: ['--run-for=4000'], commandLine: '/s',
      settings: protectedSettings, input: '1000 key A\n1100 type geheim\n1300 key Enter\n' },
    { what: 'a protected saver\'s prompt, a wrong password', words: ['--run-for=4000'], commandLine: '/s',
      settings: protectedSettings, input: '1000 key A\n1100 type falsch\n1300 key Enter\n' },
];

function runIn(folder, program, given) {
    const settings = join(folder, 'settings');
    mkdirSync(settings);
    if (given.settings) writeFileSync(join(settings, 'control.ini'), given.settings, 'latin1');
    const words = ['--headless', `--settings-dir=${settings}`, `--trace=${join(folder, 'trace.jsonl')}`,
                   `--screenshot=${join(folder, 'screen.png')}`, '--clock=3900000000', ...given.words];
    if (given.input) {
        writeFileSync(join(folder, 'input.txt'), given.input);
        words.push(`--input=${join(folder, 'input.txt')}`);
    }
    words.push(given.commandLine);
    const command = program === 'node' ? [process.execPath, ['--no-experimental-fetch', nodeBuild, ...words]]
                                       : [native, words];
    const finished = spawnSync(command[0], command[1], {
        env: { ...process.env, TZ: 'Europe/Berlin', XDG_RUNTIME_DIR: folder }, encoding: 'latin1' });
    const file = (name) => (existsSync(join(folder, name)) ? readFileSync(join(folder, name)) : null);
    return { status: finished.status, output: (finished.stdout + finished.stderr).replaceAll(nodeBuild, native),
             trace: file('trace.jsonl'), screen: file('screen.png'), settings: file('settings/control.ini') };
}

test('the node build exists', () => {
    assert.ok(native && existsSync(native), `ZARN_NATIVE names no executable: ${native}`);
    assert.ok(existsSync(nodeBuild), `${nodeBuild} is missing: ./scripts/web.sh --build-only builds it`);
});

for (const given of cases) {
    test(given.what, () => {
        const folders = [mkdtempSync(join(tmpdir(), 'zarn-native-')), mkdtempSync(join(tmpdir(), 'zarn-web-'))];
        try {
            const nativeRun = runIn(folders[0], 'native', given);
            const webRun = runIn(folders[1], 'node', given);
            assert.equal(webRun.status, nativeRun.status, webRun.output);
            assert.equal(webRun.output, nativeRun.output);
            assert.ok(nativeRun.trace && nativeRun.trace.length > 0, 'the native run wrote no trace');
            assert.ok(nativeRun.screen, 'the native run wrote no screenshot');
            if (given.settingsWritten) assert.ok(nativeRun.settings, 'the native run wrote no control.ini');
            assert.ok(webRun.trace && webRun.trace.equals(nativeRun.trace), 'the call traces differ');
            assert.ok(webRun.screen && webRun.screen.equals(nativeRun.screen), 'the screenshots differ');
            assert.deepEqual(webRun.settings, nativeRun.settings);
        } finally {
            for (const folder of folders) rmSync(folder, { recursive: true, force: true });
        }
    });
}
