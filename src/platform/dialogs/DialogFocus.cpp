/*
 * Moves the focus to a control and keeps the default look on the right push button. Both jobs rest
 * on WM_GETDLGCODE, by which a control tells what kind it is, so no class names are compared.
 */
#include "DialogFocus.h"

#include "DialogNavigation.h"
#include "DialogState.h"
#include "user/Activation.h"
#include "user/User.h"
#include "user/Window.h"
#include "user/WindowTree.h"

namespace velquin::dialogs {

namespace {
// Start 0 in the low word and end 65535 in the high word, as the 16-bit EM_SETSEL takes them.
constexpr LPARAM kWholeText = MAKELONG(0, 0xFFFF);
}

WORD DialogFocus::dialogCode(HWND control) const {
    return control ? WORD(user_.sendMessage(control, WM_GETDLGCODE, 0, 0)) : 0;
}

bool DialogFocus::isPushButton(HWND control) const {
    return (dialogCode(control) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

void DialogFocus::giveFocus(HWND control) {
    if (!control || !user_.tree().find(control)) return;
    user_.activation().setFocus(control);
    // Handlers that run during setFocus may send the focus elsewhere, so the text is selected only
    // if the control really got it.
    if (user_.activation().focus() == control && (dialogCode(control) & DLGC_HASSETSEL))
        user_.sendMessage(control, EM_SETSEL, 0, kWholeText);
}

void DialogFocus::updateDefaultLook() {
    DialogState* state = dialogStateOf(user_, dialog_);
    const user::Window* dialog = user_.tree().find(dialog_);
    if (!state || !dialog || dialog->destroying) return;
    HWND focus = DialogNavigation(user_, dialog_).controlOf(user_.activation().focus());
    HWND holder;
    if (isPushButton(focus)) {
        holder = focus;
    } else if (state->defaultId) {
        HWND button = DialogNavigation(user_, dialog_).item(short(state->defaultId));
        if (isPushButton(button)) holder = button;
    }
    // The button that had the look gives it up before the new one takes it.
    std::vector<HWND> children = dialog->children;
    // Walks a copy of the child list, because the messages sent here can change the original. The
    // first pass only takes the look away and the second only gives it. If no holder was found,
    // the first pass clears the look and the second does nothing.
    for (bool taking : {false, true}) {
        for (HWND child : children) {
            WORD code = dialogCode(child);
            if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) continue;
            bool looksDefault = (code & DLGC_DEFPUSHBUTTON) != 0;
            bool shouldLook = child == holder;
            if (looksDefault != shouldLook && shouldLook == taking)
                user_.sendMessage(child, BM_SETSTYLE, taking ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
        }
    }
}

}  // namespace velquin::dialogs
