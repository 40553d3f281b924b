// USER's operations as the program calls them: each forwards to the window
// system and records the call in the trace.
#include <optional>

#include "api/ApiCalls.h"
#include "base/Faults.h"
#include "display/Display.h"
#include "base/TraceJson.h"
#include "user/Activation.h"
#include "user/DefaultProcedure.h"
#include "user/FarPointers.h"
#include "user/Hooks.h"
#include "user/MessageLoop.h"
#include "user/Mouse.h"
#include "user/Painting.h"
#include "user/Pointer.h"
#include "user/ProcedureCalls.h"
#include "user/SystemColors.h"
#include "user/SystemMetrics.h"
#include "user/Timers.h"
#include "user/User.h"
#include "user/WindowClasses.h"
#include "user/WindowManager.h"
#include "user/WindowTree.h"
#include "gdi/Surface.h"
#include "kernel/Kernel.h"
#include "windows.h"

using velquin::Point;
using velquin::Rect;
using velquin::Region;
namespace json = velquin::json;
namespace user = velquin::user;
using namespace velquin::api;

namespace {

// Shows a procedure by name rather than by address. A null address is written as null without
// quotes, so it can't be confused with a name.
json::Raw procedureArgument(void (*address)()) {
    if (!address) return {"null"};
    return {json::quote(windowSystem().calls().nameOf(address))};
}

// Lists the fields in a fixed order that readers of the trace depend on. Menu and class name may
// be numbers carried in the pointer, hence ResourceName instead of plain text.
json::Raw classArgument(const WNDCLASS* c) {
    if (!c) return {"null"};
    return {json::list(c->style, procedureArgument(reinterpret_cast<void (*)()>(c->lpfnWndProc)), c->cbClsExtra,
                       c->cbWndExtra, c->hInstance, c->hIcon, c->hCursor, c->hbrBackground,
                       json::ResourceName{c->lpszMenuName}, json::ResourceName{c->lpszClassName})};
}

// Records the low 32 bits of the address as a decimal number. On a 64-bit host the upper half is
// dropped, so the figure identifies a value in the trace but can't be turned back into a pointer.
json::Raw pointerArgument(const void* pointer) {
    if (!pointer) return {"null"};
    return {std::to_string(uint32_t(reinterpret_cast<uintptr_t>(pointer)))};
}

// The platform's RECT holds 16-bit coordinates while Rect is wider, so this direction narrows and
// toRect loses nothing.
RECT toRECT(const Rect& r) { return {short(r.left), short(r.top), short(r.right), short(r.bottom)}; }
Rect toRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// Gives nullopt for a handle the tree does not know, which lets writeArea tell a missing window
// from an empty one.
std::optional<Rect> windowArea(HWND window, bool client) {
    const user::Window* w = windowSystem().tree().find(window);
    if (!w) return std::nullopt;
    return client ? w->clientRect() : windowSystem().tree().screenRect(*w);
}

// Shared by GetClientRect and GetWindowRect. For an unknown window the caller's rectangle is
// overwritten with zeros rather than left as it was. The trace records the local copy, so a null
// rect still leaves a full record.
void writeArea(HWND window, LPRECT rect, bool client, const char* name) {
    RECT written{0, 0, 0, 0};
    if (auto area = windowArea(window, client)) written = toRECT(*area);
    if (rect) *rect = written;
    trace().callVoidWithOut(name, written, window, nullptr);
}

}  // namespace

// --- Windows ----------------------------------------------------------------------

ATOM RegisterClass(const WNDCLASS FAR* windowClass) {
    // Zero is the failure result, given for a planned fault or a null class. The fault is asked
    // first, so that calls with a null pointer are counted as well.
    ATOM atom = 0;
    if (!windowSystem().faults().shouldFail("RegisterClass") && windowClass)
        atom = windowSystem().classes().add(*windowClass, true);
    trace().call("RegisterClass", atom, classArgument(windowClass));
    return atom;
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, short x, short y, short width,
                    short height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID createParam) {
    // Stays a default handle when a planned fault strikes, and the program gets that as the
    // failure result.
    HWND window;
    if (!windowSystem().faults().shouldFail("CreateWindowEx")) {
        // Position and size become edges: 10, 20 with size 100 by 50 gives 10, 20, 110, 70. The
        // sums are computed as int, so they do not wrap at 16 bits.
        user::CreateParams params{exStyle, className, windowName, style, Rect{x, y, x + width, y + height},
                                  parent,  menu,      instance};
        window = windowSystem().windows().create(params);
    }
    trace().call("CreateWindowEx", window, exStyle, json::ResourceName{className}, json::Text{windowName}, style, x, y,
                 width, height, parent, menu, instance, pointerArgument(createParam));
    return window;
}

