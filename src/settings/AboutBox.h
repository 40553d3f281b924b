/* The About box, owned by the configuration dialog. */
#pragma once

#include <windows.h>

/* Shows it modally; when its procedure instance cannot be made, nothing. */
void ShowAboutBox(HWND owner);

BOOL FAR PASCAL ABOUTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
