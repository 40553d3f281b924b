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