// The call to handle is an argument of traced, so it has finished before traced runs. Operations
// that the default handling triggers on the way are therefore recorded ahead of this one. The
// other functions built on traced work in the same order.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return traced("DefWindowProc", windowSystem().defaults().handle(window, message, wParam, lParam), window, message,
                  wParam, lParam);
}

BOOL DestroyWindow(HWND window) {
    return traced("DestroyWindow", BOOL(windowSystem().windows().destroy(window)), window);
}

BOOL IsWindow(HWND window) { return traced("IsWindow", BOOL(windowSystem().tree().find(window) != nullptr), window); }

void GetClientRect(HWND window, LPRECT rect) { writeArea(window, rect, true, "GetClientRect"); }
void GetWindowRect(HWND window, LPRECT rect) { writeArea(window, rect, false, "GetWindowRect"); }

// As in CreateWindowEx, position and size are turned into edges before the window manager sees
// them.
BOOL MoveWindow(HWND window, short x, short y, short width, short height, BOOL repaint) {
    return traced("MoveWindow",
                  BOOL(windowSystem().windows().move(window, Rect{x, y, x + width, y + height}, repaint != 0)), window,
                  x, y, width, height, repaint);
}

BOOL ShowWindow(HWND window, short showCommand) {
    return traced("ShowWindow", BOOL(windowSystem().windows().show(window, showCommand)), window, showCommand);
}

// Painting happens before the record is written, so whatever the program does in response appears
// earlier in the trace.
void UpdateWindow(HWND window) {
    windowSystem().painting().updateNow(window);
    trace().callVoid("UpdateWindow", window);
}

void InvalidateRect(HWND window, const RECT FAR* rect, BOOL erase) {
    // Stays empty for a null rect, so that "no rectangle given" reaches invalidate as something
    // other than an empty rectangle.
    std::optional<Rect> area;
    if (rect) area = toRect(*rect);
    if (window) {
        windowSystem().painting().invalidate(window, area, erase != 0);
    } else {
        // No window: the whole screen, every window and the desktop.
        Rect screen = windowSystem().screen().bounds();
        // The area is cut to the screen first: on a 640 by 480 screen, 600, 400, 700, 500 becomes
        // 600, 400, 640, 480. Without a rectangle the full screen is exposed.
        windowSystem().painting().expose(Region(area ? intersect(*area, screen) : screen));
    }
    // Two calls are needed because a RECT and nullptr have no common type for one conditional
    // expression. TranslateMessage and DispatchMessage branch for the same reason.
    if (rect)
        trace().callVoid("InvalidateRect", window, *rect, erase);
    else
        trace().callVoid("InvalidateRect", window, nullptr, erase);
}

void SetWindowText(HWND window, LPCSTR text) {
    windowSystem().windows().setText(window, text);
    trace().callVoid("SetWindowText", window, json::Text{text});
}

short GetWindowText(HWND window, LPSTR buffer, short size) {
    short length = windowSystem().windows().getText(window, buffer, size);
    // With a size of 0 or less the buffer may hold no text at all, so null is recorded instead of
    // reading it.
    trace().callWithOut("GetWindowText", length, json::Text{size > 0 ? buffer : nullptr}, window, nullptr, size);
    return length;
}

WORD GetWindowWord(HWND window, short index) {
    return traced("GetWindowWord", windowSystem().windows().windowWord(window, index), window, index);
}

LONG GetWindowLong(HWND window, short index) {
    return traced("GetWindowLong", windowSystem().windows().windowLong(window, index), window, index);
}

HWND GetParent(HWND window) { return traced("GetParent", windowSystem().windows().parentOf(window), window); }

HWND SetFocus(HWND window) { return traced("SetFocus", windowSystem().activation().setFocus(window), window); }

HWND GetFocus(void) { return traced("GetFocus", windowSystem().activation().focus()); }

HWND GetActiveWindow(void) { return traced("GetActiveWindow", windowSystem().activation().active()); }

BOOL EnableWindow(HWND window, BOOL enable) {
    return traced("EnableWindow", BOOL(windowSystem().windows().enable(window, enable != 0)), window, enable);
}

