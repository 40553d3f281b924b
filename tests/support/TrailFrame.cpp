/*
 * Produces one step of a moving trail of outlines as a before and an after picture, and measures
 * how well a list of rectangles covers the difference. trailFrame draws the same trail on both
 * surfaces and then advances only the second. coverage compares the two pixel by pixel against the
 * damage it is given.
 */
#include "TrailFrame.h"

#include "gdi/LineRasterizer.h"

namespace velquin::testing {

namespace {

// Outline `slot` of the trail, its vertices placed in proportion to the screen.
void drawOutline(gdi::Surface& screen, int slot, uint32_t color) {
    const double start[5][2] = {{0.08, 0.11}, {0.88, 0.2}, {0.7, 0.9}, {0.23, 0.83}, {0.5, 0.5}};
    const Point velocity[5] = {{9, 6}, {-8, 11}, {-11, -5}, {10, -9}, {6, 13}};
    // The start scales with the screen but the movement does not: on 640 by 480, vertex 0 in slot
    // 2 lies at 51 + 18 = 69 across and 52 + 12 = 64 down.
    auto vertex = [&](int v) {
        return Point{int(start[v][0] * screen.width()) + slot * velocity[v].x,
                     int(start[v][1] * screen.height()) + slot * velocity[v].y};
    };
    for (int v = 0; v < 5; ++v) {
        // The remainder closes the outline, joining vertex 4 to vertex 0.
        const Point from = vertex(v), to = vertex((v + 1) % 5);
        const gdi::LineRasterizer path(from, to);
        path.draw(screen, path.stepsInside(screen.bounds()), color);
        screen.markLine(from, to, color);
    }
}

}  // namespace

TrailFrame trailFrame(Size size, int step) {
    TrailFrame frame{gdi::Surface(size.width, size.height), gdi::Surface(size.width, size.height), {}, 0};
    for (gdi::Surface* screen : {&frame.before, &frame.after}) {
        for (int slot = step; slot < step + 8; ++slot) drawOutline(*screen, slot, 0x40C0FF);
        // Discards the changes of the setup, so that the later call returns those of the step
        // alone.
        screen->takeChanges();
    }
    drawOutline(frame.after, step + 8, 0x40C0FF);
    // With step 3 the trail goes from slots 3 to 10 to slots 4 to 11. Erasing comes last, so
    // pixels that the old outline shares with others turn black too.
    drawOutline(frame.after, step, 0x000000);
    frame.changes = frame.after.takeChanges();
    // Counts real differences only: a pixel drawn again in the colour it had does not count.
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) frame.changed += frame.before.at(x, y) != frame.after.at(x, y);
    return frame;
}

TrailFrame::Coverage TrailFrame::coverage(const std::vector<Rect>& damage) const {
    const size_t width = size_t(after.width());
    // One flag a pixel makes overlapping rectangles count once: two of 10 by 10 that share 5
    // columns cover 150 pixels, not 200. The rectangles must lie within the surface, as the index
    // is not checked.
    std::vector<bool> in(width * size_t(after.height()), false);
    for (const Rect& rectangle : damage)
        for (int y = rectangle.top; y < rectangle.bottom; ++y)
            for (int x = rectangle.left; x < rectangle.right; ++x) in[size_t(y) * width + size_t(x)] = true;
    Coverage result;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            const bool inside = in[size_t(y) * width + size_t(x)];
            // A result of 0 means that the damage reaches every changed pixel; covered shows the
            // area spent on it.
            result.missed += before.at(x, y) != after.at(x, y) && !inside;
            result.covered += inside;
        }
    return result;
}

}  // namespace velquin::testing
