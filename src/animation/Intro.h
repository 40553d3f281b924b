/* The intro: the transition from the desktop image to a black screen, one
   step per timer tick, before the polygon starts. */
#pragma once

#include <windows.h>

#define IntroKindNotChosen ((short)0xED99)

struct IntroStateRecord {
    short introKind;
    BOOL introActive;
    short introStep;
    BOOL introStarted;
};

extern IntroStateRecord IntroState;

/* One tick of the intro: nonzero when the intro used the tick (the tick on
   which it ends included), 0 when there is no intro or it is over. */
WORD IntroTick(HWND window);

/* Hands the tick to the effect of introKind; a kind outside 0 to 12 ends
   the intro. clientRect has left = top = 0. */
void RunIntroStep(HWND window, HDC dc, const RECT FAR* clientRect);

/* The effects. Each draws one step into dc inside clientRect, keeps its
   progress in IntroState, and on the call that finds its end clears
   introActive and draws nothing. */
void IntroRings(short variant, const RECT FAR* clientRect, HDC dc);
void IntroSquares(const RECT FAR* clientRect, HDC dc);
void IntroSlide(short direction, const RECT FAR* clientRect, HDC dc);
void IntroBlocks(short operation, const RECT FAR* clientRect, HDC dc);
void IntroZoomOut(const RECT FAR* clientRect, HDC dc);
void IntroMelt(const RECT FAR* clientRect, HDC dc);
