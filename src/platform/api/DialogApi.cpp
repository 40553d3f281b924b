// Dialogs, their controls, message boxes and help, as the program calls
// them. The dialog manager is not here yet: a dialog cannot be made, and the
// control operations do nothing harmful in the meantime.
#include "core/Platform.h"
#include "core/TraceJson.h"
#include "kernel/Kernel.h"
#include "user/HelpEngine.h"
#include "user/SystemMenus.h"
#include "user/User.h"
#include "user/Window.h"
#include "user/WindowTree.h"
#include "windows.h"

using velquin::Platform;
namespace json = velquin::json;

namespace {

Platform& platform() { return Platform::current(); }
velquin::Tracer& trace() { return Platform::current().trace(); }

short runDialog(HINSTANCE instance, LPCSTR templateName) {
    if (platform().faults().shouldFail("DialogBox")) return -1;
    // A template that cannot be found is a dialog that cannot be made. A
    // found one cannot be made either until the dialog manager arrives.
    if (!platform().kernel().findDialog(instance, templateName)) return -1;
    return -1;
}

}  // namespace

short DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, FARPROC dialogProc) {
    short result = runDialog(instance, templateName);
    trace().call("DialogBox", result, instance, json::ResourceName{templateName}, owner, dialogProc);
    return result;
}

short DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, FARPROC dialogProc, LPARAM initParam) {
    short result = runDialog(instance, templateName);
    trace().call("DialogBoxParam", result, instance, json::ResourceName{templateName}, owner, dialogProc, initParam);
    return result;
}

void EndDialog(HWND dialog, short result) { trace().callVoid("EndDialog", dialog, result); }

HWND GetDlgItem(HWND dialog, short id) {
    trace().call("GetDlgItem", HWND(), dialog, id);
    return HWND();
}

void SetDlgItemText(HWND dialog, short id, LPCSTR text) {
    trace().callVoid("SetDlgItemText", dialog, id, json::Text{text});
}

short GetDlgItemText(HWND dialog, short id, LPSTR buffer, short size) {
    if (buffer && size > 0) buffer[0] = '\0';
    trace().callWithOut("GetDlgItemText", short(0), json::Text{size > 0 ? buffer : nullptr}, dialog, id, nullptr, size);
    return 0;
}

void SetDlgItemInt(HWND dialog, short id, UINT value, BOOL isSigned) {
    trace().callVoid("SetDlgItemInt", dialog, id, value, isSigned);
}

UINT GetDlgItemInt(HWND dialog, short id, BOOL FAR* translated, BOOL isSigned) {
    if (translated) *translated = FALSE;
    trace().callWithOut("GetDlgItemInt", UINT(0), BOOL(FALSE), dialog, id, nullptr, isSigned);
    return 0;
}

void CheckDlgButton(HWND dialog, short id, UINT check) { trace().callVoid("CheckDlgButton", dialog, id, check); }

UINT IsDlgButtonChecked(HWND dialog, short id) {
    trace().call("IsDlgButtonChecked", UINT(0), dialog, id);
    return 0;
}

LRESULT SendDlgItemMessage(HWND dialog, short id, UINT message, WPARAM wParam, LPARAM lParam) {
    trace().call("SendDlgItemMessage", LRESULT(0), dialog, id, message, wParam, lParam);
    return 0;
}

HMENU GetSystemMenu(HWND window, BOOL revert) {
    auto& user = platform().user();
    const velquin::user::Window* w = user.tree().find(window);
    HMENU menu = w ? user.menus().menuOf(window, w->style, revert != 0) : HMENU();
    trace().call("GetSystemMenu", menu, window, revert);
    return menu;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    BOOL result = platform().user().menus().enableItem(menu, item, flags);
    trace().call("EnableMenuItem", result, menu, item, flags);
    return result;
}

short MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
    trace().call("MessageBox", short(0), owner, json::Text{text}, json::Text{caption}, style);
    return 0;
}

BOOL WinHelp(HWND window, LPCSTR helpFile, UINT command, DWORD data) {
    BOOL result = FALSE;
    if (!platform().faults().shouldFail("WinHelp")) result = platform().user().help().request(helpFile, command);
    trace().call("WinHelp", result, window, json::Text{helpFile}, command, data);
    return result;
}
