#include "settings/ConfigureDialog.h"

/* Its dialog arrives with template 2003; until then nothing reaches it. */
BOOL FAR PASCAL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)dialog;
    (void)message;
    (void)wParam;
    (void)lParam;
    return FALSE;
}

/* The dialog uses only the platform's own control classes. */
WORD RegisterConfigureClasses(HINSTANCE instance)
{
    (void)instance;
    return 1;
}
