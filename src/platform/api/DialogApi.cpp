// Dialogs, their controls, message boxes and help, as the program calls
// them: each forwards to the dialog manager or the window system and records
// the call in the trace. A password field's text is recorded as asterisks.
#include <string>

#include "api/ApiCalls.h"
#include "base/CodePage1252.h"
#include "base/TraceJson.h"
#include "base/Faults.h"
#include "dialogs/DialogIntegers.h"
#include "dialogs/DialogManager.h"
#include "dialogs/DialogNavigation.h"
#include "kernel/Kernel.h"
#include "messagebox/MessageBoxDialog.h"
#include "user/HelpEngine.h"
#include "user/SystemMenus.h"
#include "user/User.h"
#include "user/Window.h"
#include "user/WindowClasses.h"
#include "user/WindowManager.h"
#include "user/WindowTree.h"
#include "windows.h"

namespace json = velquin::json;
namespace dialogs = velquin::dialogs;
using namespace velquin::api;

namespace {

// Common path of DialogBox and DialogBoxParam. The result is -1 when a fault is injected, the
// template is not found or the procedure is null; otherwise it is what the dialog manager's run
// returns.
short runDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, FARPROC dialogProc, LPARAM initParam) {
    // Tested before anything else, so an injected failure leaves the kernel and the dialog manager
    // untouched.
    if (windowSystem().faults().shouldFail("DialogBox")) return -1;
    dialogs::DialogRequest request;
    request.dialogTemplate = windowSystem().kernel().findDialog(instance, templateName);
    request.owner = owner;
    request.instance = instance;
    request.programProcedure = dialogProc;
    request.initParam = initParam;
    if (!request.dialogTemplate || !dialogProc) return -1;
    return windowSystem().dialogs().run(request);
}

// Callers treat a null handle as "no such control": they skip the operation but still record the
// call.
HWND itemOf(HWND dialog, short id) { return dialogs::DialogNavigation(windowSystem(), dialog).item(id); }

// Both tests are needed: the low style bits have a meaning of their own in each window class, so
// the ES_PASSWORD bit says nothing about a control that is not an edit field. A handle without a
// window counts as no password field.
bool isPasswordField(HWND control) {
    const velquin::user::Window* window = windowSystem().tree().find(control);
    return window && velquin::cp1252::equalWithoutCase(window->windowClass->name, "EDIT") &&
           (window->style & ES_PASSWORD);
}

// A text as the trace shows it: masked when it belongs to a password field.
std::string textInTrace(HWND control, LPCSTR text) {
    return isPasswordField(control) ? json::value(json::MaskedText{text}) : json::value(json::Text{text});
}

std::string textOf(HWND control) {
    velquin::user::WindowManager& windows = windowSystem().windows();
    // One byte more than the text for the closing zero. For "42" the buffer has 3 bytes, getText
    // reports 2, and the resize below drops the zero again.
    std::string text(size_t(windows.textLength(control)) + 1, '\0');
    short length = windows.getText(control, text.data(), short(text.size()));
    // A negative length is raised to 0 first; cast directly to size_t it would become a huge size.
    text.resize(size_t(std::max<short>(length, 0)));
    return text;
}

}  // namespace

// Recorded only after the dialog has ended, so in the trace the calls made by its procedure stand
// before the DialogBox line that caused them.
short DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, FARPROC dialogProc) {
    short result = runDialog(instance, templateName, owner, dialogProc, 0);
    trace().call("DialogBox", result, instance, json::ResourceName{templateName}, owner, dialogProc);
    return result;
}

short DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, FARPROC dialogProc, LPARAM initParam) {
    short result = runDialog(instance, templateName, owner, dialogProc, initParam);
    trace().call("DialogBoxParam", result, instance, json::ResourceName{templateName}, owner, dialogProc, initParam);
    return result;
}

void EndDialog(HWND dialog, short result) {
    windowSystem().dialogs().end(dialog, result);
    trace().callVoid("EndDialog", dialog, result);
}

HWND GetDlgItem(HWND dialog, short id) {
    HWND item = itemOf(dialog, id);
    trace().call("GetDlgItem", item, dialog, id);
    return item;
}

short GetDlgCtrlID(HWND control) {
    const velquin::user::Window* window = windowSystem().tree().find(control);
    // Only a child window has a control id; any other window, or an unknown handle, answers 0
    // whatever its id field holds.
    short id = window && window->isChild() ? short(window->id) : short(0);
    trace().call("GetDlgCtrlID", id, control);
    return id;
}

void SetDlgItemText(HWND dialog, short id, LPCSTR text) {
    HWND item = itemOf(dialog, id);
    if (item) windowSystem().windows().setText(item, text);
    trace().callVoid("SetDlgItemText", dialog, id, json::Raw{textInTrace(item, text)});
}

short GetDlgItemText(HWND dialog, short id, LPSTR buffer, short size) {
    HWND item = itemOf(dialog, id);
    short length = 0;
    if (buffer && size > 0) {
        // Emptied up front, so a missing control leaves the caller an empty string and length 0
        // instead of old buffer contents.
        buffer[0] = '\0';
        if (item) length = windowSystem().windows().getText(item, buffer, size);
    }
    // What the program copies out of a password field stays masked wherever it goes next.
    if (buffer && size > 0) {
        // The mark belongs to the memory, not to the control. Buffers are often on the stack and
        // their addresses return in later calls, so a plain field must clear a mark that an
        // earlier password read left there; otherwise its harmless text would be masked too.
        if (isPasswordField(item))
            trace().markSecret(buffer, size_t(size));
        else
            trace().forgetSecret(buffer, size_t(size));
    }
    // With a size of 0 or less the buffer was never written and may lack a closing zero, so the
    // trace gets a null text instead of reading it.
    json::Raw out{textInTrace(item, size > 0 ? buffer : nullptr)};
    trace().callWithOut("GetDlgItemText", length, out, dialog, id, nullptr, size);
    return length;
}

