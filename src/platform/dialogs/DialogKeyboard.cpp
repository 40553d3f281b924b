/*
 * Decides whether a key message belongs to the dialog and acts on it if so. The target control is
 * first asked through WM_GETDLGCODE which keys it wants, and that answer is passed on to the
 * handlers for key presses and characters. A false result means that the dialog leaves the message
 * alone, so the caller can deliver it as usual. DialogNavigation picks the control to go to,
 * DialogFocus moves the focus there, and commands reach the dialog as WM_COMMAND.
 */
#include "DialogKeyboard.h"

#include "DialogFocus.h"
#include "DialogNavigation.h"
#include "user/Activation.h"
#include "user/FarPointers.h"
#include "user/Keyboard.h"
#include "user/User.h"
#include "user/Window.h"
#include "user/WindowTree.h"

namespace velquin::dialogs {

bool DialogKeyboard::handle(const MSG& message) {
    user::WindowTree& tree = user_.tree();
    if (!message.hwnd || !tree.isAncestorOrSelf(dialog_, message.hwnd)) return false;
    bool key = message.message == WM_KEYDOWN || message.message == WM_CHAR || message.message == WM_SYSCHAR;
    if (!key) return false;
    WORD code = 0;
    // A message to the dialog window itself keeps code 0, so no key is held back for a control.
    if (message.hwnd != dialog_) {
        // The control gets a pointer to the message in lParam. It points to a local copy, because
        // the message is const here, and the loan has to live until sendMessage returns.
        MSG copy = message;
        user::FarPointers::Loan loan(user_.farPointers(), &copy);
        code = WORD(user_.sendMessage(message.hwnd, WM_GETDLGCODE, message.wParam, loan.value()));
    }
    if (code & DLGC_WANTALLKEYS) return false;
    switch (message.message) {
        case WM_KEYDOWN: return keyDown(message, code);
        case WM_CHAR: return character(message, code);
        // Alt+Space is not looked up as a mnemonic, which leaves it free to open the system menu.
        case WM_SYSCHAR: return message.wParam != ' ' && mnemonic(BYTE(message.wParam));
        default: return false;
    }
}

bool DialogKeyboard::keyDown(const MSG& message, WORD code) {
    HWND focus = user_.activation().focus();
    switch (message.wParam) {
        case VK_TAB:
            if (code & DLGC_WANTTAB) return false;
            tab(user_.keyboard().shiftHeld());
            return true;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (code & DLGC_WANTARROWS) return false;
            arrow(focus, message.wParam == VK_LEFT || message.wParam == VK_UP);
            return true;
        case VK_RETURN: enter(focus); return true;
        case VK_ESCAPE:
            // Ctrl+Esc is the task list's key, not the dialog's.
            if (user_.keyboard().ctrlHeld()) return false;
            commandFor(IDCANCEL);
            return true;
        default: return false;
    }
}

bool DialogKeyboard::character(const MSG& message, WORD code) {
    if (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) return false;
    BYTE letter = BYTE(message.wParam);
    // Space and the control characters are no mnemonics; the Tab key's character 9, for example,
    // stops here.
    if (letter <= ' ') return false;
    if (mnemonic(letter)) return true;
    return false;
}

void DialogKeyboard::tab(bool previous) {
    HWND next = DialogNavigation(user_, dialog_).nextTabStop(user_.activation().focus(), previous);
    if (next) DialogFocus(user_, dialog_).giveFocus(next);
}

// With no other usable control in the group, nextInGroup gives back the focused control itself.
// The comparison with from then keeps a lone radio button from being clicked again.
void DialogKeyboard::arrow(HWND from, bool previous) {
    DialogFocus focus(user_, dialog_);
    HWND next = DialogNavigation(user_, dialog_).nextInGroup(from, previous);
    if (!next) return;
    focus.giveFocus(next);
    // Moving onto an automatic radio button chooses it, as a click would.
    if ((focus.dialogCode(next) & DLGC_RADIOBUTTON) && next != from) user_.sendMessage(next, kButtonClick, 0, 0);
}

// When no control has the id, the command is still sent, with a null handle: Escape gives IDCANCEL
// even in a dialog without a Cancel button.
void DialogKeyboard::commandFor(short id) {
    HWND button = DialogNavigation(user_, dialog_).item(id);
    const user::Window* window = user_.tree().find(button);
    // A disabled button's command cannot be given: the platform only beeps.
    if (window && !window->enabled()) {
        user_.beep();
        return;
    }
    user_.sendMessage(dialog_, WM_COMMAND, WPARAM(id), MAKELONG(button.value, BN_CLICKED));
}

void DialogKeyboard::enter(HWND focus) {
    DialogFocus dialogFocus(user_, dialog_);
    HWND control = DialogNavigation(user_, dialog_).controlOf(focus);
    if (control && dialogFocus.isPushButton(control)) {
        commandFor(short(user_.tree().find(control)->id));
        return;
    }
    // The reply holds DC_HASDEFID in its high word as a mark that the low word is a real id. A
    // reply of 0x534B0007 gives command 7; without the mark, Enter falls back to IDOK.
    LRESULT defaultId = user_.sendMessage(dialog_, DM_GETDEFID, 0, 0);
    commandFor(HIWORD(DWORD(defaultId)) == DC_HASDEFID ? short(LOWORD(DWORD(defaultId))) : short(IDOK));
}

// A letter carried by one button alone clicks it, and a button that is no push button, such as a
// check box, gets the focus first. When several controls share the letter, a button only gets the
// focus, so pressing the letter again moves on to the next one. A label counts as handled even
// when no tab stop follows it.
bool DialogKeyboard::mnemonic(BYTE letter) {
    DialogNavigation navigation(user_, dialog_);
    DialogFocus focus(user_, dialog_);
    HWND current = user_.activation().focus();
    HWND target = navigation.nextWithMnemonic(current, letter);
    if (!target) return false;
    WORD code = focus.dialogCode(target);
    bool unique = navigation.countWithMnemonic(letter) == 1;
    if (code & DLGC_STATIC) {
        // A label gives its mnemonic to the control after it.
        HWND next = navigation.tabStopAfter(target);
        if (next) focus.giveFocus(next);
        return true;
    }
    if ((code & DLGC_BUTTON) && unique) {
        if (!focus.isPushButton(target)) focus.giveFocus(target);
        user_.sendMessage(target, kButtonClick, 0, 0);
        return true;
    }
    focus.giveFocus(target);
    return true;
}

}  // namespace velquin::dialogs
