#include "animation/SaverWindow.h"

#include "animation/Intro.h"
#include "animation/Polygon.h"
#include "host/SaverDefaultProc.h"
#include "settings/SettingsStore.h"

UINT saverTimer = 0;
BOOL firstEraseDone = 0;

static void SaverCreate(HWND window)
{
    LoadSaverStrings();
    LoadSaverSettings();
    /* Creation goes on without a timer: the desktop image then simply stays. */
    saverTimer = SetTimer(window, SAVER_TIMER_ID, SaverSettings.Speed, NULL);
    PolygonStart();
    firstEraseDone = 0;
}

static void SaverErase(HWND window, HDC dc)
{
    RECT client;

    /* The first erase is left undone, so the intro starts from the desktop image. */
    if (!firstEraseDone) {
        firstEraseDone = 1;
        return;
    }
    GetClientRect(window, &client);
    FillRect(dc, &client, HBRUSH(GetStockObject(BLACK_BRUSH)));
}

LRESULT FAR PASCAL SCREENSAVERPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        SaverCreate(window);
        break;

    case WM_ERASEBKGND:
        SaverErase(window, HDC(wParam));
        return 0;

    case WM_TIMER:
        /* Whatever the timer's id: the saver has only one. */
        if (!IntroTick(window)) PolygonStep(window);
        break;

    case WM_DESTROY:
        if (saverTimer) KillTimer(window, SAVER_TIMER_ID);
        break;
    }
    return SaverDefaultProc(window, message, wParam, lParam);
}
