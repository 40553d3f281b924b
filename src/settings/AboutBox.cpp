/*
 * Runs dialog template 150 as a modal box, which stays open until its procedure calls EndDialog.
 */
#include "settings/AboutBox.h"

#include "host/SaverMain.h"

void ShowAboutBox(HWND owner)
{
    FARPROC dialogProc;

    dialogProc = MakeProcInstance(ABOUTDLGPROC, appInstance);
    if (!dialogProc) return;
    DialogBoxParam(appInstance, MAKEINTRESOURCE(150), owner, dialogProc, 0);
    // Freed only now, because the open box is still calling through this instance.
    FreeProcInstance(dialogProc);
}

BOOL FAR PASCAL ABOUTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;

    case WM_COMMAND:
        // Escape arrives as IDCANCEL, although the template has no such button.
        if (wParam == IDOK || wParam == IDCANCEL) EndDialog(dialog, 1);
        return TRUE;
    }
    return FALSE;
}
