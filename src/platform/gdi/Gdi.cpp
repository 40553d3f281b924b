/*
 * Carries out the drawing calls on the one screen surface. A call finds its device context by
 * handle, moves its coordinates by the context's origin, clips them to the visible region, writes
 * the pixels and tells the surface which area changed. Pens and brushes live in the object table,
 * and contexts hold only their handles, so selecting and deleting must keep the two in step. Block
 * copies are prepared here, down to clipped pieces and a source offset or stretch request, and the
 * blitter moves the pixels.
 */
#include "Gdi.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "LineRasterizer.h"
#include "PixelLoops.h"
#include "Surface.h"

namespace velquin::gdi {

namespace {

// A rectangle between two corners, in whichever order they come.
Rect betweenCorners(int x1, int y1, int x2, int y2) {
    // Equal coordinates give an empty rectangle.
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// The box around all pieces, which can also take in pixels between them that were not drawn.
// Callers have already returned when there are no pieces.
Rect boundsOf(const std::vector<Rect>& pieces) {
    Rect bounds;
    for (const Rect& piece : pieces) bounds = unite(bounds, piece);
    return bounds;
}

}  // namespace

Gdi::Gdi(Surface& screen, InstructionSet instructionSet)
    : screen_(screen), objects_(handles_), blitter_(screen_, instructionSet) {}

Gdi::~Gdi() = default;

// --- Device contexts ---------------------------------------------------------

HDC Gdi::createDC(Point origin, std::vector<Rect> visibleRegion) {
    // Zero means that no handle could be had, and the caller gets a null DC.
    WORD handle = handles_.allocate();
    if (!handle) return nullptr;
    DeviceContext& context = contexts_[handle];
    context.origin = origin;
    // The screen's bounds go in with the rectangles because the drawing code writes to rows with
    // no bounds test of its own.
    context.visible = Region(visibleRegion, screen_.bounds());
    // A context has a pen and a brush from the start. selectObject() only swaps them for others of
    // the same kind and deleteObject() refuses selected ones, which is why the drawing calls use
    // the looked-up pen and brush without a null test.
    context.pen = HPEN(objects_.stock(BLACK_PEN));
    context.brush = HBRUSH(objects_.stock(WHITE_BRUSH));
    return HDC(handle);
}

bool Gdi::releaseDC(HDC dc) {
    // Erasing first shows whether the handle is a DC at all, so a pen's or brush's handle passed
    // here is not released.
    if (!contexts_.erase(dc.value)) return false;
    handles_.release(dc.value);
    return true;
}

bool Gdi::setVisibleRegion(HDC dc, std::vector<Rect> visibleRegion) {
    // Only the region is replaced: origin, selected objects and stretch mode stay as they were.
    DeviceContext* context = find(dc);
    if (!context) return false;
    context->visible = Region(visibleRegion, screen_.bounds());
    return true;
}

const DeviceContext* Gdi::context(HDC dc) const { return find(dc); }

DeviceContext* Gdi::find(HDC dc) {
    // The pointer leads into contexts_ and is dead once releaseDC() erases the entry, so it should
    // not be kept between calls.
    auto found = contexts_.find(dc.value);
    return found == contexts_.end() ? nullptr : &found->second;
}

const DeviceContext* Gdi::find(HDC dc) const {
    auto found = contexts_.find(dc.value);
    return found == contexts_.end() ? nullptr : &found->second;
}

Point Gdi::toScreen(const DeviceContext& context, Point p) const {
    return {p.x + context.origin.x, p.y + context.origin.y};
}

// --- Objects -----------------------------------------------------------------

HGDIOBJ Gdi::stockObject(int index) const { return objects_.stock(index); }

HPEN Gdi::createPen(int style, int width, COLORREF color) {
    // Tested before the width, so a null pen is accepted with any width and its colour is ignored.
    if (style == PS_NULL) return objects_.add(Pen{PenStyle::Null, 0});
    // The saver draws one-pixel lines only; wider pens are not provided.
    if (style != PS_SOLID || width < 0 || width > 1) return nullptr;
    return objects_.add(Pen{PenStyle::Solid, Surface::fromColorRef(color)});
}

HBRUSH Gdi::createSolidBrush(COLORREF color) {
    return objects_.add(Brush{BrushStyle::Solid, Surface::fromColorRef(color)});
}

HBRUSH Gdi::createBrushIndirect(const LOGBRUSH& brush) {
    if (brush.lbStyle == BS_HOLLOW) return objects_.add(Brush{BrushStyle::Hollow, 0});
    // Hatched and pattern brushes end here with a null handle.
    if (brush.lbStyle != BS_SOLID) return nullptr;
    return createSolidBrush(brush.lbColor);
}

HGDIOBJ Gdi::selectObject(HDC dc, HGDIOBJ object) {
    DeviceContext* context = find(dc);
    if (!context) return nullptr;
    // The object table tells the kind of the object, and the handle it replaces is returned so
    // that the caller can select it again later.
    if (objects_.pen(object)) return std::exchange(context->pen, HPEN(object));
    if (objects_.brush(object)) return std::exchange(context->brush, HBRUSH(object));
    return nullptr;
}

bool Gdi::deleteObject(HGDIOBJ object) {
    if (!objects_.exists(object)) return false;
    // Stock objects report success but stay, as contexts made later start with them.
    if (objects_.isStock(object)) return true;
    // An object still selected into some context is refused, or that context would be left with a
    // handle that finds nothing. Callers select another object first.
    for (const auto& [handle, context] : contexts_)
        if (context.pen == object || context.brush == object) return false;
    objects_.remove(object);
    return true;
}

int Gdi::livePens() const { return objects_.livePens(); }
int Gdi::liveBrushes() const { return objects_.liveBrushes(); }

// False means a hollow brush, which has no colour to combine. The copies then draw nothing and
// still report success.
bool Gdi::patternOf(const DeviceContext& context, uint32_t& pattern) const {
    const Brush* brush = objects_.brush(context.brush);
    if (brush->style == BrushStyle::Hollow) return false;
    pattern = brush->color;
    return true;
}

// --- Filled areas ------------------------------------------------------------

void Gdi::fillPiece(const Rect& area, uint32_t color) {
    // Rows of full width follow each other in memory, so the whole piece is one fill: 640 x 480
    // becomes a single run of 307200 pixels. This relies on the surface having no gap between
    // rows.
    if (area.left == 0 && area.right == screen_.width()) {
        fillPixels(screen_.row(area.top), size_t(area.height()) * size_t(area.width()), color);
        return;
    }
    for (int y = area.top; y < area.bottom; ++y) fillPixels(screen_.row(y) + area.left, size_t(area.width()), color);
}

void Gdi::paint(const Region& clip, const Rect& area, uint32_t color) {
    clip.forEachPiece(area, [&](const Rect& piece) { fillPiece(piece, color); });
}

void Gdi::fillArea(const DeviceContext& context, const Rect& rect, uint32_t color) {
    if (rect.empty()) return;
    const Rect area = rect.translated(context.origin.x, context.origin.y);
    // Taken from the region's bounding box, so it can be larger than what paint() fills when the
    // region has several rectangles. It serves as a quick way out and as the area to mark.
    const Rect visible = intersect(area, context.visible.bounds());
    if (visible.empty()) return;
    paint(context.visible, area, color);
    screen_.markChanged(visible);
}

bool Gdi::fillRect(HDC dc, const Rect& rect, HBRUSH brush) {
    const DeviceContext* context = find(dc);
    const Brush* fill = objects_.brush(brush);
    if (!context || !fill) return false;
    // A hollow brush paints nothing, yet the call succeeds.
    if (fill->style == BrushStyle::Solid) fillArea(*context, rect, fill->color);
    return true;
}

bool Gdi::fillColor(HDC dc, const Rect& rect, COLORREF color) {
    const DeviceContext* context = find(dc);
    if (!context) return false;
    fillArea(*context, rect, Surface::fromColorRef(color));
    return true;
}

bool Gdi::rectangle(HDC dc, int left, int top, int right, int bottom) {
    const DeviceContext* context = find(dc);
    if (!context) return false;
    const Pen& pen = *objects_.pen(context->pen);
    const Brush& brush = *objects_.brush(context->brush);
    // The corners may come in either order: left 10 and right 4 cover columns 4 to 9.
    Rect figure = betweenCorners(left, top, right, bottom).translated(context->origin.x, context->origin.y);
    if (figure.empty()) return true;
    if (pen.style == PenStyle::Null) {
        // Without an outline the figure is the inside alone, one pixel smaller.
        --figure.right;
        --figure.bottom;
    }
    // Also ends the call when the smaller figure of a null pen has nothing left.
    const Rect visible = intersect(figure, context->visible.bounds());
    if (visible.empty()) return true;
    const Region& clip = context->visible;
    Rect inside = figure;
    if (pen.style == PenStyle::Solid) {
        const auto [l, t, r, b] = figure;
        // Top and bottom take the full width and the sides leave out the corners. A figure from 0
        // to 10 has side pixels in rows 1 to 8 only.
        paint(clip, {l, t, r, t + 1}, pen.color);
        paint(clip, {l, b - 1, r, b}, pen.color);
        paint(clip, {l, t + 1, l + 1, b - 1}, pen.color);
        paint(clip, {r - 1, t + 1, r, b - 1}, pen.color);
        inside = {l + 1, t + 1, r - 1, b - 1};
    }
    // With a null pen, inside is still the whole shrunken figure, so the brush reaches its edge.
    if (brush.style == BrushStyle::Solid) paint(clip, inside, brush.color);
    screen_.markChanged(visible);
    return true;
}

// --- Lines -------------------------------------------------------------------

void Gdi::drawSegment(Point from, Point to, uint32_t color, const Region& clip) {
    // The line is laid out from its unclipped ends, and each rectangle draws only the steps that
    // fall inside it. Cutting the ends to the clip first could round the slope differently and
    // move pixels.
    const LineRasterizer line(from, to);
    for (const Rect& piece : clip.rectangles()) line.draw(screen_, line.stepsInside(piece), color);
}

bool Gdi::polyline(HDC dc, std::span<const Point> points) {
    const DeviceContext* context = find(dc);
    // One point makes no segment and counts as failure, while a null pen below succeeds without
    // drawing.
    if (!context || points.size() < 2) return false;
    const Pen& pen = *objects_.pen(context->pen);
    if (pen.style == PenStyle::Null) return true;
    const Region& clip = context->visible;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Point from = toScreen(*context, points[i]);
        const Point to = toScreen(*context, points[i + 1]);
        // The box's right and bottom edges are exclusive, hence the + 1: a level line from x 3 to
        // 7 at y 5 gives {3, 5, 8, 6}. Without it a level or upright line would have an empty box
        // and be skipped.
        const Rect box{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x) + 1,
                       std::max(from.y, to.y) + 1};
        if (intersect(box, clip.bounds()).empty()) continue;
        drawSegment(from, to, pen.color, clip);
        // The segment itself, not its box: a display compares along its pixels.
        // Unclipped, every pixel of it on the screen has the pen's colour.
        const Rect onScreen = intersect(box, screen_.bounds());
        // True only when the region is a single rectangle that holds all of the box's on-screen
        // part. A line that lies wholly within a region of several rectangles is still marked
        // without a colour, which claims less but is never wrong.
        const bool whole = clip.rectangles().size() == 1 && intersect(onScreen, clip.bounds()) == onScreen;
        screen_.markLine(from, to, whole ? std::optional<uint32_t>(pen.color) : std::nullopt);
    }
    return true;
}

