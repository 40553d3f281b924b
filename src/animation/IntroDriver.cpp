#include "animation/Intro.h"

IntroStateRecord IntroState = {IntroKindNotChosen, 0, 0, 0};

WORD IntroTick(HWND window)
{
    (void)window;
    return 0;
}
