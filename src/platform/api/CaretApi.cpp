// The caret's operations as the program calls them: each forwards to the
// window system's one caret and records the call in the trace.
#include "api/ApiCalls.h"
#include "base/TraceJson.h"
#include "user/Caret.h"
#include "user/User.h"
#include "windows.h"

using velquin::api::trace;

namespace {

velquin::user::Caret& caret() { return velquin::api::windowSystem().caret(); }

}  // namespace

// A bitmap would give the caret its shape; ours is always solid.
void CreateCaret(HWND window, HBITMAP bitmap, short width, short height) {
    caret().create(window, {width, height});
    trace().callVoid("CreateCaret", window, bitmap.value, width, height);
}

void DestroyCaret(void) {
    caret().destroy();
    trace().callVoid("DestroyCaret");
}

void SetCaretPos(short x, short y) {
    caret().moveTo({x, y});
    trace().callVoid("SetCaretPos", x, y);
}

void HideCaret(HWND window) {
    caret().hide(window);
    trace().callVoid("HideCaret", window);
}

void ShowCaret(HWND window) {
    caret().show(window);
    trace().callVoid("ShowCaret", window);
}

UINT GetCaretBlinkTime(void) {
    UINT time = UINT(velquin::user::Caret::kBlinkTime);
    trace().call("GetCaretBlinkTime", time);
    return time;
}
