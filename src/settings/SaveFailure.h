/* The message box of a failed save: the configuration dialog's OK and the
   change-password dialog show it when the platform could not write
   control.ini. */
#pragma once

#include <windows.h>

/* String ids of the first line: what could not be saved. */
#define SETTINGS_NOT_SAVED 1010
#define PASSWORD_NOT_SAVED 1011

/* Right after the failed write: the stop box, owned by the dialog, with the
   line of whatId and the reason the platform gives for the failure. */
void ShowSaveFailure(HWND owner, UINT whatId);
