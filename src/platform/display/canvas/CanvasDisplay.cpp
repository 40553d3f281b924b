#include "CanvasDisplay.h"

#include <algorithm>
#include <cmath>

#include <emscripten.h>

#include "KeyCodes.h"
#include "CanvasBackEnd.h"
#include "display/shared/PixelDensity.h"
#include "gdi/Surface.h"

// The JavaScript below is no C++ for the formatter to lay out.
// clang-format off
// The page's side. Module.canvas is the page's canvas; Module.zarnScreen
// holds what a run of the screen keeps in the page: the events that came
// and the waiting run's wake-up, the canvas's context and the ImageData over
// the program's pixels in the module's memory. The context is asked to keep
// its pixels in the processor's memory (willReadFrequently), where a put of
// the changed rectangles is a copy: kept in a GPU's, or a software GPU's as
// without one, each put is an upload that costs many times the frame's
// drawing; and to be shown as it is drawn (desynchronized), which spares the
// compositor a copy of the whole canvas for every frame where the browser can.

EM_JS(int, canvas_in_page, (), { return typeof document !== "undefined" && !!Module["canvas"]; });

// The page"s size in device pixels, and devicePixelRatio.
EM_JS(double, canvas_page_size, (int* size), {
    const ratio = window.devicePixelRatio || 1;
    HEAP32[size >> 2] = Math.floor(window.innerWidth * ratio);
    HEAP32[(size >> 2) + 1] = Math.floor(window.innerHeight * ratio);
    return ratio;
});

// The canvas holds the program"s pixels; the page shows each of them as
// the largest whole number of device pixels each way that lets the canvas
// fit the page (at least 1), without smoothing, centred. A canvas that has
// the size already keeps its picture (the page"s desktop, a run"s screen
// when the page changes its size).
EM_JS(void, canvas_lay_out, (int width, int height), {
    const canvas = Module["canvas"];
    const ratio = window.devicePixelRatio || 1;
    const device = [Math.floor(window.innerWidth * ratio), Math.floor(window.innerHeight * ratio)];
    const factor = Math.max(1, Math.min(Math.floor(device[0] / width), Math.floor(device[1] / height)));
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    // Whole device pixels from the page"s corner too, so that no edge falls
    // between two: by a transform, since a position or size in CSS pixels is
    // rounded to a 64th of one, which a density such as 1.5 does not divide.
    const left = Math.max(0, Math.floor((device[0] - width * factor) / 2));
    const top = Math.max(0, Math.floor((device[1] - height * factor) / 2));
    canvas.style.left = "0px";
    canvas.style.top = "0px";
    canvas.style.width = width + "px";
    canvas.style.height = height + "px";
    canvas.style.transformOrigin = "0 0";
    canvas.style.transform = "translate(" + (left / ratio) + "px, " + (top / ratio) + "px) scale(" + (factor / ratio) + ")";
    canvas.style.imageRendering = "pixelated";
    canvas["zarnRatio"] = ratio;
});

