/* Configure mode: the configuration dialog and what it needs registered. */
#pragma once

#include <windows.h>

/* The set-password button and the OK button, taken when the dialog opens. */
extern HWND passwordButton;
extern HWND configOkButton;

BOOL FAR PASCAL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

/* Nonzero when the dialog may be shown. */
WORD RegisterConfigureClasses(HINSTANCE instance);