BOOL IsWindowEnabled(HWND window) {
    // An unknown window yields null here and is reported as not enabled. IsWindowVisible treats it
    // the same way.
    const user::Window* w = windowSystem().tree().find(window);
    return traced("IsWindowEnabled", BOOL(w && w->enabled()), window);
}

BOOL IsWindowVisible(HWND window) {
    const user::Window* w = windowSystem().tree().find(window);
    // Asks the tree and not the window alone, since on this platform a window counts as visible
    // only if its parents are visible too.
    return traced("IsWindowVisible", BOOL(w && windowSystem().tree().isShown(*w)), window);
}

short GetSystemMetrics(short index) {
    // The pen extension's entry is a module handle that the kernel knows, not a measure. The other
    // indexes are answered from the index and the screen size.
    short result = index == SM_PENWINDOWS ? short(windowSystem().kernel().penExtensionModule())
                                          : user::systemMetric(index, windowSystem().screen().size());
    trace().call("GetSystemMetrics", result, index);
    return result;
}

DWORD GetSysColor(short index) { return traced("GetSysColor", DWORD(user::systemColor(index)), index); }

HWND SetCapture(HWND window) {
    HWND previous;
    // The capture moves only to a window that exists. For a null or unknown handle it stays where
    // it is, and the returned handle is a default one.
    if (windowSystem().tree().find(window)) previous = windowSystem().mouse().setCapture(window);
    return traced("SetCapture", previous, window);
}

void ReleaseCapture(void) {
    windowSystem().mouse().releaseCapture();
    trace().callVoid("ReleaseCapture");
}

HWND GetCapture(void) { return traced("GetCapture", windowSystem().mouse().capture()); }

void MessageBeep(UINT type) {
    // The display has a single beep, so the type shows up only in the trace.
    windowSystem().display().beep();
    trace().callVoid("MessageBeep", type);
}

// --- Painting -----------------------------------------------------------------------------

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint) {
    // Starts zeroed, so when beginPaint gives nothing the program receives a null device context
    // and an empty area instead of old contents.
    PAINTSTRUCT filled{};
    if (auto info = windowSystem().painting().beginPaint(window)) {
        filled.hdc = info->dc;
        // TRUE tells the program that the background has not been erased and that this is now its
        // own task.
        filled.fErase = info->eraseLeftToProgram ? TRUE : FALSE;
        filled.rcPaint = toRECT(info->area);
    }
    if (paint) *paint = filled;
    trace().callWithOut("BeginPaint", filled.hdc, filled.rcPaint, window, nullptr);
    return filled.hdc;
}

// The device context is taken from the structure, so the program must hand back the one that
// BeginPaint filled. With a null pointer no painting is ended and a default handle is recorded.
void EndPaint(HWND window, const PAINTSTRUCT FAR* paint) {
    if (paint) windowSystem().painting().endPaint(window, paint->hdc);
    trace().callVoid("EndPaint", window, paint ? paint->hdc : HDC());
}

// --- Messages and timers ------------------------------------------------------------

BOOL GetMessage(LPMSG message, HWND window, UINT first, UINT last) {
    // The message is taken into a local copy first. The trace can then show it even if the program
    // passed a null pointer, although the message has left the queue by then.
    MSG taken{};
    BOOL result = windowSystem().loop().getMessage(taken, user::MessageFilter{window, first, last});
    if (message) *message = taken;
    trace().callWithOut("GetMessage", result, taken, nullptr, window, first, last);
    return result;
}

BOOL TranslateMessage(const MSG FAR* message) {
    // The null test comes first and short-circuits, so the loop is not given a missing message.
    BOOL result = message && windowSystem().loop().translateMessage(*message);
    if (message)
        trace().call("TranslateMessage", result, *message);
    else
        trace().call("TranslateMessage", result, nullptr);
    return result;
}

LONG DispatchMessage(const MSG FAR* message) {
    // The window procedure runs inside this call, so its own operations come before the
    // DispatchMessage record. A null message dispatches nothing and gives 0.
    LONG result = message ? windowSystem().loop().dispatchMessage(*message) : 0;
    if (message)
        trace().call("DispatchMessage", result, *message);
    else
        trace().call("DispatchMessage", result, nullptr);
    return result;
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return traced("PostMessage", BOOL(windowSystem().postMessage(window, message, wParam, lParam)), window, message,
                  wParam, lParam);
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return traced("SendMessage", windowSystem().sendMessage(window, message, wParam, lParam), window, message, wParam,
                  lParam);
}

void PostQuitMessage(short exitCode) {
    windowSystem().postQuitMessage(exitCode);
    trace().callVoid("PostQuitMessage", exitCode);
}

