// Pixels sent to a window as rectangles of one colour: for each colour one
// XSetForeground and one XFillRectangles. A frame of thin lines changes a
// few thousand pixels in runs of one colour; filled, they cost the server
// only the pixels that changed and the client a few bytes a rectangle,
// where an image would cost both sides every row of every rectangle that
// covers them, and the server a copy of each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <X11/Xlib.h>

#include "base/Geometry.h"
#include "gdi/Surface.h"

namespace velquin::shared {
class ScreenScaling;
}

namespace velquin::x11 {

// How a frame goes to the window: as fills or as an image, whichever costs
// less for that frame, or always one way. VELQUIN_PRESENTATION=image or
// =fills forces one, so that the two can be compared on the same frames.
enum class Presentation { ByCost, Image, Fills };
Presentation presentationFromEnvironment();

class WindowFills {
public:
    WindowFills(::Display* connection, ::Window window, const XWindowAttributes& attributes);
    ~WindowFills();
    WindowFills(const WindowFills&) = delete;
    WindowFills& operator=(const WindowFills&) = delete;

    // Adds an area of one colour (0x00RRGGBB), in window pixels. An area
    // that continues the last one of its colour along a row or a column
    // joins it, so that a line's pixels added in order make one rectangle
    // for each of its straight runs.
    void add(uint32_t color, const Rect& area);
    // A run of pixels along a row or a column, (x1, y1) to (x2, y2) both
    // included, as it goes: nothing joins it. For the lines of a frame
    // unscaled, where a run is added for every few pixels.
    void addRun(uint32_t color, int x1, int y1, int x2, int y2) { addRun(groupOf(color), x1, y1, x2, y2); }
    // The same, sent after everything added so far: the runs of lines that
    // may cross in other colours, in the order they were drawn.
    void addRunInOrder(uint32_t color, int x1, int y1, int x2, int y2) { addRun(groupInOrder(color), x1, y1, x2, y2); }
    // Whether the server's own thin lines light exactly the pixels of the
    // platform's (LineRasterizer), found once by drawing a set of lines of
    // every direction and tie into a pixmap and reading it back: the X
    // protocol leaves its algorithm to the server (Xvfb and the usual
    // software servers agree; a server drawing lines on the graphics card
    // may not).
    // They agree but for ties, which each server breaks by a rule for each
    // octant of directions: the answer is for the octant of this line.
    bool lineAgrees(Point from, Point to) const { return agreeingOctants_ >> octantOf(from, to) & 1; }
    // A whole line, from lit, to not, sent after everything added so far;
    // only where lineAgrees(), with ends that fit the protocol's coordinates.
    void addLineInOrder(uint32_t color, Point from, Point to) {
        groupInOrder(color).lines.push_back({short(from.x), short(from.y), short(to.x), short(to.y)});
        ++rectangles_;
    }
    // The same drawn from `to` back to `from` with both ends: where only the
    // other way agrees. It lights `to` too, which the caller paints over.
    void addReversedLineInOrder(uint32_t color, Point from, Point to) {
        groupInOrder(color).segments.push_back({short(to.x), short(to.y), short(from.x), short(from.y)});
        ++rectangles_;
    }
    // An area the same way, joined to nothing.
    void addInOrder(uint32_t color, const Rect& area) {
        const XRectangle rectangle{short(area.left), short(area.top), static_cast<unsigned short>(area.width()),
                                   static_cast<unsigned short>(area.height())};
        groupInOrder(color).areas.push_back(rectangle);
        ++rectangles_;
    }
    // Sends what was added, colour by colour in the order of each colour's
    // first area, and forgets it. Areas of different colours must not
    // overlap, unless added in order.
    void send();
    void clear();

    size_t rectangles() const { return rectangles_; }
    size_t colors() const { return used_; }

