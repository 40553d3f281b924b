// GDI's operations as the program calls them: each forwards to the
// platform's Gdi and records the call in the trace.
#include <vector>

#include "api/ApiCalls.h"
#include "gdi/Gdi.h"
#include "windows.h"

using velquin::Point;
using velquin::Rect;
using velquin::api::trace;

namespace {

// Looked up again at each call and not kept, so drawing goes to the Gdi of the window system that
// is current at that moment.
velquin::gdi::Gdi& gdi() { return velquin::api::windowSystem().gdi(); }

}  // namespace

short FillRect(HDC dc, const RECT FAR* rect, HBRUSH brush) {
    short result = 0;
    // A null rectangle draws nothing and gives 0.
    if (rect) result = gdi().fillRect(dc, Rect{rect->left, rect->top, rect->right, rect->bottom}, brush) ? 1 : 0;
    // The rectangle and the null pointer have different types, so each needs its own trace call;
    // the outer test skips that choice when nothing is recorded.
    if (trace().enabled()) {
        if (rect)
            trace().call("FillRect", result, dc, *rect, brush);
        else
            trace().call("FillRect", result, dc, nullptr, brush);
    }
    return result;
}

HGDIOBJ GetStockObject(short index) {
    HGDIOBJ result = gdi().stockObject(index);
    trace().call("GetStockObject", result, index);
    return result;
}

HPEN CreatePen(short style, short width, COLORREF color) {
    HPEN result = gdi().createPen(style, width, color);
    trace().call("CreatePen", result, style, width, color);
    return result;
}

HBRUSH CreateSolidBrush(COLORREF color) {
    HBRUSH result = gdi().createSolidBrush(color);
    trace().call("CreateSolidBrush", result, color);
    return result;
}

HBRUSH CreateBrushIndirect(const LOGBRUSH FAR* brush) {
    // Without a description there is nothing to create, and the caller gets a null brush.
    HBRUSH result = brush ? gdi().createBrushIndirect(*brush) : HBRUSH();
    if (trace().enabled()) {
        if (brush)
            trace().call("CreateBrushIndirect", result, *brush);
        else
            trace().call("CreateBrushIndirect", result, nullptr);
    }
    return result;
}

// By GDI's convention the result is the object that was selected before. The caller keeps it and
// selects it back before deleting its own pen or brush.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    HGDIOBJ result = gdi().selectObject(dc, object);
    trace().call("SelectObject", result, dc, object);
    return result;
}

BOOL DeleteObject(HGDIOBJ object) {
    BOOL result = gdi().deleteObject(object) ? TRUE : FALSE;
    trace().call("DeleteObject", result, object);
    return result;
}

BOOL Rectangle(HDC dc, short left, short top, short right, short bottom) {
    BOOL result = gdi().rectangle(dc, left, top, right, bottom) ? TRUE : FALSE;
    trace().call("Rectangle", result, dc, left, top, right, bottom);
    return result;
}

BOOL Polyline(HDC dc, const POINT FAR* points, short count) {
    BOOL result = FALSE;
    // A null array or a count of 0 or less draws nothing and returns FALSE, but the call is still
    // recorded.
    if (points && count > 0) {
        // A handful of points a call: converting them costs less than a trace line.
        Point converted[16];
        std::vector<Point> many;
        Point* list = converted;
        // Up to 16 points fit the array on the stack; from 17 on the vector takes over, and it
        // allocates nothing before that. list is set after the resize because only then does the
        // storage exist.
        if (count > 16) {
            many.resize(size_t(count));
            list = many.data();
        }
        for (short i = 0; i < count; ++i) list[i] = {points[i].x, points[i].y};
        result = gdi().polyline(dc, {list, size_t(count)}) ? TRUE : FALSE;
    }
    // The list's length is forced to 0 for a null array so that the trace does not read through
    // it; the last argument still shows the count as passed.
    trace().call("Polyline", result, dc, velquin::json::PointList{points, points ? count : 0}, count);
    return result;
}

// One size serves both sides, so this copy never scales; StretchBlt takes a separate source size.
BOOL BitBlt(HDC dc, short x, short y, short width, short height, HDC source, short sourceX, short sourceY, DWORD rop) {
    BOOL result = gdi().bitBlt(dc, x, y, width, height, source, sourceX, sourceY, rop) ? TRUE : FALSE;
    trace().call("BitBlt", result, dc, x, y, width, height, source, sourceX, sourceY, rop);
    return result;
}

// The two sizes set the scale: a 32 by 32 source drawn to 64 by 64 doubles each side. When
// shrinking, the mode from SetStretchBltMode governs what becomes of the surplus rows and columns.
BOOL StretchBlt(HDC dc, short x, short y, short width, short height, HDC source, short sourceX, short sourceY,
                short sourceWidth, short sourceHeight, DWORD rop) {
    BOOL result = gdi().stretchBlt(dc, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, rop)
                      ? TRUE
                      : FALSE;
    trace().call("StretchBlt", result, dc, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight,
                 rop);
    return result;
}

short SetStretchBltMode(HDC dc, short mode) {
    // By convention this is the mode that was in force before, which lets a caller restore it
    // afterwards.
    short result = short(gdi().setStretchBltMode(dc, mode));
    trace().call("SetStretchBltMode", result, dc, mode);
    return result;
}

short GetStretchBltMode(HDC dc) {
    short result = short(gdi().getStretchBltMode(dc));
    trace().call("GetStretchBltMode", result, dc);
    return result;
}

COLORREF GetPixel(HDC dc, short x, short y) {
    COLORREF result = gdi().getPixel(dc, x, y);
    trace().call("GetPixel", result, dc, x, y);
    return result;
}

COLORREF SetPixel(HDC dc, short x, short y, COLORREF color) {
    // GDI reports the colour really drawn, which may differ from the one asked for when the device
    // can only approximate it.
    COLORREF result = gdi().setPixel(dc, x, y, color);
    trace().call("SetPixel", result, dc, x, y, color);
    return result;
}
