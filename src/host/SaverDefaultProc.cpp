#include "host/SaverDefaultProc.h"

#include "host/Int16.h"
#include "host/SaverMain.h"
#include "password/PasswordPrompt.h"
#include "settings/SettingsStore.h"

POINT cursorBaseline;
BOOL cursorBaselineSet = 0;
BOOL wakeInProgress = 0;

static LRESULT WakeUp(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    /* A check is running (its prompt's loop dispatches to us too), or a
       successful one has already asked the window to close. */
    if (wakeInProgress) return 0;
    wakeInProgress = 1;

    if (VerifyPasswordOnWake(saverWindow)) {
        /* Posted, so that the window closes from the main loop; wakeInProgress
           stays set and swallows the input that arrives until then. */
        PostMessage(window, WM_CLOSE, 0, 0);
    } else {
        wakeInProgress = 0;
        SetFocus(window);
        if (message == WM_MOUSEMOVE) cursorBaselineSet = 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

static short Distance16(short a, short b)
{
    short d = Sub16(a, b);
    return d < 0 ? Neg16(d) : d;
}

/* The position comes from GetCursorPos, not from lParam, and counts from the
   baseline, so that slow creeping adds up. */
static LRESULT MovementTest(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    POINT current;

    if (!cursorBaselineSet) {
        GetCursorPos(&cursorBaseline);
        cursorBaselineSet = 1;
        return DefWindowProc(window, message, wParam, lParam);
    }
    GetCursorPos(&current);
    if (Add16(Distance16(current.x, cursorBaseline.x), Distance16(current.y, cursorBaseline.y)) <= 3)
        return DefWindowProc(window, message, wParam, lParam);
    return WakeUp(window, message, wParam, lParam);
}

/* The pointer ends one pixel up and to the right, or up and to the left when
   the platform did not carry out the first move in either coordinate. */
static void NudgePointer(void)
{
    POINT before, after;
    short finalX;

    GetCursorPos(&before);
    SetCursorPos(Add16(before.x, 1), Add16(before.y, 1));
    GetCursorPos(&after);
    if (after.x != Add16(before.x, 1) && after.y != Add16(before.y, 1))
        finalX = Sub16(before.x, 1);
    else
        finalX = Add16(before.x, 1);
    SetCursorPos(finalX, Sub16(before.y, 1));
}

LRESULT SaverDefaultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DESTROY:
        PostQuitMessage(0);
        break;

    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
        if (wParam == 0) return MovementTest(window, message, wParam, lParam);
        break;

    case WM_SETCURSOR:
        SetCursor(nullptr);
        break;

    case WM_NCACTIVATE:
        /* Keeps the saver window active, except while the prompt needs the activation. */
        if (wParam == 0 && !wakeInProgress) return 0;
        break;

    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return WakeUp(window, message, wParam, lParam);

    case WM_SYSCOMMAND:
        /* Neither a second screen-saver start nor Close may end the saver. */
        if (wParam == SC_SCREENSAVE || wParam == SC_CLOSE) return 0;
        break;

    case WM_MOUSEMOVE:
        return MovementTest(window, message, wParam, lParam);

    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        NudgePointer();
        return WakeUp(window, message, wParam, lParam);
    }
    return DefWindowProc(window, message, wParam, lParam);
}

WORD VerifyPasswordOnWake(HWND window)
{
    HINSTANCE instance;
    FARPROC dialogProc;
    short result;

    instance = HINSTANCE(GetWindowWord(window, GWW_HINSTANCE));
    /* Read from the file at every wake-up, so that a change made meanwhile counts. */
    if (GetPrivateProfileInt(SaverStrings.appName, SaverStrings.protectedKey, 0, SaverStrings.iniFileName) == 0)
        return 1;

    dialogProc = MakeProcInstance(DLGGETPASSWORD, instance);
    if (!dialogProc) return 0;
    /* A prompt that cannot be made (-1) counts as a failed check. */
    result = DialogBox(instance, MAKEINTRESOURCE(2001), window, dialogProc);
    FreeProcInstance(dialogProc);
    return result == 1 ? 1 : 0;
}
