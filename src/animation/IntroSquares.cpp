#include "animation/Intro.h"
#include "animation/IntroCommon.h"

/* One filled black square of side 64 to 128 at a random place per tick, 128
   in all. An empty area ends at once. */
void IntroSquares(const RECT FAR* clientRect, HDC dc)
{
    short smaller = SmallerSide(clientRect);
    short size, x, y;
    HPEN pen;
    HBRUSH brush;
    HGDIOBJ oldPen, oldBrush;

    if (IntroState.introStep >= 128 || smaller <= 0) {
        IntroState.introActive = 0;
        return;
    }

    pen = MakeBlackPen();
    brush = MakeBlackBrush();
    oldBrush = SelectObject(dc, brush);
    oldPen = SelectObject(dc, pen);

    size = RandomSquareSide(smaller);
    x = RandomPlace(clientRect->left, Sub16(clientRect->right, clientRect->left), size);
    y = RandomPlace(clientRect->top, Sub16(clientRect->bottom, clientRect->top), size);
    Rectangle(dc, x, y, Add16(x, size), Add16(y, size));

    RestoreAndDelete(dc, oldBrush, brush);
    RestoreAndDelete(dc, oldPen, pen);
    IntroState.introStep = Add16(IntroState.introStep, 1);
}
