#include "animation/Intro.h"

#include "animation/Random.h"
#include "host/Int16.h"
#include "settings/SettingsStore.h"

IntroStateRecord IntroState = {IntroKindNotChosen, 0, 0, 0};

/* Once per run: introType -3 means no intro, -2 black at once, -1 (or no
   key) a random kind, anything else its signed remainder by 14. Returns 0
   when there is no intro. */
static BOOL ChooseIntroKind(void)
{
    /* GetPrivateProfileInt hands back 16 bits; "-1" comes back as 0xFFFF. */
    short introType = (short)GetPrivateProfileInt(introSection, "introType", -1, SaverStrings.iniFileName);

    if (introType == -3) {
        IntroState.introActive = 0;
        IntroState.introKind = 0;
        return FALSE;
    }
    if (introType == -2) {
        IntroState.introKind = 13;
    } else if (introType == -1) {
        WriteIntSetting(introSection, "introType", -1);
        IntroState.introKind = Mod16(NextRandom(), 14);
    } else {
        IntroState.introKind = Mod16(introType, 14);
    }
    IntroState.introActive = 1;
    return TRUE;
}

WORD IntroTick(HWND window)
{
    RECT clientRect;
    HDC dc;

    if (IntroState.introKind == IntroKindNotChosen && !ChooseIntroKind()) return 0;
    if (!IntroState.introActive) return 0;

    GetClientRect(window, &clientRect);
    dc = GetDC(window);
    ShowCursor(FALSE);
    RunIntroStep(window, dc, &clientRect);
    if (!IntroState.introActive) {
        /* A stock brush: not to be deleted. */
        FillRect(dc, &clientRect, (HBRUSH)GetStockObject(BLACK_BRUSH));
    }
    ShowCursor(TRUE);
    ReleaseDC(window, dc);
    return 1;
}

void RunIntroStep(HWND window, HDC dc, const RECT FAR* clientRect)
{
    short kind = IntroState.introKind;

    (void)window;
    /* Compared unsigned, so that 13 and every negative kind end at once. */
    if ((WORD)kind > 12) {
        IntroState.introActive = 0;
        return;
    }
    switch (kind) {
    case 0:
    case 1:
        IntroRings(kind, clientRect, dc);
        break;
    case 2:
        IntroSquares(clientRect, dc);
        break;
    case 3:
    case 4:
    case 5:
    case 6:
        IntroSlide(kind - 3, clientRect, dc);
        break;
    case 7:
    case 8:
    case 9:
    case 10:
        IntroBlocks(kind - 7, clientRect, dc);
        break;
    case 11:
        IntroZoomOut(clientRect, dc);
        break;
    default:
        IntroMelt(clientRect, dc);
        break;
    }
}
