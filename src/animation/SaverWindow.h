/* The saver window's own procedure: settings, timer and polygon set up on
   creation, the desktop image kept on screen, one animation step a tick. */
#pragma once

#include <windows.h>

#define SAVER_TIMER_ID 200

extern UINT saverTimer;
extern BOOL firstEraseDone;

LRESULT FAR PASCAL SCREENSAVERPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
