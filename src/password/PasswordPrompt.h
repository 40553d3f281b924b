/* The password prompt shown at wake-up when protection is on. */
#pragma once

#include <windows.h>

BOOL FAR PASCAL DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
