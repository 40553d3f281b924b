/* What several intro effects share: their pens and brushes, which every
   effect makes anew on each call and deletes before it returns, and the
   random squares of the squares and the blocks. */
#pragma once

#include <windows.h>

#include "animation/Random.h"
#include "host/Int16.h"

inline HPEN MakeBlackPen(void) { return CreatePen(PS_SOLID, 1, 0); }

inline HBRUSH MakeBlackBrush(void) { return CreateSolidBrush(0); }

/* The hollow style ignores colour and hatch; only lbStyle matters. */
inline HBRUSH MakeHollowBrush(void)
{
    LOGBRUSH hollow;
    hollow.lbStyle = BS_HOLLOW;
    hollow.lbColor = 0;
    hollow.lbHatch = HS_CROSS;
    return CreateBrushIndirect(&hollow);
}

/* The replaced object goes back first: GDI does not delete an object that
   is still selected into a DC. */
inline void RestoreAndDelete(HDC dc, HGDIOBJ replaced, HGDIOBJ made)
{
    SelectObject(dc, replaced);
    DeleteObject(made);
}

/* A side of 64 to 128, one draw. Below 128 x 128 it is cut to the smaller
   of width and height (at least 1), so the square stays inside and the
   remainders of RandomPlace are by 1 or more. */
inline short RandomSquareSide(short smaller)
{
    short size = Add16(Mod16(NextRandom(), 65), 64);
    return size > smaller ? smaller : size;
}

/* One draw: where a square of this side starts inside the extent. */
inline short RandomPlace(short origin, short extent, short size)
{
    return Add16(origin, Mod16(NextRandom(), Add16(Sub16(extent, size), 1)));
}

inline short SmallerSide(const RECT FAR* r)
{
    short width = Sub16(r->right, r->left);
    short height = Sub16(r->bottom, r->top);
    return width < height ? width : height;
}
