#include "password/PasswordPrompt.h"

/* Its dialog arrives with template 2001; until then nothing reaches it. */
BOOL FAR PASCAL DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)dialog;
    (void)message;
    (void)wParam;
    (void)lParam;
    return FALSE;
}
