#include "animation/Intro.h"
#include "animation/IntroCommon.h"

/* The edge between black and image where each direction starts: top,
   bottom, left, right. */
static short SlideStartEdge(short direction, const RECT FAR* r)
{
    switch (direction) {
    case 0:
        return r->top;
    case 1:
        return r->bottom;
    case 2:
        return r->left;
    default:
        return r->right;
    }
}

/* Shifts what is left of the image by 4 (down, up) or 8 (right, left)
   pixels and blackens the band it uncovered; returns the new edge. On the
   last tick the copy's extent can be negative, which copies nothing: the
   band then covers the rest. Returns the edge unchanged and ends the intro
   once the edge has reached the far side. */
static short SlideOnce(short direction, short s, const RECT FAR* r, HDC dc)
{
    short width = Sub16(r->right, r->left);
    short height = Sub16(r->bottom, r->top);

    switch (direction) {
    case 0:
        if (!(s < r->bottom)) break;
        BitBlt(dc, r->left, Add16(s, 4), width, Sub16(Sub16(height, s), 4), dc, r->left, s, SRCCOPY);
        Rectangle(dc, r->left, s, r->right, Add16(s, 4));
        return Add16(s, 4);
    case 1:
        if (!(r->top < s)) break;
        BitBlt(dc, r->left, r->top, width, Sub16(Sub16(s, r->top), 4), dc, r->left, Add16(r->top, 4), SRCCOPY);
        Rectangle(dc, r->left, Sub16(s, 4), r->right, s);
        return Sub16(s, 4);
    case 2:
        if (!(s < r->right)) break;
        BitBlt(dc, Add16(s, 8), r->top, Sub16(Sub16(width, s), 8), height, dc, s, r->top, SRCCOPY);
        Rectangle(dc, s, r->top, Add16(s, 8), r->bottom);
        return Add16(s, 8);
    default:
        if (!(r->left < s)) break;
        BitBlt(dc, r->left, r->top, Sub16(Sub16(s, r->left), 8), height, dc, Add16(r->left, 8), r->top, SRCCOPY);
        Rectangle(dc, Sub16(s, 8), r->top, s, r->bottom);
        return Sub16(s, 8);
    }
    IntroState.introActive = 0;
    return s;
}

void IntroSlide(short direction, const RECT FAR* clientRect, HDC dc)
{
    HBRUSH brush;
    HPEN pen;
    HGDIOBJ oldBrush, oldPen;

    brush = MakeBlackBrush();
    oldBrush = SelectObject(dc, brush);
    pen = MakeBlackPen();
    oldPen = SelectObject(dc, pen);

    if (!IntroState.introStarted) {
        IntroState.introStarted = 1;
        IntroState.introStep = SlideStartEdge(direction, clientRect);
    }
    IntroState.introStep = SlideOnce(direction, IntroState.introStep, clientRect, dc);

    RestoreAndDelete(dc, oldPen, pen);
    RestoreAndDelete(dc, oldBrush, brush);
}