// --- Copies --------------------------------------------------------------------

bool Gdi::bitBlt(HDC dc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
    const DeviceContext* context = find(dc);
    const RasterOperation operation(rop);
    // The source DC is looked up only where the operation reads it, so a null source is fine for a
    // pattern fill.
    const DeviceContext* from = operation.usesSource() ? find(source) : nullptr;
    if (!context || (operation.usesSource() && !from)) return false;
    // A negative extent copies nothing (the callers' next band covers it).
    if (width <= 0 || height <= 0) return true;
    uint32_t pattern = 0;
    // Checked before the clipping, as a hollow brush draws nothing wherever the destination lies.
    if (operation.usesPattern() && !patternOf(*context, pattern)) return true;
    const Rect destination = Rect{x, y, x + width, y + height}.translated(context->origin.x, context->origin.y);
    const std::vector<Rect> pieces = context->visible.pieces(destination);
    if (pieces.empty()) return true;
    Point offset;
    // With both origins at x 100, a copy from x 30 to x 10 has an offset of 20, so screen column
    // 110 takes column 130. Only the source DC's origin counts: its visible region does not limit
    // what is read.
    if (from) offset = {sourceX + from->origin.x - destination.left, sourceY + from->origin.y - destination.top};
    blitter_.copy(pieces, offset, operation, pattern);
    screen_.markChanged(boundsOf(pieces));
    return true;
}