EM_JS(void, canvas_listen, (), {
    const canvas = Module["canvas"];
    const screen = Module["zarnScreen"] = {events: [], wake: null, image: null, listeners: [],
                                           context: canvas.getContext("2d", {willReadFrequently: true, desynchronized: true})};
    const push = (event) => {
        screen.events.push(event);
        if (screen.wake) screen.wake();
    };
    const listen = (target, type, handler) => {
        target.addEventListener(type, handler);
        screen.listeners.push([target, type, handler]);
    };
    // Pointer positions in the program"s pixels, the edges for positions beyond the canvas.
    const at = (event) => {
        const box = canvas.getBoundingClientRect();
        const x = Math.floor((event.clientX - box.left) * canvas.width / box.width);
        const y = Math.floor((event.clientY - box.top) * canvas.height / box.height);
        return [Math.min(Math.max(x, 0), canvas.width - 1), Math.min(Math.max(y, 0), canvas.height - 1)];
    };
    const buttons = {0: 0, 2: 1, 1: 2};
    listen(window, "pointermove", (event) => push([0, 0, ...at(event)]));
    listen(window, "pointerdown", (event) => {
        if (event.button in buttons) push([1, buttons[event.button], ...at(event)]);
        event.preventDefault();
    });
    listen(window, "pointerup", (event) => {
        if (event.button in buttons) push([2, buttons[event.button], ...at(event)]);
    });
    listen(window, "contextmenu", (event) => event.preventDefault());
    // The browser"s own uses of these keys (focus, history, help, its menu,
    // scrolling) are kept from it while the program has the keyboard; F11
    // stays the page"s (full screen) and never reaches the program.
    const kept = new Set(["Tab", "Backspace", "F1", "F3", "F10", "Space", "Enter", "AltLeft", "AltRight",
                          "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "PageUp", "PageDown", "Home", "End"]);
    const key = (kind) => (event) => {
        if (event.code === "F11") return;
        if (kept.has(event.code) || (kind === 3 && event.key.length === 1)) event.preventDefault();
        push([kind, 0, 0, 0, event.code, kind === 3 ? event.key : ""]);
    };
    listen(window, "keydown", key(3));
    listen(window, "keyup", key(4));
    listen(window, "pagehide", () => push([5, 0, 0, 0]));
    // A run keeps its screen when the page changes its size or its density
    // (a zoom, a move to another monitor): the canvas is laid out anew. Not
    // every change of devicePixelRatio sends an event (an emulated one sends
    // none), so the ratio is also looked at whenever the program waits.
    const layOut = () => canvas_lay_out(canvas.width, canvas.height);
    listen(window, "resize", layOut);
    screen.follow = () => {
        if (canvas["zarnRatio"] !== (window.devicePixelRatio || 1)) layOut();
    };
});

EM_JS(void, canvas_stop_listening, (), {
    const screen = Module["zarnScreen"];
    for (const entry of screen.listeners) entry[0].removeEventListener(entry[1], entry[2]);
    Module["canvas"].style.cursor = "";
    Module["zarnScreen"] = null;
});

// numbers: kind, button, x, y; code and key: KeyboardEvent"s, as UTF-8.
EM_JS(int, canvas_next_event, (int* numbers, char* code, char* key, int textSize), {
    const screen = Module["zarnScreen"];
    if (!screen || screen.events.length === 0) return 0;
    const event = screen.events.shift();
    for (let i = 0; i < 4; ++i) HEAP32[(numbers >> 2) + i] = event[i] | 0;
    stringToUTF8(event[4] || "", code, textSize);
    stringToUTF8(event[5] || "", key, textSize);
    return 1;
});

// Gives the browser its turn until an event comes or `milliseconds` pass (never, below 0).
EM_ASYNC_JS(void, canvas_wait, (double milliseconds), {
    const screen = Module["zarnScreen"];
    screen.follow();
    if (screen.events.length > 0) return;
    await new Promise((resolve) => {
        const timer = milliseconds >= 0 ? setTimeout(() => screen.wake(), milliseconds) : null;
        screen.wake = () => {
            clearTimeout(timer);
            screen.wake = null;
            resolve();
        };
    });
});

// Copies rectangles (left, top, right, bottom each) of the R, G, B, A pixels to the canvas.
EM_JS(void, canvas_put, (const uint32_t* pixels, int width, int height, const int* rectangles, int count), {
    const screen = Module["zarnScreen"];
    const context = screen ? screen.context : Module["canvas"].getContext("2d", {willReadFrequently: true, desynchronized: true});
    let image = screen && screen.image;
    if (!image || image.data.buffer !== HEAPU8.buffer || image.data.byteOffset !== pixels || image.width !== width) {
        image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
        if (screen) screen.image = image;
    }
    if (Module["onPresent"]) Module["onPresent"](count);
    for (let i = 0; i < count; ++i) {
        const at = (rectangles >> 2) + i * 4;
        const left = HEAP32[at], top = HEAP32[at + 1];
        context.putImageData(image, 0, 0, left, top, HEAP32[at + 2] - left, HEAP32[at + 3] - top);
    }
});

// The canvas"s R, G, B, A pixels, when it has this size.
EM_JS(int, canvas_read, (uint8_t* out, int width, int height), {
    const canvas = Module["canvas"];
    if (canvas.width !== width || canvas.height !== height) return 0;
    HEAPU8.set(canvas.getContext("2d", {willReadFrequently: true, desynchronized: true}).getImageData(0, 0, width, height).data, out);
    return 1;
});

EM_JS(void, canvas_show_pointer, (int visible), { Module["canvas"].style.cursor = visible ? "" : "none"; });

// The platform"s beep: a short tone through the page"s one AudioContext (a
// browser allows only so many), after the page"s hook hears of it. A page
// that may not make sound yet (no key or click so far) stays silent, as the
// browser keeps its AudioContext suspended.
EM_JS(void, canvas_beep, (), {
    let audio = null;
    try {
        audio = window["zarnAudio"] = window["zarnAudio"] || new AudioContext();
        if (audio.state === "suspended") audio.resume().catch(() => {});
        const tone = audio.createOscillator();
        tone.frequency.value = 880;
        tone.connect(audio.destination);
        tone.start();
        tone.stop(audio.currentTime + 0.1);
    } catch (error) {
        // No WebAudio here: the beep is not heard.
    }
    if (Module["onBeep"]) Module["onBeep"](audio);
});

// clang-format on

namespace velquin::canvas {

namespace {

constexpr int kTextSize = 64;

struct PageGeometry {
    Size device;
    int factor = 1;
};

// devicePixelRatio is the page's density against a monitor of 96 dots per
// inch: the millimetres it stands for give the other screens' factor.
PageGeometry pageGeometry() {
    int size[2] = {0, 0};
    const double ratio = canvas_page_size(size);
    PageGeometry page;
    page.device = {std::max(size[0], 1), std::max(size[1], 1)};
    const int millimetres = int(std::lround(page.device.width / ratio / 96.0 * 25.4));
    page.factor = shared::densityFactor(page.device.width, millimetres);
    return page;
}

uint32_t canvasPixel(uint32_t pixel) {
    return 0xFF000000u | (pixel & 0xFFu) << 16 | (pixel & 0xFF00u) | (pixel >> 16 & 0xFFu);
}

void toCanvas(const uint32_t* from, uint32_t* to, size_t pitch, const Rect& area) {
    for (int y = area.top; y < area.bottom; ++y) {
        const size_t start = size_t(y) * pitch;
        for (int x = area.left; x < area.right; ++x) to[start + size_t(x)] = canvasPixel(from[start + size_t(x)]);
    }
}

}  // namespace

Size pageScreen() {
    const PageGeometry page = pageGeometry();
    return shared::screenForFactor(page.device, page.factor);
}

void showWhole(const gdi::Surface& screen) {
    canvas_lay_out(screen.width(), screen.height());
    std::vector<uint32_t> pixels(size_t(screen.width()) * size_t(screen.height()));
    for (int y = 0; y < screen.height(); ++y)
        std::transform(screen.row(y), screen.row(y) + screen.width(), pixels.begin() + ptrdiff_t(y) * screen.width(),
                       canvasPixel);
    const Rect whole = screen.bounds();
    canvas_put(pixels.data(), screen.width(), screen.height(), &whole.left, 1);
}

CanvasDisplay::CanvasDisplay(Size program)
    : start_(emscripten_get_now()),
      scaling_(program, program),
      shown_(program),
      picture_(size_t(program.width) * size_t(program.height), 0),
      canvasPixels_(picture_.size(), 0xFF000000u) {}

std::unique_ptr<CanvasDisplay> CanvasDisplay::open(const WindowDisplayOptions& options, std::string& error) {
    if (!canvas_in_page()) {
        error = "the program runs outside a web page, without a canvas";
        return nullptr;
    }
    const PageGeometry page = pageGeometry();
    const Size program = options.programScreen
                             ? *options.programScreen
                             : shared::screenForFactor(page.device, options.nativeScreen ? 1 : page.factor);
    canvas_lay_out(program.width, program.height);
    canvas_listen();
    return std::unique_ptr<CanvasDisplay>(new CanvasDisplay(program));
}

CanvasDisplay::~CanvasDisplay() { canvas_stop_listening(); }

uint64_t CanvasDisplay::now() { return uint64_t(std::max(0.0, emscripten_get_now() - start_)); }

std::optional<InputEvent> CanvasDisplay::pollInput() {
    if (!typed_.empty()) {
        InputEvent event = typed_.front();
        typed_.pop_front();
        return event;
    }
    int numbers[4] = {};
    char code[kTextSize] = {};
    char key[kTextSize] = {};
    if (!canvas_next_event(numbers, code, key, kTextSize)) return std::nullopt;
    InputEvent event;
    event.x = numbers[2];
    event.y = numbers[3];
    event.button = numbers[1] == 1 ? MouseButton::Right : numbers[1] == 2 ? MouseButton::Middle : MouseButton::Left;
    switch (numbers[0]) {
        case 0: event.kind = InputEvent::Kind::PointerMove; break;
        case 1: event.kind = InputEvent::Kind::ButtonDown; break;
        case 2: event.kind = InputEvent::Kind::ButtonUp; break;
        case 3:
        case 4:
            event.kind = numbers[0] == 3 ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            event.virtualKey = virtualKeyOf(code);
            for (char character : charactersTyped(key)) {
                InputEvent typed;
                typed.kind = InputEvent::Kind::Character;
                typed.character = BYTE(character);
                typed_.push_back(typed);
            }
            break;
        default: event.kind = InputEvent::Kind::Shutdown; break;
    }
    return event;
}

std::optional<InputEvent> CanvasDisplay::waitForInput(std::optional<uint64_t> deadline) {
    for (;;) {
        if (auto event = pollInput()) return event;
        const uint64_t time = now();
        if (deadline && time >= *deadline) return std::nullopt;
        canvas_wait(deadline ? double(*deadline - time) : -1.0);
    }
}

void CanvasDisplay::present(gdi::Surface& screen) {
    const gdi::Surface::Changes changes = screen.takeChanges();
    std::vector<Rect> sent;
    const shared::PixelRows picture{picture_.data(), size_t(screenSize().width)};
    if (!presented_) {
        // The first present sends everything: the canvas held the page's desktop.
        shown_.takeAll(screen);
        shown_.drawAll(scaling_, picture);
        sent.push_back(screen.bounds());
        presented_ = true;
    } else if (!changes.empty()) {
        shown_.update(screen, changes, scaling_, picture, sent);
    }
    if (sent.empty()) return;
    for (const Rect& area : sent) toCanvas(picture_.data(), canvasPixels_.data(), picture.pitch, area);
    send(sent);
}

void CanvasDisplay::send(const std::vector<Rect>& areas) {
    const Size size = screenSize();
    canvas_put(canvasPixels_.data(), size.width, size.height, &areas.front().left, int(areas.size()));
}

void CanvasDisplay::showPointer(bool visible) { canvas_show_pointer(visible); }

void CanvasDisplay::captureInput(bool) {
    // The page's keys are the program's from the start (CanvasDisplay's listeners); a page cannot take more.
}

void CanvasDisplay::beep() { canvas_beep(); }

bool CanvasDisplay::captureDesktop(gdi::Surface& screen, std::string& reason) {
    const Size size = screenSize();
    std::vector<uint32_t> pixels(size_t(size.width) * size_t(size.height));
    if (!canvas_read(reinterpret_cast<uint8_t*>(pixels.data()), size.width, size.height)) {
        reason = "the page changed its size since it showed the desktop";
        return false;
    }
    for (int y = 0; y < size.height; ++y) {
        uint32_t* out = screen.row(y);
        const uint32_t* in = pixels.data() + size_t(y) * size_t(size.width);
        // R, G, B, A bytes: the same swap of red and blue, both ways.
        for (int x = 0; x < size.width; ++x) out[x] = canvasPixel(in[x]) & 0xFFFFFFu;
    }
    screen.markChanged(screen.bounds());
    return true;
}

namespace {

// The program runs in a page (not under node): it has a canvas to draw in.
bool reachable() { return canvas_in_page(); }

std::unique_ptr<velquin::Display> open(const WindowDisplayOptions& options, std::string& error) {
    return CanvasDisplay::open(options, error);
}

}  // namespace

const BackEnd kBackEnd{"canvas", WindowSystem::Canvas, false, reachable, open};

}  // namespace velquin::canvas
