/*
 * Each tick IntroRings puts a black pen and a hollow brush into the DC, lets one variant draw,
 * then puts the old objects back. Both variants keep their progress in IntroState.introStep and
 * end the effect by clearing introActive.
 */
#include "animation/Intro.h"
#include "animation/IntroCommon.h"

/* Variant 0: one outline per tick, inset by introStep. */
static void DrawClosingRing(const RECT FAR* r, HDC dc)
{
    short s = IntroState.introStep;

    // An area of 640 by 480 gets insets 0 to 239; at 240 top and bottom meet, so that tick draws
    // nothing and ends the intro.
    if (Add16(r->left, s) < Sub16(r->right, s) && Add16(r->top, s) < Sub16(r->bottom, s)) {
        Rectangle(dc, Add16(r->left, s), Add16(r->top, s), Sub16(r->right, s), Sub16(r->bottom, s));
        IntroState.introStep = Add16(s, 1);
    } else {
        IntroState.introActive = 0;
    }
}

/* Variant 1: outlines 32 pixels apart, all moving in by one per tick. Sides
   that meet still get their outline. */
static void DrawRingsApart(const RECT FAR* r, HDC dc)
{
    short s = IntroState.introStep;
    short x1, y1, x2, y2;

    // Step 5 draws insets 5, 37, 69 and so on. After step 31 each inset has had its turn, and step
    // 32 would repeat the second outline of step 0.
    if (s >= 32) {
        IntroState.introActive = 0;
        return;
    }
    x1 = Add16(r->left, s);
    y1 = Add16(r->top, s);
    x2 = Sub16(r->right, s);
    y2 = Sub16(r->bottom, s);
    while (x1 <= x2 && y1 <= y2) {
        Rectangle(dc, x1, y1, x2, y2);
        x1 = Add16(x1, 32);
        y1 = Add16(y1, 32);
        x2 = Sub16(x2, 32);
        y2 = Sub16(y2, 32);
    }
    IntroState.introStep = Add16(s, 1);
}

void IntroRings(short variant, const RECT FAR* clientRect, HDC dc)
{
    HPEN pen;
    HBRUSH hollowBrush;
    HGDIOBJ oldPen, oldBrush;

    pen = MakeBlackPen();
    oldPen = SelectObject(dc, pen);
    hollowBrush = MakeHollowBrush();
    oldBrush = SelectObject(dc, hollowBrush);

    if (variant == 0)
        DrawClosingRing(clientRect, dc);
    else
        DrawRingsApart(clientRect, dc);

    RestoreAndDelete(dc, oldBrush, hollowBrush);
    RestoreAndDelete(dc, oldPen, pen);
}
