/*
 * Gives the platform's standard answer to a message, and 0 for a window that does not exist or a
 * message not listed. Most of the work is handed to other parts of User; a SystemCommands is made
 * for the single call, so no state is kept here between messages. Text passes through lParam as a
 * value lent by FarPointers, which setText and getText resolve.
 */
#include "DefaultProcedure.h"

#include <algorithm>
#include <cstring>

#include "Activation.h"
#include "FarPointers.h"
#include "Mouse.h"
#include "Painting.h"
#include "Pointer.h"
#include "SystemCommands.h"
#include "User.h"
#include "Window.h"
#include "WindowClasses.h"
#include "WindowManager.h"
#include "WindowTree.h"
#include "gdi/Gdi.h"

namespace velquin::user {

namespace {
constexpr LRESULT kMouseActivate = 1;  // MA_ACTIVATE
}  // namespace

LRESULT DefaultProcedure::handle(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = user_.tree().find(handle);
    if (!window) return 0;
    switch (message) {
        case WM_NCCREATE: return TRUE;
        case WM_CLOSE: user_.windows().destroy(handle); return 0;
        case WM_ERASEBKGND: return eraseBackground(*window, HDC(wParam));
        case WM_PAINT: user_.painting().paint(handle); return 0;
        case WM_NCACTIVATE:
            // The flag is set before the repaint so that the frame is drawn in its new state.
            // Answering TRUE lets the activation move on; 0 would keep it here.
            window->captionActive = wParam != 0;
            user_.painting().repaintFrame(handle);
            return TRUE;
        case WM_NCPAINT: user_.upperParts().paintFrame(handle); return 0;
        case WM_NCHITTEST: return hitTest(*window, lParam);
        case WM_NCLBUTTONDOWN: SystemCommands(user_).nonClientPress(handle, wParam, lParam); return 0;
        case WM_ACTIVATE:
            if (wParam != WA_INACTIVE) user_.activation().setFocus(handle);
            return 0;
        case WM_SETCURSOR: return setCursor(*window, wParam, lParam);
        case WM_MOUSEACTIVATE: return kMouseActivate;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: SystemCommands(user_).key(message, wParam, lParam); return 0;
        case WM_SYSCHAR: SystemCommands(user_).systemCharacter(handle, wParam); return 0;
        case WM_SYSCOMMAND: SystemCommands(user_).run(handle, wParam, lParam); return 0;
        case WM_SETTEXT: return setText(*window, lParam);
        case WM_GETTEXT: return getText(*window, wParam, lParam);
        case WM_GETTEXTLENGTH: return LRESULT(window->text.size());
        default: return 0;
    }
}

LRESULT DefaultProcedure::eraseBackground(const Window& window, HDC dc) {
    HBRUSH brush = window.windowClass->background;
    // The 0 tells the sender that the background was not erased.
    if (!brush) return 0;
    user_.gdi().fillRect(dc, window.clientRect(), brush);
    return 1;
}

LRESULT DefaultProcedure::setCursor(const Window& window, WPARAM wParam, LPARAM lParam) {
    // A parent may choose the cursor for its children.
    if (window.isChild() && user_.sendMessage(window.parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
    // The low word holds the hit code, read as signed because HTERROR is negative; the high word
    // holds the mouse message. MessageLoop::refuseToDisabledWindow sends this pair.
    if (short(LOWORD(DWORD(lParam))) == HTERROR) {
        // A press on a window that is disabled, such as the owner of a modal dialog.
        UINT mouse = HIWORD(DWORD(lParam));
        if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN) user_.beep();
        user_.pointer().setCursor(Pointer::kArrow);
        return TRUE;
    }
    // The frame and the caption show the arrow, whatever the class's cursor.
    bool client = LOWORD(DWORD(lParam)) == kHitClient;
    user_.pointer().setCursor(client ? window.windowClass->cursor : Pointer::kArrow);
    return TRUE;
}

LRESULT DefaultProcedure::hitTest(const Window& window, LPARAM screenPoint) {
    Rect onScreen = user_.tree().screenRect(window);
    // The casts to short keep points left of or above the screen's origin negative: 0xFFFF is -1.
    // With the window's left edge at 100, a screen x of 130 becomes 30.
    Point point{short(LOWORD(DWORD(screenPoint))) - onScreen.left, short(HIWORD(DWORD(screenPoint))) - onScreen.top};
    return user_.upperParts().hitTest(window, point);
}

LRESULT DefaultProcedure::setText(Window& window, LPARAM lParam) {
    auto text = static_cast<const char*>(user_.farPointers().resolve(lParam));
    // A value that is not on loan resolves to null and empties the text.
    window.text = text ? text : "";
    if (hasCaption(window.style)) user_.painting().repaintFrame(window.handle);
    return TRUE;
}

LRESULT DefaultProcedure::getText(const Window& window, WPARAM size, LPARAM lParam) {
    auto buffer = static_cast<char*>(user_.farPointers().resolve(lParam));
    // A size of 0 must stop here, as the subtraction below would wrap round to a huge length.
    if (!buffer || size == 0) return 0;
    // The size counts the closing zero: "Hello" with a size of 4 copies "Hel" and returns 3.
    size_t length = std::min(window.text.size(), size_t(size) - 1);
    std::memcpy(buffer, window.text.data(), length);
    buffer[length] = '\0';
    return LRESULT(length);
}

}  // namespace velquin::user
