/*
 * Looks colours up in one fixed table and paints rectangles and rings with them. Both drawing
 * functions take an index rather than a colour, and the ring is made of four plain fills, so each
 * pixel drawn here gets its colour through systemColor. Nothing is kept between calls.
 */
#include "SystemColors.h"

#include <array>

#include "gdi/Gdi.h"

namespace velquin::user {

namespace {

// An entry's place is its COLOR_ index, so the order must not change. Leaving one out would shift
// those after it and fill the end with zero, which is black.
constexpr std::array<COLORREF, 21> kDefaultScheme = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(0, 128, 128),    // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(255, 255, 255),  // COLOR_INACTIVECAPTION
    RGB(255, 255, 255),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(255, 255, 255),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(0, 0, 0),        // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
};

}  // namespace

COLORREF systemColor(int index) {
    // Tested while the index is still signed: -1 cast to size_t would be a huge subscript. The
    // last valid index is 20.
    if (index < 0 || index >= int(kDefaultScheme.size())) return RGB(0, 0, 0);
    return kDefaultScheme[size_t(index)];
}

void fillWithSystemColor(gdi::Gdi& gdi, HDC dc, const Rect& area, int index) {
    if (!area.empty()) gdi.fillColor(dc, area, systemColor(index));
}

void frameWithSystemColor(gdi::Gdi& gdi, HDC dc, const Rect& area, int thickness, int index) {
    if (thickness <= 0 || area.empty()) return;
    fillWithSystemColor(gdi, dc, {area.left, area.top, area.right, area.top + thickness}, index);
    fillWithSystemColor(gdi, dc, {area.left, area.bottom - thickness, area.right, area.bottom}, index);
    // The sides run between the two bars, so corners are not painted twice. For an area 0, 0, 10,
    // 8 and thickness 2, the bars cover rows 0 to 2 and 6 to 8, the sides rows 2 to 6.
    fillWithSystemColor(gdi, dc, {area.left, area.top + thickness, area.left + thickness, area.bottom - thickness},
                        index);
    fillWithSystemColor(gdi, dc, {area.right - thickness, area.top + thickness, area.right, area.bottom - thickness},
                        index);
}

}  // namespace velquin::user
