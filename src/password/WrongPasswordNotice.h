/* The notice that the prompt shows over itself after a wrong password. */
#pragma once

#include <windows.h>

/* 0 while the notice is open, 1 once a command has ended it. */
extern BOOL wrongNoticeClosing;

BOOL FAR PASCAL DLGINVALIDPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
