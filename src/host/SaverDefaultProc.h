/* The saver window's default handling: the wake-up policy and the end of the run. */
#pragma once

#include <windows.h>

extern POINT cursorBaseline;
extern BOOL cursorBaselineSet;
extern BOOL wakeInProgress;

LRESULT SaverDefaultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

/* 1 when the saver may end, 0 when it must go on. */
WORD VerifyPasswordOnWake(HWND window);
