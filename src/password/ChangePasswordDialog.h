/* The change-password dialog of configure mode: sets the first password,
   or changes or removes the stored one once the old one has been typed. */
#pragma once

#include <windows.h>

extern HWND oldEdit, newEdit, confirmEdit;
extern HWND oldLabel, newLabel, confirmLabel;
extern HWND changeOkButton;
/* The stored (encoded) password as read when the dialog opened; empty in
   first-password mode. */
extern char storedPassword[21];
/* WinHelp's answer to the last help request, kept for the whole run. */
extern BOOL helpStarted;

BOOL FAR PASCAL DLGCHANGEPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
