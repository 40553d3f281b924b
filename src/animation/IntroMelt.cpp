#include "animation/Intro.h"
#include "animation/IntroCommon.h"

/* 384 random vertical strips, each moved down by 1 to 8 pixels with black
   above. Columns and the top edge count from 0, the client area's own. */
void IntroMelt(const RECT FAR* clientRect, HDC dc)
{
    short width = Sub16(clientRect->right, clientRect->left);
    short height = Sub16(clientRect->bottom, clientRect->top);
    short shift, a, b, x1, x2;
    HBRUSH brush;
    HPEN pen;
    HGDIOBJ oldBrush, oldPen;

    if (IntroState.introStep >= 384) {
        IntroState.introActive = 0;
        return;
    }
    IntroState.introStep = Add16(IntroState.introStep, 1);

    brush = MakeBlackBrush();
    oldBrush = SelectObject(dc, brush);
    pen = MakeBlackPen();
    oldPen = SelectObject(dc, pen);

    shift = Add16(Mod16(NextRandom(), 8), 1);
    a = Mod16(NextRandom(), Add16(width, 1));
    b = Mod16(NextRandom(), Add16(width, 1));
    x1 = a < b ? a : b;
    x2 = a < b ? b : a;
    /* The strip's bottom rows leave the screen; a strip of width 0 copies
       and blackens nothing. */
    BitBlt(dc, x1, shift, Sub16(x2, x1), Sub16(height, shift), dc, x1, 0, SRCCOPY);
    Rectangle(dc, x1, 0, x2, shift);

    RestoreAndDelete(dc, oldPen, pen);
    RestoreAndDelete(dc, oldBrush, brush);
}