bool Gdi::stretchBlt(HDC dc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, int sourceWidth,
                     int sourceHeight, DWORD rop) {
    const DeviceContext* context = find(dc);
    StretchRequest request;
    request.operation = RasterOperation(rop);
    const bool usesSource = request.operation.usesSource();
    const DeviceContext* from = usesSource ? find(source) : nullptr;
    if (!context || (usesSource && !from)) return false;
    // The source extents matter only when the operation reads a source. Past this line neither
    // rectangle can be empty, so the stretch has no zero extent to divide by.
    if (width == 0 || height == 0 || (usesSource && (sourceWidth == 0 || sourceHeight == 0))) return true;
    if (request.operation.usesPattern() && !patternOf(*context, request.pattern)) return true;
    // An extent counts from its corner: -w from x covers x - w to x - 1.
    request.destination = betweenCorners(x, y, x + width, y + height).translated(context->origin.x, context->origin.y);
    const std::vector<Rect> pieces = context->visible.pieces(request.destination);
    if (pieces.empty()) return true;
    // Without a source there is nothing to scale, and a plain copy with no offset applies the
    // operation to each pixel.
    if (!usesSource) {
        blitter_.copy(pieces, {}, request.operation, request.pattern);
        screen_.markChanged(boundsOf(pieces));
        return true;
    }
    request.source = betweenCorners(sourceX, sourceY, sourceX + sourceWidth, sourceY + sourceHeight)
                         .translated(from->origin.x, from->origin.y);
    // Two negative extents cancel out: -64 from -32 is not mirrored, -64 from 32 is.
    request.mirrorX = (width < 0) != (sourceWidth < 0);
    request.mirrorY = (height < 0) != (sourceHeight < 0);
    request.mode = context->stretchMode;
    // At equal size and unmirrored, each destination pixel has exactly one source pixel, so the
    // stretch mode makes no difference and the plain copy does the job.
    if (!request.mirrorX && !request.mirrorY && request.source.width() == request.destination.width() &&
        request.source.height() == request.destination.height()) {
        const Point offset{request.source.left - request.destination.left,
                           request.source.top - request.destination.top};
        blitter_.copy(pieces, offset, request.operation, request.pattern);
    } else {
        blitter_.stretch(pieces, request);
    }
    screen_.markChanged(boundsOf(pieces));
    return true;
}