    // What sending costs the client and the server together, in units of a
    // pixel copied from an image: the fills as they stand, and an image of
    // `pixels` in `areas` rectangles. Measured under Xvfb at 1920 x 1080: a
    // point or a thin line about 30 ns in the server and 20 in the client,
    // a pixel of an image about 3.5 ns, each of its rectangles 0.5 us.
    double cost() const { return double(rectangles_) * kRectangleCost + double(used_) * kColorCost; }
    static double imageCost(uint64_t pixels, size_t areas) { return double(pixels) + double(areas) * kAreaCost; }

private:
    static constexpr double kRectangleCost = 16;
    static constexpr double kColorCost = 100;
    static constexpr double kAreaCost = 150;

    struct Group {
        uint32_t color;
        std::vector<XRectangle> areas;
        std::vector<XSegment> segments;
        std::vector<XPoint> points;
        std::vector<XSegment> lines;  // drawn without their last pixel
    };
    Group& groupOf(uint32_t color) {
        if (last_ < used_ && groups_[last_].color == color) return groups_[last_];
        return findGroup(color);
    }
    Group& findGroup(uint32_t color);
    Group& newGroup(uint32_t color);
    Group& groupInOrder(uint32_t color) {
        return used_ > 0 && groups_[used_ - 1].color == color ? groups_[used_ - 1] : newGroup(color);
    }
    void addRun(Group& group, int x1, int y1, int x2, int y2) {
        if (x1 == x2 && y1 == y2)
            group.points.push_back({short(x1), short(y1)});
        else
            group.segments.push_back({short(x1), short(y1), short(x2), short(y2)});
        ++rectangles_;
    }
    unsigned long pixelOf(uint32_t color) const;
    unsigned probeLines();
    // The longer axis and the two directions, as LineRasterizer takes them.
    static int octantOf(Point from, Point to) {
        const int dx = to.x - from.x, dy = to.y - from.y;
        const bool alongX = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
        return (alongX ? 4 : 0) | (dx < 0 ? 2 : 0) | (dy < 0 ? 1 : 0);
    }

    ::Display* connection_;
    ::Window window_;
    Visual* visual_;
    int depth_;
    GC gc_;
    GC lineGc_;                     // thin lines that leave out their last pixel, as the platform's do
    unsigned agreeingOctants_ = 0;  // a bit for each octantOf()
    std::vector<Group> groups_;     // the first used_ hold this frame's colours
    size_t used_ = 0;
    size_t last_ = 0;  // the group added to last, looked at first
    size_t rectangles_ = 0;
    // Rectangles up to this many pixels thick go as lines, those up to this
    // many wide and high as points.
    static constexpr int kThinnest = 4;
    static constexpr int kPointsThickest = 2;
};

// A screen's changes as fills of the window pixels that show them, read
// from the screen: each line along its own pixels, each area row by row.
// False (the fills incomplete) as soon as they cost more than budget.
bool fillChanges(WindowFills& fills, const gdi::Surface& screen, const gdi::Surface::Changes& changes,
                 const shared::ScreenScaling& scaling, double budget);
// Sends the changes as fills where presentation says so, or, by cost,
// where they cost less than an image of `areas` (window pixels, the
// rectangles that cover the changes); false when the image should go.
bool sendAsFills(WindowFills& fills, Presentation presentation, const gdi::Surface& screen,
                 const gdi::Surface::Changes& changes, const shared::ScreenScaling& scaling,
                 const std::vector<Rect>& areas);
// The same against the cost of an image given as it is.
bool sendAsFills(WindowFills& fills, Presentation presentation, const gdi::Surface& screen,
                 const gdi::Surface::Changes& changes, const shared::ScreenScaling& scaling, double imageCost);
// What an image of a frame's lines would cost, estimated from the lines
// alone, without finding the rectangles that cover them (a fifth of the
// client's work for a frame of long lines): for each line, a rectangle as
// tall as a band of rows in each band that it crosses, as wide as its part
// of the band.
double estimatedImageCost(const gdi::Surface::Changes& changes, const shared::ScreenScaling& scaling,
                          const Rect& bounds);

}  // namespace velquin::x11
