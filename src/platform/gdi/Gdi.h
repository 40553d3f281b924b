// GDI: device contexts, pens and brushes, and the drawing primitives on the
// one screen surface.
#pragma once

#include <vector>

#include "core/Geometry.h"
#include "windows.h"

namespace velquin {
class Platform;
}

namespace velquin::gdi {

class Gdi {
public:
    explicit Gdi(Platform& platform);
    ~Gdi();

    // A device context for a window: coordinates count from origin (the
    // client area's top-left on the screen); drawing is clipped to the
    // visible region, a list of screen rectangles.
    HDC createDC(Point origin, std::vector<Rect> visibleRegion);
    bool releaseDC(HDC dc);

    // Fills a rectangle given in the DC's coordinates (right and bottom
    // excluded); false when dc or brush is not valid.
    bool fillRect(HDC dc, const Rect& rect, HBRUSH brush);

    // Live objects made by CreatePen, CreateSolidBrush, CreateBrushIndirect.
    int livePens() const;
    int liveBrushes() const;

private:
    Platform& platform_;
};

}  // namespace velquin::gdi
