// The page as the platform's desktop. It shows the built-in desktop, starts
// the saver (/s) after a while without input (60 s, or ?delay=SECONDS), at
// once with #s, and the configuration (/c) with #c; when a run ends, the
// desktop shows again and the wait begins anew. Every run is a module made
// anew from the one compiled program, as every start of the saver was a new
// process: its memory starts as the program's image says. One run at a time
// in a tab; tabs know nothing of each other, as separate machines would not.
// The settings folder lives in IndexedDB (IDBFS), read before each run and
// written whole whenever the program syncs its settings file to disk.
'use strict';

const page = window.zarnPage = {
    state: 'loading',  // 'desktop', 'saver', 'configure', or 'failed'
    runs: 0,
    lastStatus: null,
    frames: 0,  // presents that sent pixels, over all runs
    framesOfRun: 0,  // those of the latest run
    rectangles: 0,  // the rectangles they sent
    firstFrameAt: null,  // performance.now() of the first of them
    beeps: 0,  // the platform's beeps, over all runs
    audio: null,  // the state of the AudioContext that the latest beep played on ('running', 'suspended'), if any
    output: [],
};
const canvas = document.getElementById('screen');
const problem = document.getElementById('problem');
const settingsFolder = '/settings';

function delayMilliseconds() {
    const given = new URLSearchParams(location.search).get('delay');
    const seconds = given === null ? 60 : Number(given);
    return Number.isFinite(seconds) && seconds >= 0 ? seconds * 1000 : 60000;
}

function fail(message) {
    page.state = 'failed';
    problem.textContent = message;
    console.error(message);
}

const program = WebAssembly.compileStreaming(fetch('zarn4olv.wasm'));

// A fresh module of the program, with the settings folder read from IndexedDB.
async function makeModule(onExit) {
    const compiled = await program;
    const module = await createZarn({
        canvas,
        instantiateWasm(imports, receive) {
            WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance));
            return {};
        },
        print: (text) => { page.output.push(text); console.log(text); },
        printErr: (text) => { page.output.push(text); console.warn(text); },
        onPresent(rectangles) {
            if (page.firstFrameAt === null) page.firstFrameAt = performance.now();
            ++page.frames;
            ++page.framesOfRun;
            page.rectangles += rectangles;
        },
        onBeep(audio) {
            ++page.beeps;
            page.audio = audio ? audio.state : null;
        },
        onExit,
        onAbort: (what) => fail('The program stopped: ' + what),
    });
    module.FS.mkdir(settingsFolder);
    module.FS.mount(module.IDBFS, {}, settingsFolder);
    await new Promise((done, failed) => module.FS.syncfs(true, (error) => (error ? failed(error) : done())));
    return module;
}

async function showDesktop() {
    const module = await makeModule(() => {});
    module._velquin_show_desktop();
    page.state = 'desktop';
    document.body.classList.remove('running');
    waitForIdle();
}

async function run(commandLine) {
    if (page.state !== 'desktop') return;  // one run at a time
    clearTimeout(idleTimer);
    page.state = commandLine === '/s' ? 'saver' : 'configure';
    document.body.classList.add('running');
    canvas.focus();
    ++page.runs;
    page.framesOfRun = 0;
    let module = null;
    const ended = new Promise((done) => {
        makeModule((status) => done(status)).then((made) => {
            module = made;
            module.callMain(['--settings-dir=' + settingsFolder, commandLine]);
        }, (error) => fail('The program cannot start: ' + error));
    });
    page.lastStatus = await ended;
    if (page.state === 'failed') return;
    page.state = 'ended';
    await showDesktop();
}

let idleTimer = null;
function waitForIdle() {
    clearTimeout(idleTimer);
    if (page.state === 'desktop') idleTimer = setTimeout(() => run('/s'), delayMilliseconds());
}
for (const type of ['pointermove', 'pointerdown', 'keydown', 'wheel', 'touchstart'])
    window.addEventListener(type, waitForIdle, {passive: true});

function goFullScreen() {
    if (!document.fullscreenElement) document.documentElement.requestFullscreen().catch(() => {});
}
document.getElementById('full-screen').addEventListener('click', goFullScreen);
window.addEventListener('keydown', (event) => {
    if (event.code !== 'F11') return;
    event.preventDefault();
    goFullScreen();
});
document.addEventListener('fullscreenchange', () => document.body.classList.toggle('full', !!document.fullscreenElement));

// The page's size changed: the desktop is drawn again at the new one; a run keeps its screen.
let resizeTimer = null;
window.addEventListener('resize', () => {
    clearTimeout(resizeTimer);
    resizeTimer = setTimeout(() => { if (page.state === 'desktop') showDesktop(); }, 100);
});

function followHash() {
    if (location.hash === '#s') run('/s');
    else if (location.hash === '#c') run('/c');
}
window.addEventListener('hashchange', followHash);

showDesktop().then(followHash, (error) => fail('The page cannot start the program: ' + error));

// A run's exit unwinds through the promise that resumed it; that is its normal end, already told by onExit.
window.addEventListener('unhandledrejection', (event) => {
    if (event.reason && event.reason.name === 'ExitStatus') event.preventDefault();
});
