// GDI: device contexts, pens and brushes, and the drawing primitives on the
// one screen surface. Every drawing call clips first: it translates to the
// screen, intersects with the DC's visible region, returns when nothing is
// left, and only then hands the work to a helper that does not clip.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "Blitter.h"
#include "DeviceContext.h"
#include "GdiObjects.h"
#include "HandleSpace.h"
#include "InkMask.h"
#include "InstructionSet.h"
#include "base/Geometry.h"
#include "windows.h"

namespace velquin::gdi {

class Surface;

// What GetPixel and SetPixel return for a pixel outside the clip.
constexpr COLORREF kInvalidColor = 0xFFFFFFFF;

class Gdi {
public:
    // Draws on screen with the pixel kernels of instructionSet.
    Gdi(Surface& screen, InstructionSet instructionSet);
    ~Gdi();

    // A device context for a window: coordinates count from origin (the
    // client area's top-left on the screen); drawing is clipped to the
    // visible region, a list of screen rectangles. A fresh DC holds
    // BLACK_PEN, WHITE_BRUSH and BLACKONWHITE. Null when no handle is left.
    HDC createDC(Point origin, std::vector<Rect> visibleRegion);
    // Forgets the DC and what was selected into it (objects are not deleted).
    bool releaseDC(HDC dc);
    // For the window system, when a window above comes or goes.
    bool setVisibleRegion(HDC dc, std::vector<Rect> visibleRegion);
    // Null when dc is not a live device context.
    const DeviceContext* context(HDC dc) const;

    // Objects. Null or false as the platform reports a refusal.
    HGDIOBJ stockObject(int index) const;
    // PS_SOLID of width 0 or 1, or PS_NULL; other styles and wider pens are refused.
    HPEN createPen(int style, int width, COLORREF color);
    HBRUSH createSolidBrush(COLORREF color);
    // BS_SOLID or BS_HOLLOW (colour and hatch ignored); other styles are refused.
    HBRUSH createBrushIndirect(const LOGBRUSH& brush);
    // The object replaced, or null when dc or object is not valid.
    HGDIOBJ selectObject(HDC dc, HGDIOBJ object);
    // A stock object is kept and reported deleted; an object selected into a
    // live DC is kept and the call fails.
    bool deleteObject(HGDIOBJ object);

    // Live objects made by CreatePen, CreateSolidBrush, CreateBrushIndirect.
    int livePens() const;
    int liveBrushes() const;

    // Drawing, in the DC's coordinates; false when dc is not valid.
    // Fills a rectangle given in the DC's coordinates (right and bottom
    // excluded); false when dc or brush is not valid.
    bool fillRect(HDC dc, const Rect& rect, HBRUSH brush);
    // The same in one colour, without a brush (the underline of text).
    bool fillColor(HDC dc, const Rect& rect, COLORREF color);
    // Sets the pixels of the mask's ink to color, the mask's top-left at
    // corner; the pixels between the ink stay as they were. A limit (in the
    // DC's coordinates) clips further, as text is clipped to its rectangle.
    bool drawInk(HDC dc, Point corner, const InkMask& mask, COLORREF color, std::optional<Rect> limit = {});
    bool rectangle(HDC dc, int left, int top, int right, int bottom);
    bool polyline(HDC dc, std::span<const Point> points);
    bool bitBlt(HDC dc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop);
    bool stretchBlt(HDC dc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, int sourceWidth,
                    int sourceHeight, DWORD rop);
    // The previous mode, or 0 when dc or mode is not valid.
    int setStretchBltMode(HDC dc, int mode);
    int getStretchBltMode(HDC dc) const;
    // kInvalidColor outside the clip; SetPixel returns the colour it set.
    COLORREF getPixel(HDC dc, int x, int y) const;
    COLORREF setPixel(HDC dc, int x, int y, COLORREF color);
    // A 32 x 32 icon in SYSTEM_PALETTE16 with its top-left at x, y.
    void drawIcon(HDC dc, int x, int y, const ICONRESOURCE& icon);

private:
    DeviceContext* find(HDC dc);
    const DeviceContext* find(HDC dc) const;
    Point toScreen(const DeviceContext& context, Point p) const;
    // The brush's colour as a pattern; false for the hollow brush.
    bool patternOf(const DeviceContext& context, uint32_t& pattern) const;
    // Clips a rectangle in the DC's coordinates, fills what is left and marks it changed.
    void fillArea(const DeviceContext& context, const Rect& rect, uint32_t color);

    // Callers clip: the area lies inside the screen.
    void fillPiece(const Rect& area, uint32_t color);
    void paint(const Region& clip, const Rect& area, uint32_t color);
    // Each rectangle of the clip cuts the segment into one span of steps.
    void drawSegment(Point from, Point to, uint32_t color, const Region& clip);

    Surface& screen_;
    HandleSpace handles_;
    ObjectTable objects_;
    std::unordered_map<WORD, DeviceContext> contexts_;
    Blitter blitter_;
};

}  // namespace velquin::gdi