// isSigned decides how a value with its top bit set is written: as a negative number or as a large
// positive one.
void SetDlgItemInt(HWND dialog, short id, UINT value, BOOL isSigned) {
    HWND item = itemOf(dialog, id);
    std::string text = dialogs::formatDialogInteger(value, isSigned != 0);
    if (item) windowSystem().windows().setText(item, text.c_str());
    trace().callVoid("SetDlgItemInt", dialog, id, value, isSigned);
}

UINT GetDlgItemInt(HWND dialog, short id, BOOL FAR* translated, BOOL isSigned) {
    HWND item = itemOf(dialog, id);
    std::optional<UINT> value;
    if (item) value = dialogs::parseDialogInteger(textOf(item), isSigned != 0);
    BOOL ok = value ? TRUE : FALSE;
    if (translated) *translated = ok;
    // 0 stands both for the text "0" and for text that is no number or a missing control; only
    // translated tells them apart, and it may be null when the caller does not care.
    UINT result = value.value_or(0);
    trace().callWithOut("GetDlgItemInt", result, ok, dialog, id, nullptr, isSigned);
    return result;
}

void CheckDlgButton(HWND dialog, short id, UINT check) {
    // Sent as a message so that the control's own procedure changes the state, as it would for a
    // direct BM_SETCHECK.
    if (HWND item = itemOf(dialog, id)) windowSystem().sendMessage(item, BM_SETCHECK, check, 0);
    trace().callVoid("CheckDlgButton", dialog, id, check);
}

UINT IsDlgButtonChecked(HWND dialog, short id) {
    HWND item = itemOf(dialog, id);
    UINT checked = item ? UINT(windowSystem().sendMessage(item, BM_GETCHECK, 0, 0)) : 0;
    trace().call("IsDlgButtonChecked", checked, dialog, id);
    return checked;
}

LRESULT SendDlgItemMessage(HWND dialog, short id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND item = itemOf(dialog, id);
    // A missing control gives 0, which the caller cannot tell from a control that answered 0.
    LRESULT result = item ? windowSystem().sendMessage(item, message, wParam, lParam) : 0;
    trace().call("SendDlgItemMessage", result, dialog, id, message, wParam, lParam);
    return result;
}

BOOL IsDialogMessage(HWND dialog, LPMSG message) {
    // A null message counts as not handled, and the trace then shows an empty MSG. After TRUE the
    // caller must not translate or dispatch the message again, since it has already been
    // processed.
    BOOL handled = message && windowSystem().dialogs().isDialogMessage(dialog, *message) ? TRUE : FALSE;
    trace().call("IsDialogMessage", handled, dialog, message ? *message : MSG{});
    return handled;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    HWND next = dialogs::DialogNavigation(windowSystem(), dialog).nextTabStop(control, previous != 0);
    trace().call("GetNextDlgTabItem", next, dialog, control, previous);
    return next;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    HWND next = dialogs::DialogNavigation(windowSystem(), dialog).nextInGroup(control, previous != 0);
    trace().call("GetNextDlgGroupItem", next, dialog, control, previous);
    return next;
}

HMENU GetSystemMenu(HWND window, BOOL revert) {
    auto& user = windowSystem();
    const velquin::user::Window* w = user.tree().find(window);
    // With revert set, the window's changes to its menu are dropped; the password prompt relies on
    // this to undo its greyed Close. An unknown window gets a null menu.
    HMENU menu = w ? user.menus().menuOf(window, w->style, revert != 0) : HMENU();
    trace().call("GetSystemMenu", menu, window, revert);
    return menu;
}

// flags carries two things at once: how item is to be read, as a command id or a position, and the
// new state. The prompt, for example, passes SC_CLOSE with MF_BYCOMMAND and the greyed state.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    BOOL result = windowSystem().menus().enableItem(menu, item, flags);
    trace().call("EnableMenuItem", result, menu, item, flags);
    return result;
}

short MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
    velquin::messagebox::MessageBoxOutcome shown =
        velquin::messagebox::MessageBoxDialog(windowSystem()).run(owner, text, caption, style);
    // A box that could not be shown is recorded with its reason as an extra output, while the
    // program gets the result unchanged and sees nothing of the reason.
    if (shown.problem.empty())
        trace().call("MessageBox", shown.result, owner, json::Text{text}, json::Text{caption}, style);
    else
        trace().callWithOut("MessageBox", shown.result, json::Text{("not shown: " + shown.problem).c_str()}, owner,
                            json::Text{text}, json::Text{caption}, style);
    return shown.result;
}

BOOL WinHelp(HWND window, LPCSTR helpFile, UINT command, DWORD data) {
    BOOL result = FALSE;
    // window and data reach only the trace; the help engine is asked with the file and the
    // command. An injected fault leaves FALSE, on which the change-password dialog shows its own
    // box.
    if (!windowSystem().faults().shouldFail("WinHelp")) result = windowSystem().help().request(helpFile, command);
    trace().call("WinHelp", result, window, json::Text{helpFile}, command, data);
    return result;
}
