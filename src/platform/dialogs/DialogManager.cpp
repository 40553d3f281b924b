/*
 * Runs modal dialogs from request to result. The request is checked, the dialog is built and
 * initialised, its owner is disabled while the loop runs, and afterwards the dialog is destroyed
 * and its owner activated. The result and the ended mark live in the state attached to the dialog
 * window, so ending a dialog only writes there and the loop notices it. Handlers can destroy the
 * dialog during a message, which is why the state is looked up again after messages have run.
 */
#include "DialogManager.h"

#include <memory>

#include "DialogBuilder.h"
#include "DialogFocus.h"
#include "DialogKeyboard.h"
#include "DialogNavigation.h"
#include "DialogState.h"
#include "DialogWindow.h"
#include "kernel/Kernel.h"
#include "user/Activation.h"
#include "user/DisabledWindows.h"
#include "user/MessageLoop.h"
#include "user/User.h"
#include "user/Window.h"
#include "user/WindowClasses.h"
#include "user/WindowManager.h"
#include "user/WindowTree.h"

namespace velquin::dialogs {

namespace {

// The id of the first control that looks like the default push button, or 0.
WORD firstDefaultPushButton(user::User& user, HWND dialog) {
    for (HWND control : DialogNavigation(user, dialog).controls())
        if (DialogFocus(user, dialog).dialogCode(control) & DLGC_DEFPUSHBUTTON) return user.tree().find(control)->id;
    return 0;
}

}  // namespace

DialogManager::DialogManager(user::User& user) : user_(user) {
    DialogWindow::registerClass(user_.classes());
    // When the focus passes between two dialogs, both are updated: the one left falls back to its
    // default id's button. A move inside one dialog updates it once.
    user_.activation().onFocusChanged = [this](HWND previous, HWND now) {
        HWND before = dialogOf(user_, previous);
        HWND after = dialogOf(user_, now);
        if (before) DialogFocus(user_, before).updateDefaultLook();
        if (after && after != before) DialogFocus(user_, after).updateDefaultLook();
    };
}

// The callback holds this object's address, so it must not stay registered after the manager is
// gone.
DialogManager::~DialogManager() { user_.activation().onFocusChanged = nullptr; }

bool DialogManager::isDialog(HWND window) const { return dialogStateOf(user_, window) != nullptr; }

short DialogManager::run(const DialogRequest& request) {
    if (!request.dialogTemplate) return notMade();
    auto state = std::make_unique<DialogState>();
    if (request.programProcedure) {
        state->programProcedure = user_.kernel().dialogProcedure(request.programProcedure);
        if (!state->programProcedure) return notMade();
    } else if (request.platformProcedure) {
        state->platformProcedure = request.platformProcedure;
    } else {
        return notMade();
    }
    user::WindowTree& tree = user_.tree();
    // A control given as owner is replaced by its top-level window, which is the one to disable
    // and activate again.
    HWND owner = request.owner ? tree.topLevelOf(request.owner) : HWND();
    if (request.owner && !owner) return notMade();

    HWND dialog = DialogBuilder(user_).build(*request.dialogTemplate, owner, request.instance, std::move(state));
    if (!dialog) return notMade();
    // This is set before WM_INITDIALOG is sent, so it cannot overwrite anything the procedure does
    // to the default there.
    dialogStateOf(user_, dialog)->defaultId = firstDefaultPushButton(user_, dialog);
    HWND firstTabStop = DialogNavigation(user_, dialog).firstTabStop();
    LRESULT focusFirst = user_.sendMessage(dialog, WM_INITDIALOG, WPARAM(firstTabStop.value), request.initParam);
    // The procedure may have destroyed the dialog while handling WM_INITDIALOG. That returns -1
    // without notMade, because the dialog had been made.
    DialogState* running = dialogStateOf(user_, dialog);
    if (!running) return -1;
    if (focusFirst && firstTabStop && !running->ended) DialogFocus(user_, dialog).giveFocus(firstTabStop);

    bool quit = false;
    {
        // The inner block ends the owner's disabling before the dialog is destroyed, so the owner
        // can take the activation afterwards.
        user::DisabledWindows disabledOwner(user_, {owner});
        if ((request.dialogTemplate->style & WS_VISIBLE) && !running->ended)
            user_.windows().show(dialog, SW_SHOWNORMAL);
        quit = !runLoop(dialog, request.filterCode);
    }
    running = dialogStateOf(user_, dialog);
    // A dialog destroyed without being ended has no state left to read and gives -1. So does a run
    // ended by WM_QUIT, whatever result was stored.
    short result = running ? running->result : short(-1);
    if (tree.find(dialog)) user_.windows().destroy(dialog);
    const user::Window* ownerWindow = tree.find(owner);
    if (ownerWindow && tree.isShown(*ownerWindow) && user_.activation().active() != owner)
        user_.activation().activate(owner, WA_ACTIVE);
    return quit ? short(-1) : result;
}

bool DialogManager::runLoop(HWND dialog, short filterCode) {
    // Checked by the loop as its condition to go on; it also shows a dialog that is still hidden.
    auto keepRunning = [&] {
        DialogState* state = dialogStateOf(user_, dialog);
        if (!state || state->ended) return false;
        // A dialog without WS_VISIBLE shows itself once its loop finds nothing waiting.
        const user::Window* window = user_.tree().find(dialog);
        if (!window->visible() && user_.loop().nothingWaiting()) user_.windows().show(dialog, SW_SHOWNORMAL);
        return true;
    };
    auto handle = [&](MSG& message) { return isDialogMessage(dialog, message); };
    return user_.runModalLoop(filterCode, keepRunning, handle);
}

bool DialogManager::end(HWND dialog, short result) {
    DialogState* state = dialogStateOf(user_, dialog);
    if (!state) return false;
    // Nothing is destroyed here, so the procedure that ends its dialog can go on using the window
    // until it returns. If this happens during WM_INITDIALOG, run neither sets the focus nor shows
    // the dialog up front.
    state->result = result;
    state->ended = true;
    return true;
}

bool DialogManager::isDialogMessage(HWND dialog, MSG& message) {
    if (!isDialog(dialog)) return false;
    return DialogKeyboard(user_, dialog).handle(message);
}

}  // namespace velquin::dialogs