int Gdi::setStretchBltMode(HDC dc, int mode) {
    DeviceContext* context = find(dc);
    // The range test comes before the cast, so stretchMode only ever holds one of its three named
    // values. Zero reports failure and is not a mode.
    if (!context || mode < BLACKONWHITE || mode > COLORONCOLOR) return 0;
    return int(std::exchange(context->stretchMode, StretchMode(mode)));
}

int Gdi::getStretchBltMode(HDC dc) const {
    const DeviceContext* context = find(dc);
    return context ? int(context->stretchMode) : 0;
}

// --- Pixels and icons ------------------------------------------------------------

COLORREF Gdi::getPixel(HDC dc, int x, int y) const {
    const DeviceContext* context = find(dc);
    if (!context) return kInvalidColor;
    const Point p = toScreen(*context, {x, y});
    // The same answer as for an unknown DC, so callers cannot tell the two apart. The test also
    // guards the direct access to the pixel.
    if (!context->visible.contains(p)) return kInvalidColor;
    return Surface::toColorRef(screen_.at(p.x, p.y));
}

COLORREF Gdi::setPixel(HDC dc, int x, int y, COLORREF color) {
    const DeviceContext* context = find(dc);
    if (!context) return kInvalidColor;
    const Point p = toScreen(*context, {x, y});
    if (!context->visible.contains(p)) return kInvalidColor;
    const uint32_t pixel = Surface::fromColorRef(color);
    screen_.at(p.x, p.y) = pixel;
    screen_.markChanged({p.x, p.y, p.x + 1, p.y + 1});
    // Converted back from the stored pixel, so the caller gets the colour that the screen now has.
    return Surface::toColorRef(pixel);
}

