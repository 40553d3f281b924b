#include "animation/Intro.h"
#include "animation/IntroCommon.h"

/* The image shrinks by 32 pixels at every side per tick, inside a growing
   black frame. */
void IntroZoomOut(const RECT FAR* clientRect, HDC dc)
{
    short left = clientRect->left, top = clientRect->top;
    short right = clientRect->right, bottom = clientRect->bottom;
    short width = Sub16(right, left);
    short height = Sub16(bottom, top);
    short s, twice, i;
    HPEN pen;
    HBRUSH hollowBrush;
    HGDIOBJ oldPen, oldBrush;

    IntroState.introStep = Add16(IntroState.introStep, 32);
    s = IntroState.introStep;
    if (Add16(left, s) >= Sub16(right, s) || Add16(top, s) >= Sub16(bottom, s)) {
        IntroState.introActive = 0;
        return;
    }

    pen = MakeBlackPen();
    oldPen = SelectObject(dc, pen);
    hollowBrush = MakeHollowBrush();
    oldBrush = SelectObject(dc, hollowBrush);

    /* The source is the image the previous tick drew (at first the whole
       area less its last column and row). The DC's stretching mode is left
       as GetDC gives it: dropped pixels are ANDed in, so the image darkens. */
    twice = Mul16(2, s);
    StretchBlt(dc, Add16(left, s), Add16(top, s), Sub16(Sub16(width, twice), 1), Sub16(Sub16(height, twice), 1), dc,
               Sub16(Add16(left, s), 32), Sub16(Add16(top, s), 32), Add16(Sub16(width, twice), 63),
               Add16(Sub16(height, twice), 63), SRCCOPY);
    for (i = Sub16(s, 32); i <= Sub16(s, 1); i++)
        Rectangle(dc, Add16(left, i), Add16(top, i), Sub16(right, i), Sub16(bottom, i));

    RestoreAndDelete(dc, oldBrush, hollowBrush);
    RestoreAndDelete(dc, oldPen, pen);
}
