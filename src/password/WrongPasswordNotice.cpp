#include "password/WrongPasswordNotice.h"

#include "settings/SettingsStore.h"

BOOL wrongNoticeClosing = 0;

static BOOL NoticeInit(HWND dialog)
{
    wrongNoticeClosing = 0;
    SendDlgItemMessage(dialog, 108, STM_SETICON, LoadIcon(NULL, IDI_HAND).value, 0);
    ShowWindow(dialog, SW_SHOWNORMAL);
    SetWindowText(dialog, saverTitle);
    /* Not centred: it stands where its template places it. */
    return TRUE;
}

static BOOL NoticeSysCommand(HWND dialog, WPARAM command)
{
    switch (command) {
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW:
        return (BOOL)dialog.value;
    case SC_TASKLIST:
    case SC_HOTKEY:
        return TRUE;
    }
    /* Close included: the platform turns it into the cancel command. */
    return FALSE;
}

BOOL FAR PASCAL DLGINVALIDPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    switch (message) {
    case WM_INITDIALOG:
        return NoticeInit(dialog);

    case WM_NCACTIVATE:
        /* Keeps the activation until a command has ended the notice. */
        return wParam == 0 && !wrongNoticeClosing;

    case WM_COMMAND:
        /* OK, Enter and the cancel command of Escape alike. */
        wrongNoticeClosing = 1;
        EndDialog(dialog, 1);
        return TRUE;

    case WM_SYSCOMMAND:
        return NoticeSysCommand(dialog, wParam);
    }
    return FALSE;
}
