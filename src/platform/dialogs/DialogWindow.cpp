/*
 * Runs the window procedure shared by the platform's dialogs. A message goes first to the
 * procedure kept in the window's DialogState, and to the default handling only if that procedure
 * declines it and the window still exists. The default handling moves the focus through
 * DialogNavigation and DialogFocus, and keeps the default id and the last focused control in the
 * same DialogState. A window without that state gets the default handling alone.
 */
#include "DialogWindow.h"

#include "DialogFocus.h"
#include "DialogNavigation.h"
#include "DialogState.h"
#include "gdi/Gdi.h"
#include "user/Activation.h"
#include "user/DefaultProcedure.h"
#include "user/Pointer.h"
#include "user/ProcedureCalls.h"
#include "user/SystemColors.h"
#include "user/User.h"
#include "user/Window.h"
#include "user/WindowClasses.h"
#include "user/WindowTree.h"

namespace velquin::dialogs {

namespace {

// The messages whose result is the dialog procedure's own value rather than
// the stored message result.
bool resultIsProcedures(UINT message) { return message == WM_INITDIALOG || message == WM_CTLCOLOR; }

BOOL callDialogProcedure(user::User& user, DialogState& state, HWND dialog, UINT message, WPARAM wParam,
                         LPARAM lParam) {
    // The program's own procedure wins when both are set; with neither, FALSE passes the message
    // on to the default handling.
    if (state.programProcedure) return user.calls().dialog(state.programProcedure, dialog, message, wParam, lParam);
    if (state.platformProcedure) return state.platformProcedure(dialog, message, wParam, lParam);
    return FALSE;
}

LRESULT eraseFace(user::User& user, HWND dialog, HDC dc) {
    const user::Window* window = user.tree().find(dialog);
    user::fillWithSystemColor(user.gdi(), dc, window->clientRect(), COLOR_WINDOW);
    return 1;
}

}  // namespace

DialogState* dialogStateOf(user::User& user, HWND window) {
    user::Window* w = user.tree().find(window);
    // The cast gives null for a window without class data and for one whose data is of another
    // class.
    return w ? dynamic_cast<DialogState*>(w->classData.get()) : nullptr;
}

HWND dialogOf(user::User& user, HWND window) {
    // Only a child window's parent is followed, so the search ends at the first window that is not
    // a child.
    for (const user::Window* w = user.tree().find(window); w; w = w->isChild() ? user.tree().find(w->parent) : nullptr)
        if (dynamic_cast<DialogState*>(w->classData.get())) return w->handle;
    return HWND();
}

void DialogWindow::registerClass(user::WindowClasses& classes) {
    WNDCLASS record{};
    record.style = CS_DBLCLKS;
    record.lpfnWndProc = procedure;
    record.hCursor = user::Pointer::kArrow;
    record.lpszClassName = kClassName;
    classes.add(record, false);
}

LRESULT CALLBACK DialogWindow::procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    user::User& user = user::User::current();
    if (DialogState* state = dialogStateOf(user, dialog)) {
        BOOL handled = callDialogProcedure(user, *state, dialog, message, wParam, lParam);
        // For these two messages even FALSE is the final answer, and the default handling never
        // sees them.
        if (resultIsProcedures(message)) return handled;
        if (handled) return 0;
        // The dialog procedure may have destroyed the window, and eraseFace uses the window it
        // looks up without testing for null.
        if (!user.tree().find(dialog)) return 0;
    }
    return defaultHandling(user, dialog, message, wParam, lParam);
}

LRESULT DialogWindow::defaultHandling(user::User& user, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogState* state = dialogStateOf(user, dialog);
    switch (message) {
        case WM_ERASEBKGND: return eraseFace(user, dialog, HDC(wParam));
        case WM_CLOSE: {
            HWND cancel = DialogNavigation(user, dialog).item(IDCANCEL);
            // Sent whether or not the dialog has a Cancel control; the low word carries its
            // handle, the high word BN_CLICKED.
            user.sendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELONG(cancel.value, BN_CLICKED));
            return 0;
        }
        case WM_ACTIVATE: activated(user, dialog, wParam != WA_INACTIVE); return 0;
        case WM_SETFOCUS: activated(user, dialog, true); return 0;
        case DM_SETDEFID:
            if (state) {
                state->defaultId = wParam;
                DialogFocus(user, dialog).updateDefaultLook();
            }
            return TRUE;
        // With default id 1 the low word is 1 and the high word DC_HASDEFID; with id 0 the whole
        // result is 0.
        case DM_GETDEFID: return state && state->defaultId ? MAKELONG(state->defaultId, DC_HASDEFID) : 0;
        case WM_NEXTDLGCTL: nextControl(user, dialog, wParam, lParam); return 0;
        default: return user.defaults().handle(dialog, message, wParam, lParam);
    }
}

void DialogWindow::nextControl(user::User& user, HWND dialog, WPARAM wParam, LPARAM lParam) {
    DialogNavigation navigation(user, dialog);
    HWND target;
    // A non-zero low word makes wParam the control's handle; otherwise wParam is a direction, 0
    // for the next tab stop and anything else for the previous.
    if (LOWORD(DWORD(lParam)))
        target = HWND(wParam);
    else
        target = navigation.nextTabStop(user.activation().focus(), wParam != 0);
    // Refuses a window outside the dialog or nested inside one of its controls.
    if (target && navigation.controlOf(target) == target) DialogFocus(user, dialog).giveFocus(target);
}

void DialogWindow::activated(user::User& user, HWND dialog, bool active) {
    DialogState* state = dialogStateOf(user, dialog);
    if (!state) return;
    DialogNavigation navigation(user, dialog);
    HWND focus = user.activation().focus();
    if (!active) {
        // A focus outside the dialog leaves the earlier saved control in place.
        if (navigation.controlOf(focus)) state->savedFocus = focus;
        return;
    }
    // The dialog itself never keeps the focus: it goes back to the control that had it.
    if (navigation.controlOf(focus)) return;
    HWND back = state->savedFocus;
    // Nothing may have been saved yet, or the saved control may have left the dialog since.
    if (!back || !navigation.controlOf(back)) back = navigation.firstTabStop();
    if (back) user.activation().setFocus(back);
}

}  // namespace velquin::dialogs