// --- Ink ---------------------------------------------------------------------------

bool Gdi::drawInk(HDC dc, Point corner, const InkMask& mask, COLORREF color, std::optional<Rect> limit) {
    const DeviceContext* context = find(dc);
    if (!context) return false;
    // The mask holds one entry for each pixel of its rectangle, which the painting below counts
    // on.
    assert(mask.ink.size() == size_t(mask.width) * size_t(mask.height));
    Rect area{corner.x, corner.y, corner.x + mask.width, corner.y + mask.height};
    // The limit is in the DC's coordinates, like corner, so it must be applied before the move to
    // the screen.
    if (limit) area = intersect(area, *limit);
    area = area.translated(context->origin.x, context->origin.y);
    const Rect visible = intersect(area, context->visible.bounds());
    if (visible.empty()) return true;
    // Taken from the corner as passed, not from the trimmed area, so that clipping cuts the mask
    // and does not shift it: with the corner at x 10 and a limit from x 14, painting starts at
    // mask column 4.
    const Point maskCorner = toScreen(*context, corner);
    const uint32_t pixel = Surface::fromColorRef(color);
    context->visible.forEachPiece(area, [&](const Rect& piece) { paintInk(screen_, piece, maskCorner, mask, pixel); });
    screen_.markChanged(visible);
    return true;
}

void Gdi::drawIcon(HDC dc, int x, int y, const ICONRESOURCE& icon) {
    const DeviceContext* context = find(dc);
    if (!context) return;
    // The icon is always 32 x 32 pixels, unscaled, with this as its top left.
    const Point corner = toScreen(*context, {x, y});
    const Rect area{corner.x, corner.y, corner.x + 32, corner.y + 32};
    const Rect visible = intersect(area, context->visible.bounds());
    if (visible.empty()) return;
    context->visible.forEachPiece(area, [&](const Rect& piece) {
        for (int py = piece.top; py < piece.bottom; ++py)
            for (int px = piece.left; px < piece.right; ++px) {
                // The piece lies inside the icon's area, which keeps both indices within 0 to 31.
                // A piece that starts 5 pixels right of the corner begins with column 5.
                const BYTE index = icon.pixels[py - corner.y][px - corner.x];
                // Indices from 16 up are outside the palette and leave the screen pixel as it was,
                // which makes those parts of the icon transparent.
                if (index < 16) screen_.at(px, py) = Surface::fromColorRef(SYSTEM_PALETTE16[index]);
            }
    });
    // Marks the visible box once after all pieces, including the transparent pixels in it.
    screen_.markChanged(visible);
}

}  // namespace velquin::gdi
