#include "host/HelpHook.h"

#include "host/SaverMain.h"

/* A dialog is not a child window, so the walk from a control ends at its own
   dialog, never at the dialog that owns it. */
static HWND TopLevelWindowOf(HWND window)
{
    HWND parent;

    while (GetWindowLong(window, GWL_STYLE) & WS_CHILD) {
        parent = HWND(GetWindowWord(window, GWW_HWNDPARENT));
        if (!parent) break;
        window = parent;
    }
    return window;
}

LRESULT FAR PASCAL HELPMESSAGEFILTERHOOKFUNCTION(short code, WPARAM wParam, LPARAM lParam)
{
    MSG FAR* message;
    HWND target;

    if (code < 0) return DefHookProc(code, wParam, lParam, &nextHook);
    /* Message boxes and menus: processed as usual, and no later filter sees them. */
    if (code > 0) return 0;

    message = (MSG FAR*)FarPointer(lParam);
    if (message->message != WM_KEYDOWN || message->wParam != VK_F1) return DefHookProc(code, wParam, lParam, &nextHook);

    /* A key-down without a window has nobody to ask for help; it is swallowed all the same. */
    if (message->hwnd) {
        target = TopLevelWindowOf(message->hwnd);
        PostMessage(target, helpMessage, 0, 0);
    }
    return 1;
}
