/* Start-up and the two modes: the saver's full-screen window with its
   message loop, or the configuration dialog. */
#pragma once

#include <windows.h>

extern HINSTANCE appInstance;
extern UINT helpMessage;
extern FARPROC helpHookInstance;
extern FARPROC nextHook;
extern HWND saverWindow;

/* The program's entry; its result is the exit code. */
WORD PASCAL SaverMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, short showCommand);

/* 1 when the saver window exists, 0 when it was refused. */
WORD CreateSaverWindow(HINSTANCE instance, HINSTANCE previousInstance);

/* 1 when the dialog was run or skipped, 0 when its procedure instance could not be made. */
WORD RunConfigureDialog(HINSTANCE instance, WORD withOwner);
