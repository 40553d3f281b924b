#include "password/ChangePasswordDialog.h"

#include "host/SaverMain.h"
#include "password/PasswordEncoding.h"
#include "settings/SaveFailure.h"
#include "settings/SettingsStore.h"

HWND oldEdit, newEdit, confirmEdit;
HWND oldLabel, newLabel, confirmLabel;
HWND changeOkButton;
char storedPassword[21] = "";
BOOL helpStarted = 0;

#define CHANGE_MODE (storedPassword[0] != 0)

static void EnableNewFields(BOOL enable)
{
    EnableWindow(newEdit, enable);
    EnableWindow(newLabel, enable);
    EnableWindow(confirmEdit, enable);
    EnableWindow(confirmLabel, enable);
}

static BOOL ChangeInit(HWND dialog)
{
    oldEdit = GetDlgItem(dialog, 104);
    newEdit = GetDlgItem(dialog, 105);
    confirmEdit = GetDlgItem(dialog, 106);
    changeOkButton = GetDlgItem(dialog, IDOK);
    oldLabel = GetDlgItem(dialog, 100);
    newLabel = GetDlgItem(dialog, 101);
    confirmLabel = GetDlgItem(dialog, 102);
    /* Posted: the limits take effect when the dialog's loop delivers them. */
    PostMessage(oldEdit, EM_LIMITTEXT, 20, 0);
    PostMessage(newEdit, EM_LIMITTEXT, 20, 0);
    PostMessage(confirmEdit, EM_LIMITTEXT, 20, 0);
    GetPrivateProfileString(SaverStrings.passwordSection, SaverStrings.passwordKey, "", storedPassword,
                            sizeof storedPassword, SaverStrings.iniFileName);
    if (CHANGE_MODE) {
        EnableNewFields(FALSE);
        SetFocus(oldEdit);
    } else {
        EnableWindow(oldEdit, FALSE);
        EnableWindow(oldLabel, FALSE);
        SendMessage(dialog, DM_SETDEFID, IDCANCEL, 0);
        EnableWindow(changeOkButton, FALSE);
        SetFocus(newEdit);
    }
    /* The focus has been set. */
    return FALSE;
}

/* Every notification of the field counts, a change of its text among them. */
static void OldFieldChanged(HWND dialog)
{
    char text[21];

    GetDlgItemText(dialog, 104, text, sizeof text);
    EnableNewFields(text[0] != 0);
}

static void NewFieldChanged(HWND dialog)
{
    char text[21];

    GetDlgItemText(dialog, 105, text, sizeof text);
    if (CHANGE_MODE) {
        EnableWindow(changeOkButton, TRUE);
        return;
    }
    SendMessage(dialog, DM_SETDEFID, text[0] ? IDOK : IDCANCEL, 0);
    EnableWindow(changeOkButton, text[0] != 0);
}

static void QuitHelp(HWND dialog)
{
    if (helpStarted) WinHelp(dialog, helpFileName, HELP_QUIT, 0);
}

/* The emptied fields and the focus send their notifications back here,
   which disables what an empty field leaves unusable. */
static BOOL RefuseEntry(HWND dialog, LPCSTR text, BOOL emptyOld, HWND focus)
{
    MessageBox(dialog, text, SaverStrings.changeCaption, MB_OK | MB_ICONHAND);
    SetDlgItemText(dialog, 105, "");
    SetDlgItemText(dialog, 106, "");
    if (emptyOld) SetDlgItemText(dialog, 104, "");
    SetFocus(focus);
    return FALSE;
}

static BOOL ChangeOk(HWND dialog)
{
    char oldText[21];
    char newText[21];
    char confirmText[21];

    GetDlgItemText(dialog, 104, oldText, sizeof oldText);
    EncodePassword(oldText);
    GetDlgItemText(dialog, 105, newText, sizeof newText);
    GetDlgItemText(dialog, 106, confirmText, sizeof confirmText);
    if (CHANGE_MODE && lstrcmpi(oldText, storedPassword) != 0)
        return RefuseEntry(dialog, SaverStrings.wrongOldText, TRUE, oldEdit);
    /* Compared as typed: the encoding upper-cases, so letter case cannot matter. */
    if (lstrcmpi(newText, confirmText) != 0) return RefuseEntry(dialog, SaverStrings.mismatchText, FALSE, newEdit);

    EncodePassword(newText);
    /* Written at once, whatever the configuration dialog does afterwards. A
       password that was not stored must not look set: the dialog says so and
       stays open, for another OK or for Cancel, and the old password holds. */
    if (!WritePrivateProfileString(SaverStrings.passwordSection, SaverStrings.passwordKey, newText,
                                   SaverStrings.iniFileName)) {
        ShowSaveFailure(dialog, PASSWORD_NOT_SAVED);
        return FALSE;
    }
    EndDialog(dialog, 1);
    QuitHelp(dialog);
    return TRUE;
}

static BOOL ChangeCancel(HWND dialog)
{
    EndDialog(dialog, 0);
    QuitHelp(dialog);
    return FALSE;
}

/* Help files are the platform's; when it cannot start one, an empty box says so. */
static BOOL ChangeHelp(HWND dialog)
{
    helpStarted = WinHelp(dialog, helpFileName, HELP_CONTEXT, 9000);
    if (!helpStarted) MessageBox(dialog, noHelpText, saverTitle, MB_OK);
    return FALSE;
}

static BOOL ChangeCommand(HWND dialog, WPARAM id)
{
    switch (id) {
    case 104:
        OldFieldChanged(dialog);
        return FALSE;
    case 105:
        NewFieldChanged(dialog);
        return FALSE;
    case IDOK:
        return ChangeOk(dialog);
    case IDCANCEL:
        return ChangeCancel(dialog);
    }
    return FALSE;
}

BOOL FAR PASCAL DLGCHANGEPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    /* The registered message has no fixed number to switch on. */
    if (helpMessage && message == helpMessage) return ChangeHelp(dialog);
    switch (message) {
    case WM_INITDIALOG:
        return ChangeInit(dialog);
    case WM_COMMAND:
        return ChangeCommand(dialog, wParam);
    }
    return FALSE;
}
