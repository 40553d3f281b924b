/*
 * Feeds the program its messages and carries them to their windows. Display events become records
 * in the queue, and a record becomes an MSG only when getMessage looks at it, so its receiver
 * follows from the windows, focus and capture of that moment. Describing a record leaves the
 * keyboard and mouse state alone; countInput updates it once the record has left the queue.
 * Messages sent on the way run window procedures, which may destroy windows, so handles are looked
 * up again afterwards.
 */
#include "MessageLoop.h"

#include <algorithm>
#include <cstdio>

#include "Activation.h"
#include "Caret.h"
#include "Keyboard.h"
#include "Mouse.h"
#include "Painting.h"
#include "Pointer.h"
#include "ProcedureCalls.h"
#include "SystemCommands.h"
#include "Timers.h"
#include "User.h"
#include "Window.h"
#include "WindowClasses.h"
#include "WindowTree.h"
#include "display/Display.h"
#include "kernel/Kernel.h"
#include "gdi/Surface.h"

namespace velquin::user {

namespace {

bool isPointerInput(const InputRecord& input) {
    return input.kind == InputRecord::Kind::PointerMove || input.kind == InputRecord::Kind::ButtonDown ||
           input.kind == InputRecord::Kind::ButtonUp;
}

// The non-client pointer messages follow WM_NCMOUSEMOVE in the order of the client ones.
bool isNonClient(UINT message) {
    return message >= WM_NCMOUSEMOVE && message <= WM_NCMOUSEMOVE + (WM_MBUTTONDBLCLK - WM_MOUSEMOVE);
}
// Both ranges run in the same order, so a fixed offset converts them: WM_LBUTTONDOWN, one past
// WM_MOUSEMOVE, becomes WM_NCLBUTTONDOWN, one past WM_NCMOUSEMOVE.
UINT toNonClient(UINT message) { return message - WM_MOUSEMOVE + WM_NCMOUSEMOVE; }
UINT toClient(UINT message) { return isNonClient(message) ? message - WM_NCMOUSEMOVE + WM_MOUSEMOVE : message; }

// Presses on the frame count too, and so do double clicks, which arrive in place of a second
// press.
bool isButtonDown(UINT message) {
    message = toClient(message);
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
           message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
}

POINT pointOf(Point point) { return {short(point.x), short(point.y)}; }

constexpr LRESULT kActivateAndEat = 2;  // MA_ACTIVATEANDEAT
constexpr LRESULT kNoActivate = 3;      // MA_NOACTIVATE
constexpr LRESULT kNoActivateAndEat = 4;

}  // namespace

// The order of the steps is the priority: posted messages, input, painting, then timers. A later
// source gets its turn only when the earlier ones have nothing that passes the filter. The result
// is false for WM_QUIT alone.
bool MessageLoop::getMessage(MSG& message, const MessageFilter& filter) {
    for (;;) {
        stopWhenRunTimeIsOver();
        user_.caret().blinkWhenDue(user_.now());
        takeArrivedInput();
        if (auto posted = user_.queue().takePosted(filter)) {
            message = *posted;
            return message.message != WM_QUIT;
        }
        if (auto input = takeInput(filter)) {
            message = *input;
            return true;
        }
        user_.painting().paintPendingFrames();
        if (HWND window = user_.painting().windowNeedingPaint(filter)) {
            // WM_PAINT and its time and point are made up here on demand; the message does not
            // come from the queue.
            message = MSG{};
            message.hwnd = window;
            message.message = WM_PAINT;
            message.time = DWORD(user_.now());
            message.pt = pointOf(user_.pointer().position());
            return true;
        }
        if (auto tick = user_.timers().take(filter, user_.now())) {
            message = *tick;
            message.pt = pointOf(user_.pointer().position());
            return true;
        }
        // The wait ends after one event or at its wake time, and the loop then tries all the
        // sources again from the top.
        waitForSomething(filter);
    }
}

bool MessageLoop::nothingWaiting() {
    takeArrivedInput();
    // Input that no window would receive is dropped as GetMessage would drop it.
    while (const InputRecord* next = user_.queue().nextInput()) {
        // receiverOf only looks windows up. describeInput would send WM_NCHITTEST and so run the
        // program's code during a mere check.
        if (receiverOf(*next)) break;
        user_.queue().dropNextInput();
    }
    auto due = user_.timers().nextDue();
    // A timer due at this very millisecond already counts as waiting.
    return !user_.queue().hasPosted() && !user_.queue().nextInput() &&
           !user_.painting().windowNeedingPaint(MessageFilter{}) && !(due && *due <= user_.now());
}

void MessageLoop::stopWhenRunTimeIsOver() {
    const auto& runFor = user_.runForMs();
    if (runFor && user_.now() >= *runFor) user_.kernel().stopRun(124);
}

void MessageLoop::takeArrivedInput() {
    while (auto event = user_.display().pollInput()) accept(*event);
}

void MessageLoop::waitForSomething(const MessageFilter& filter) {
    // Only timers that pass the filter count, since another timer's tick could not end this
    // GetMessage. With a timer due at 5000, a run limit of 3000 and a blink at 2530, the deadline
    // is 3000 and the wake 2530.
    std::optional<uint64_t> deadline = user_.timers().nextDue(filter);
    if (const auto& runFor = user_.runForMs()) deadline = deadline ? std::min(*deadline, *runFor) : *runFor;
    // A blink wakes the wait too, but only while something else can still
    // happen: a caret alone would blink on for ever.
    std::optional<uint64_t> wake = deadline;
    auto blink = user_.caret().nextBlink();
    if (blink && (deadline || user_.display().inputCanArrive())) wake = wake ? std::min(*wake, *blink) : *blink;
    // What has been drawn since the last wait is put on the display before the loop goes idle.
    user_.display().present(user_.screen());
    auto event = user_.display().waitForInput(wake);
    // No event means the wake time came; getMessage's next round finds out what is due.
    if (!event) return;
    // The test is on the deadline, not on the wake time, because a blink gives the program nothing
    // to do.
    if (event->kind == InputEvent::Kind::NothingLeft && !deadline) {
        // No input can come and no timer is due: the program would wait for ever.
        std::fprintf(stderr, "zarn4olv: the program waits, but no input is left and no timer runs\n");
        user_.kernel().stopRun(124);
    }
    accept(*event);
}

void MessageLoop::accept(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    switch (event.kind) {
        case Kind::PointerMove: user_.movePointer({event.x, event.y}, false); break;
        case Kind::ButtonDown:
        case Kind::ButtonUp:
            // The pointer moves first because queueInput takes the record's point from it and not
            // from the event.
            user_.movePointer({event.x, event.y}, false);
            queueInput(event.kind == Kind::ButtonDown ? InputRecord::Kind::ButtonDown : InputRecord::Kind::ButtonUp,
                       event);
            break;
        case Kind::KeyDown: queueInput(InputRecord::Kind::KeyDown, event); break;
        case Kind::KeyUp: queueInput(InputRecord::Kind::KeyUp, event); break;
        case Kind::Character: queueInput(InputRecord::Kind::Character, event); break;
        // A forced end of the task, as when the platform ended a task from
        // outside: the task is gone at once, and its windows with it, without
        // a WM_CLOSE or a WM_DESTROY (nor the deactivations that destroying
        // them would bring) reaching its code. Asking the windows to close
        // instead would let the program answer, and a saver answers a
        // deactivation with its password prompt.
        case Kind::Shutdown: user_.kernel().stopRun(0);
        // The request goes through the active window as a system command, so the program can still
        // answer it, unlike a Shutdown.
        case Kind::CloseRequested: SystemCommands(user_).toActive(SC_CLOSE); break;
        case Kind::DisplayLost:
            std::fprintf(stderr, "zarn4olv: the connection to the display was lost\n");
            user_.kernel().stopRun(1);
        case Kind::WindowLost:
            std::fprintf(stderr, "zarn4olv: another program destroyed the window; the run cannot go on\n");
            user_.kernel().stopRun(1);
        case Kind::NothingLeft: break;  // it matters only to a wait without a deadline
        case Kind::Exposed: break;      // the wait has ended: the loop presents the screen before the next
    }
}

void MessageLoop::queueInput(InputRecord::Kind kind, const InputEvent& event) {
    InputRecord input;
    input.kind = kind;
    input.point = user_.pointer().position();
    input.button = event.button;
    input.virtualKey = event.virtualKey;
    input.character = event.character;
    // The cast keeps the low 32 bits, so message times wrap round after 2^32 milliseconds.
    input.time = DWORD(user_.now());
    user_.queue().addInput(input);
}

std::optional<MSG> MessageLoop::takeInput(const MessageFilter& filter) {
    MessageQueue& queue = user_.queue();
    while (const InputRecord* next = queue.nextInput()) {
        // A copy, because the record is used after it has been dropped from the queue.
        InputRecord input = *next;
        // The record is still queued here and may stay there if the filter refuses it, so it can
        // be described more than once before it is counted.
        std::optional<MSG> message = describeInput(input);
        if (!message) {
            // Dropped before WM_SETCURSOR is sent, so that a message loop run by the receiving
            // procedure does not meet the same record again.
            queue.dropNextInput();
            if (isPointerInput(input)) refuseToDisabledWindow(input);
            continue;
        }
        // Input is taken in order: what waits for another window holds up the rest.
        if (!filter.passes(message->hwnd, message->message)) return std::nullopt;
        queue.dropNextInput();
        // Counted only now that the record is taken; a press whose message is then swallowed below
        // is still counted as a press.
        countInput(input, *message);
        if (isPointerInput(input) && !prepareMouseMessage(*message)) continue;
        return message;
    }
    return std::nullopt;
}

void MessageLoop::refuseToDisabledWindow(const InputRecord& input) {
    HWND target = user_.tree().windowAt(input.point);
    const Window* window = user_.tree().find(target);
    // Having no receiver has other causes as well: no window under the pointer, a capture in
    // force, or a window destroyed during its hit test. None of these is a refusal, so nothing is
    // sent.
    if (!window || user_.mouse().capture() || user_.tree().acceptsInput(*window)) return;
    // A disabled window hears only that the pointer is over it, with the
    // error hit code: its default shows the arrow and beeps for a press.
    UINT mouseMessage = WM_MOUSEMOVE;
    if (input.kind == InputRecord::Kind::ButtonDown || input.kind == InputRecord::Kind::ButtonUp) {
        bool down = input.kind == InputRecord::Kind::ButtonDown;
        switch (input.button) {
            case MouseButton::Left: mouseMessage = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
            case MouseButton::Right: mouseMessage = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
            case MouseButton::Middle: mouseMessage = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
        }
    }
    user_.sendMessage(target, WM_SETCURSOR, WPARAM(target.value), MAKELONG(WORD(HTERROR), WORD(mouseMessage)));
}

HWND MessageLoop::keyboardTarget() const {
    HWND focus = user_.activation().focus();
    // Without a focus the active window gets the keys; with neither, the key has no receiver and
    // is dropped.
    return focus ? focus : user_.activation().active();
}

HWND MessageLoop::receiverOf(const InputRecord& input) const {
    if (!isPointerInput(input)) return keyboardTarget();
    const WindowTree& tree = user_.tree();
    HWND target = user_.mouse().capture();
    // A capture held by a window that has since been destroyed is passed over, and the window
    // under the pointer is taken instead.
    if (!target || !tree.find(target)) target = tree.windowAt(input.point);
    const Window* window = target ? tree.find(target) : nullptr;
    // This holds for the capturing window too: if it does not accept input, the record goes to
    // nobody, not to the window below.
    return window && tree.acceptsInput(*window) ? target : HWND();
}

std::optional<MSG> MessageLoop::describeInput(const InputRecord& input) const {
    MSG message{};
    message.time = input.time;
    message.pt = pointOf(input.point);
    message.hwnd = receiverOf(input);
    if (!message.hwnd) return std::nullopt;
    if (isPointerInput(input)) return describePointer(input, message);
    if (input.kind == InputRecord::Kind::Character) {
        message.message = WM_CHAR;
        message.wParam = input.character;
        message.lParam = 1;
        return message;
    }
    // The key is described against the keys held before it; countInput adds it afterwards.
    KeyMessage key = user_.keyboard().describe(input.virtualKey, input.kind == InputRecord::Kind::KeyDown);
    message.message = key.message;
    message.wParam = input.virtualKey;
    message.lParam = key.lParam;
    return message;
}

std::optional<MSG> MessageLoop::describePointer(const InputRecord& input, MSG message) const {
    const WindowTree& tree = user_.tree();
    HWND target = message.hwnd;
    // receiverOf has just found this window, so the lookup succeeds. The reference must not be
    // used after the WM_NCHITTEST below, whose handler may destroy the window.
    const Window& window = *tree.find(target);
    bool doubleClicks = (window.windowClass->style & CS_DBLCLKS) != 0;
    Point origin = tree.clientOrigin(window);
    message.message = user_.mouse().describe(input, target, doubleClicks);
    message.wParam = user_.mouse().flagsAfter(input, user_.keyboard());
    // Client coordinates, packed as 16-bit words: a point at (130, 90) with the client origin at
    // (100, 60) gives (30, 30). Left of or above the origin the words hold negative values.
    message.lParam = MAKELONG(WORD(input.point.x - origin.x), WORD(input.point.y - origin.y));
    // The capturing window gets client messages wherever the pointer is, and is not asked for a
    // hit test.
    if (target == user_.mouse().capture()) return message;
    // Outside the client area the message is the non-client one, with the hit code and the screen point.
    LPARAM screenPoint = MAKELONG(WORD(input.point.x), WORD(input.point.y));
    short hit = short(user_.sendMessage(target, WM_NCHITTEST, 0, screenPoint));
    if (!tree.find(target)) return std::nullopt;
    if (hit != HTCLIENT) {
        message.message = toNonClient(message.message);
        // The hit code replaces the button flags; prepareMouseMessage reads it back from here.
        message.wParam = WPARAM(hit);
        message.lParam = screenPoint;
    }
    return message;
}

void MessageLoop::countInput(const InputRecord& input, const MSG& message) {
    // The mouse is given the client form of the message, so presses on the caption and in the
    // client area are counted alike.
    if (isPointerInput(input))
        user_.mouse().commit(input, message.hwnd, toClient(message.message));
    else if (input.kind != InputRecord::Kind::Character)
        user_.keyboard().press(input.virtualKey, input.kind == InputRecord::Kind::KeyDown);
}

// Sends what comes ahead of a mouse message: the question whether to activate, then the cursor.
// False means the message must not be delivered, because the answer swallowed it or the window is
// gone.
bool MessageLoop::prepareMouseMessage(const MSG& message) {
    WindowTree& tree = user_.tree();
    HWND top = tree.topLevelOf(message.hwnd);
    WORD hitCode = isNonClient(message.message) ? WORD(message.wParam) : kHitClient;
    LPARAM hit = MAKELONG(hitCode, WORD(message.message));
    if (isButtonDown(message.message) && top != user_.activation().active()) {
        LRESULT answer = user_.sendMessage(message.hwnd, WM_MOUSEACTIVATE, WPARAM(top.value), hit);
        // Answer 2 activates and swallows the press, 3 delivers it without activating, 4 does
        // neither; any other answer, such as the default's 1, activates and delivers.
        if (answer != kNoActivate && answer != kNoActivateAndEat) user_.activation().activate(top, WA_CLICKACTIVE);
        if (answer == kActivateAndEat || answer == kNoActivateAndEat) return false;
    }
    // The activation ran window procedures, any of which may have destroyed the window.
    if (!tree.find(message.hwnd)) return false;
    user_.sendMessage(message.hwnd, WM_SETCURSOR, WPARAM(message.hwnd.value), hit);
    return tree.find(message.hwnd) != nullptr;
}

bool MessageLoop::translateMessage(const MSG& message) {
    switch (message.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            // The character depends on the keys held as of the last input taken, as countInput
            // left them, and not on keys still waiting in the queue.
            if (auto character = user_.keyboard().character(message.wParam)) {
                MSG made = message;
                made.message = message.message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
                made.wParam = *character;
                // getMessage takes posted messages before input, so the character reaches the
                // program ahead of the next key.
                user_.queue().postFirst(made);
            }
            // True for a key message even when the key makes no character.
            return true;
        }
        case WM_KEYUP:
        case WM_SYSKEYUP: return true;
        default: return false;
    }
}

LRESULT MessageLoop::dispatchMessage(const MSG& message) {
    // A timer with a procedure is called directly and bypasses the window's procedure; its lParam
    // is the value that procedureOf looks up.
    if (message.message == WM_TIMER && message.lParam) {
        TIMERPROC procedure = user_.timers().procedureOf(message.lParam);
        // The timer's procedure may be unknown by the time the tick is dispatched; the tick is
        // then dropped.
        if (!procedure) return 0;
        user_.calls().timer(procedure, message.hwnd, WM_TIMER, message.wParam, DWORD(user_.now()));
        if (user_.afterTimerDispatched) user_.afterTimerDispatched();
        return 0;
    }
    // The window may have been destroyed between getting the message and dispatching it.
    if (!message.hwnd || !user_.tree().find(message.hwnd)) return 0;
    LRESULT result = user_.sendMessage(message.hwnd, message.message, message.wParam, message.lParam);
    if (message.message == WM_TIMER && user_.afterTimerDispatched) user_.afterTimerDispatched();
    return result;
}

}  // namespace velquin::user
