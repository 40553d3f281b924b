/* The password prompt shown at wake-up when protection is on: ends with 1
   for the right password, 0 after Cancel or a wrong one. */
#pragma once

#include <windows.h>

/* 1 while the wrong-password notice stands over the prompt. */
extern BOOL wrongPasswordShown;

BOOL FAR PASCAL DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
