// The platform's default colour scheme: one table that every piece of the
// window system paints with (GetSysColor answers from it).
#pragma once

#include "base/Geometry.h"
#include "windows.h"

namespace velquin::gdi {
class Gdi;
}

namespace velquin::user {

// The colour of a COLOR_ index; black for an index the table does not know.
COLORREF systemColor(int index);

// Fills a rectangle of the DC with a colour of the scheme.
void fillWithSystemColor(gdi::Gdi& gdi, HDC dc, const Rect& area, int index);
// A ring of the thickness just inside the rectangle, in a system colour.
void frameWithSystemColor(gdi::Gdi& gdi, HDC dc, const Rect& area, int thickness, int index);

}  // namespace velquin::user