// The message number is the atom of the name, so two parts of a program that register the same
// name agree on the number. Zero means failure, from a planned fault or a null name.
UINT RegisterWindowMessage(LPCSTR name) {
    UINT result = 0;
    if (!windowSystem().faults().shouldFail("RegisterWindowMessage") && name) result = windowSystem().atoms().add(name);
    trace().call("RegisterWindowMessage", result, json::Text{name});
    return result;
}

UINT SetTimer(HWND window, UINT id, UINT interval, TIMERPROC timerProc) {
    UINT result = 0;
    // Null is not a missing window: it asks for a timer without one. Only a handle that is set but
    // unknown to the tree counts as missing.
    bool windowMissing = window && !windowSystem().tree().find(window);
    // A timer needs someone to tell: a window, a procedure or both. Null for both gives 0, as does
    // an unknown window even with a procedure. The fault is asked first, so refused calls count
    // towards its call number.
    if (!windowSystem().faults().shouldFail("SetTimer") && !windowMissing && (window || timerProc))
        result = windowSystem().timers().set(window, id, interval, timerProc, windowSystem().now());
    trace().call("SetTimer", result, window, id, interval, procedureArgument(reinterpret_cast<void (*)()>(timerProc)));
    return result;
}

BOOL KillTimer(HWND window, UINT id) {
    return traced("KillTimer", BOOL(windowSystem().timers().kill(window, id)), window, id);
}

// --- The pointer -------------------------------------------------------------------------

void GetCursorPos(LPPOINT point) {
    Point position = windowSystem().pointer().position();
    // Narrowed to the platform's 16-bit POINT. This copy is what the trace records, so a null
    // pointer changes nothing there.
    POINT written{short(position.x), short(position.y)};
    if (point) *point = written;
    trace().callVoidWithOut("GetCursorPos", written, nullptr);
}

void SetCursorPos(short x, short y) {
    windowSystem().movePointer({x, y}, true);
    trace().callVoid("SetCursorPos", x, y);
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR previous = windowSystem().pointer().setCursor(cursor);
    trace().call("SetCursor", previous, cursor);
    return previous;
}

short ShowCursor(BOOL show) {
    // The result is the platform's running display count, not a flag: calls that hide the pointer
    // must be balanced by as many that show it.
    short count = windowSystem().pointer().show(show != 0);
    trace().call("ShowCursor", count, show);
    return count;
}

// --- The message-filter hook ---------------------------------------------------------------

FARPROC SetWindowsHook(short hookId, FARPROC hook) {
    // The hook arrives as a plain procedure address, and the kernel turns it into something
    // callable as a hook. Both are handed to install: the address is what UnhookWindowsHook later
    // names the hook by.
    HOOKPROC procedure = windowSystem().kernel().hookProcedure(hook);
    return traced("SetWindowsHook", windowSystem().hooks().install(hookId, hook, procedure), hookId, hook);
}

BOOL UnhookWindowsHook(short hookId, FARPROC hook) {
    return traced("UnhookWindowsHook", BOOL(windowSystem().hooks().remove(hookId, hook)), hookId, hook);
}

LRESULT DefHookProc(short code, WPARAM wParam, LPARAM lParam, FARPROC FAR* nextHook) {
    // The next hook is read once, before it is called, so the call and the trace use the same
    // value even if the chain changes meanwhile.
    FARPROC next = nextHook ? *nextHook : FARPROC();
    return traced("DefHookProc", windowSystem().hooks().callNext(code, wParam, lParam, next), code, wParam, lParam,
                  next);
}

// Not an operation of the platform but the resolution of a value it lent,
// so it leaves no record in the trace.
LPVOID FarPointer(LPARAM lParam) { return windowSystem().farPointers().resolve(lParam); }

// --- Device contexts of windows ----------------------------------------------------------

HDC GetDC(HWND window) {
    HDC dc;
    // A planned fault leaves dc at its default, and painting is not asked, so no device context is
    // handed out that would need a release.
    if (!windowSystem().faults().shouldFail("GetDC")) dc = windowSystem().painting().getDC(window);
    trace().call("GetDC", dc, window);
    return dc;
}

short ReleaseDC(HWND window, HDC dc) {
    // The device context alone decides what is released; the window is only recorded. The result
    // is 1 on success and 0 otherwise.
    return traced("ReleaseDC", short(windowSystem().painting().releaseDC(dc) ? 1 : 0), window, dc);
}
