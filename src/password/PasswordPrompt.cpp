#include "password/PasswordPrompt.h"

#include "host/Int16.h"
#include "password/PasswordEncoding.h"
#include "password/WrongPasswordNotice.h"
#include "settings/SettingsStore.h"

BOOL wrongPasswordShown = 0;

/* Centred on the screen whatever the template's position says. */
static void CentrePrompt(HWND dialog)
{
    RECT rect;
    short x, y;

    GetWindowRect(dialog, &rect);
    x = Add16(Div16(GetSystemMetrics(SM_CXSCREEN), 2), Div16(Sub16(rect.left, rect.right), 2));
    y = Add16(Div16(GetSystemMetrics(SM_CYSCREEN), 2), Div16(Sub16(rect.top, rect.bottom), 2));
    MoveWindow(dialog, x, y, Sub16(rect.right, rect.left), Sub16(rect.bottom, rect.top), FALSE);
}

static BOOL PromptInit(HWND dialog)
{
    SendDlgItemMessage(dialog, 108, STM_SETICON, LoadIcon(NULL, IDI_EXCLAMATION).value, 0);
    SetWindowText(dialog, saverTitle);
    CentrePrompt(dialog);
    /* Posted: the limit takes effect when the dialog's loop delivers it,
       before the user can type. */
    PostMessage(GetDlgItem(dialog, 107), EM_LIMITTEXT, 20, 0);
    ShowWindow(dialog, SW_SHOWNORMAL);
    EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
    return TRUE;
}

static BOOL PromptCancel(HWND dialog)
{
    /* Gives back the platform's own system menu, undoing the greyed Close. */
    GetSystemMenu(dialog, TRUE);
    EndDialog(dialog, 0);
    return FALSE;
}

static void ShowWrongPasswordNotice(HWND dialog)
{
    HINSTANCE instance;
    FARPROC noticeProc;

    instance = HINSTANCE(GetWindowWord(dialog, GWW_HINSTANCE));
    noticeProc = MakeProcInstance(DLGINVALIDPASSWORD, instance);
    if (!noticeProc) return;
    DialogBox(instance, MAKEINTRESOURCE(2002), dialog, noticeProc);
    FreeProcInstance(noticeProc);
}

static BOOL PromptOk(HWND dialog)
{
    char typed[21];
    char stored[21];

    GetDlgItemText(dialog, 107, typed, sizeof typed);
    GetPrivateProfileString(SaverStrings.passwordSection, SaverStrings.passwordKey, "", stored, sizeof stored,
                            SaverStrings.iniFileName);
    EncodePassword(typed);
    if (lstrcmpi(stored, typed) == 0) {
        EndDialog(dialog, 1);
        return TRUE;
    }
    /* No second try in the same prompt: the next wake-up opens a fresh one. */
    wrongPasswordShown = 1;
    ShowWrongPasswordNotice(dialog);
    wrongPasswordShown = 0;
    return PromptCancel(dialog);
}

static BOOL PromptSysCommand(HWND dialog, WPARAM command)
{
    switch (command) {
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW:
        /* Handled, so nothing is switched; the notice lets them through. */
        return wrongPasswordShown ? FALSE : (BOOL)dialog.value;
    case SC_CLOSE:
    case SC_TASKLIST:
    case SC_HOTKEY:
        return TRUE;
    }
    return FALSE;
}

BOOL FAR PASCAL DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    switch (message) {
    case WM_INITDIALOG:
        return PromptInit(dialog);

    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
        /* A deactivation is taken as handled, except by the notice that stands over the prompt. */
        return wParam == 0 && !wrongPasswordShown;

    case WM_COMMAND:
        if (wParam == IDOK) return PromptOk(dialog);
        if (wParam == IDCANCEL) return PromptCancel(dialog);
        return FALSE;

    case WM_SYSCOMMAND:
        return PromptSysCommand(dialog, wParam);
    }
    return FALSE;
}
