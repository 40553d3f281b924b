#include "WindowFills.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>

#include <X11/Xutil.h>

#include "VisualChannel.h"
#include "display/shared/ScreenDifference.h"
#include "display/shared/ScreenScaling.h"
#include "gdi/LineRasterizer.h"

namespace velquin::x11 {

Presentation presentationFromEnvironment() {
    const char* value = std::getenv("VELQUIN_PRESENTATION");
    if (value && std::strcmp(value, "image") == 0) return Presentation::Image;
    if (value && std::strcmp(value, "fills") == 0) return Presentation::Fills;
    return Presentation::ByCost;
}

WindowFills::WindowFills(::Display* connection, ::Window window, const XWindowAttributes& attributes)
    : connection_(connection),
      window_(window),
      visual_(attributes.visual),
      depth_(attributes.depth),
      gc_(XCreateGC(connection, window, 0, nullptr)) {
    XGCValues values;
    values.cap_style = CapNotLast;
    lineGc_ = XCreateGC(connection, window, GCCapStyle, &values);
    agreeingOctants_ = probeLines();
}

WindowFills::~WindowFills() {
    XFreeGC(connection_, lineGc_);
    XFreeGC(connection_, gc_);
}

namespace {

// Lines from the centre of a cell to these offsets, and back: every octant,
// slopes with and without ties, a pixel long and a cell long.
constexpr int kProbeCell = 32;
constexpr Point kProbeOffsets[] = {{13, 0}, {0, 13}, {13, 13}, {7, 3}, {3, 7},  {10, 4}, {4, 10},
                                   {9, 2},  {2, 9},  {6, 4},   {4, 6}, {8, 1},  {1, 8},  {12, 5},
                                   {5, 12}, {1, 1},  {2, 1},   {1, 2}, {11, 6}, {6, 11}};
constexpr int kProbeDirections = 4;  // the offset's signs
constexpr int kProbeLines = int(std::size(kProbeOffsets)) * kProbeDirections * 2;
constexpr int kProbeColumns = 16;

struct ProbeLine {
    Point from, to;
};

ProbeLine probeLine(int index) {
    const Point offset = kProbeOffsets[index / (kProbeDirections * 2)];
    const int direction = index / 2 % kProbeDirections;
    const Point d{direction & 1 ? -offset.x : offset.x, direction & 2 ? -offset.y : offset.y};
    const Point cell{index % kProbeColumns * kProbeCell + kProbeCell / 2,
                     index / kProbeColumns * kProbeCell + kProbeCell / 2};
    // Every other line the other way round, ending where the first starts.
    if (index % 2) return {{cell.x + d.x, cell.y + d.y}, cell};
    return {cell, {cell.x + d.x, cell.y + d.y}};
}

}  // namespace

unsigned WindowFills::probeLines() {
    const int width = kProbeColumns * kProbeCell;
    const int height = (kProbeLines + kProbeColumns - 1) / kProbeColumns * kProbeCell;
    const Pixmap pixmap = XCreatePixmap(connection_, window_, unsigned(width), unsigned(height), unsigned(depth_));
    XGCValues values;
    values.foreground = 0;
    values.cap_style = CapNotLast;
    const GC gc = XCreateGC(connection_, pixmap, GCForeground | GCCapStyle, &values);
    XFillRectangle(connection_, pixmap, gc, 0, 0, unsigned(width), unsigned(height));
    XSetForeground(connection_, gc, 1);
    for (int i = 0; i < kProbeLines; ++i) {
        const ProbeLine line = probeLine(i);
        XDrawLine(connection_, pixmap, gc, line.from.x, line.from.y, line.to.x, line.to.y);
    }
    // The one plane the lines light, a bit a pixel: a thirty-second of the
    // pixmap's bytes, which the reply and the image would each hold a while.
    XImage* image = XGetImage(connection_, pixmap, 0, 0, unsigned(width), unsigned(height), 1, XYPixmap);
    XFreeGC(connection_, gc);
    XFreePixmap(connection_, pixmap);
    if (!image) return 0;
    // Each line has a cell of its own: a pixel of the cell that differs counts against its octant.
    unsigned agreeing = 0xFF;
    std::vector<uint8_t> expected(size_t(kProbeCell) * size_t(kProbeCell));
    for (int i = 0; i < kProbeLines; ++i) {
        const ProbeLine line = probeLine(i);
        const Point corner{i % kProbeColumns * kProbeCell, i / kProbeColumns * kProbeCell};
        std::fill(expected.begin(), expected.end(), uint8_t(0));
        const gdi::LineRasterizer path(line.from, line.to);
        path.forEachPixel(path.allSteps(), [&](int x, int y) {
            expected[size_t(y - corner.y) * size_t(kProbeCell) + size_t(x - corner.x)] = 1;
        });
        bool same = true;
        for (int y = 0; y < kProbeCell && same; ++y)
            for (int x = 0; x < kProbeCell && same; ++x)
                same = (XGetPixel(image, corner.x + x, corner.y + y) & 1) ==
                       expected[size_t(y) * kProbeCell + size_t(x)];
        if (!same) agreeing &= ~(1u << octantOf(line.from, line.to));
    }
    XDestroyImage(image);
    return agreeing;
}

WindowFills::Group& WindowFills::findGroup(uint32_t color) {
    for (size_t i = 0; i < used_; ++i) {
        if (groups_[i].color == color) {
            last_ = i;
            return groups_[i];
        }
    }
    return newGroup(color);
}

WindowFills::Group& WindowFills::newGroup(uint32_t color) {
    // A slot of an earlier frame keeps its memory.
    if (used_ == groups_.size()) groups_.push_back({});
    last_ = used_++;
    Group& group = groups_[last_];
    group.color = color;
    group.areas.clear();
    group.segments.clear();
    group.points.clear();
    group.lines.clear();
    return group;
}

void WindowFills::add(uint32_t color, const Rect& area) {
    if (area.empty()) return;
    Group& group = groupOf(color);
    if (!group.areas.empty()) {
        XRectangle& last = group.areas.back();
        const int left = last.x, top = last.y, right = left + last.width, bottom = top + last.height;
        if (left == area.left && right == area.right && (bottom == area.top || top == area.bottom)) {
            last.y = short(std::min(top, area.top));
            last.height = static_cast<unsigned short>(last.height + area.height());
            return;
        }
        if (top == area.top && bottom == area.bottom && (right == area.left || left == area.right)) {
            last.x = short(std::min(left, area.left));
            last.width = static_cast<unsigned short>(last.width + area.width());
            return;
        }
    }
    group.areas.push_back({short(area.left), short(area.top), static_cast<unsigned short>(area.width()),
                           static_cast<unsigned short>(area.height())});
    ++rectangles_;
}

unsigned long WindowFills::pixelOf(uint32_t color) const {
    if (depth_ == 24 && visual_->red_mask == 0xFF0000 && visual_->green_mask == 0xFF00 && visual_->blue_mask == 0xFF)
        return color;
    const VisualChannel red(visual_->red_mask), green(visual_->green_mask), blue(visual_->blue_mask);
    // As in an image: the bits of the depth that no channel uses are set, so
    // that a compositor shows the window opaque.
    const unsigned long depthMask = depth_ >= int(8 * sizeof(unsigned long)) ? ~0ul : (1ul << depth_) - 1;
    const unsigned long opaque = depthMask & ~(red.mask | green.mask | blue.mask);
    return red.bitsOf(color >> 16 & 0xFF) | green.bitsOf(color >> 8 & 0xFF) | blue.bitsOf(color & 0xFF) | opaque;
}

// A rectangle one pixel thin goes as a thin line along it, one of at most
// two by two pixels (a program pixel scaled by two) as its points, and a
// rectangle a few pixels thick as that many lines: the
// server draws a point or a row of a thin line in a few instructions,
// where each filled rectangle takes a pass through its general fill
// (several hundred instructions under Xvfb). A thin line that runs along a
// row or a column lights exactly the pixels between its ends, both ends
// included. Under Xvfb a point costs about 4 ns, a short line 13.
void WindowFills::send() {
    for (size_t i = 0; i < used_; ++i) {
        Group& group = groups_[i];
        XSetForeground(connection_, gc_, pixelOf(group.color));
        size_t kept = 0;
        for (const XRectangle& area : group.areas) {
            const short right = short(area.x + area.width - 1), bottom = short(area.y + area.height - 1);
            if (area.width <= kPointsThickest && area.height <= kPointsThickest) {
                for (short y = area.y; y <= bottom; ++y)
                    for (short x = area.x; x <= right; ++x) group.points.push_back({x, y});
            } else if (area.height <= kThinnest && area.height <= area.width) {
                for (short y = area.y; y <= bottom; ++y) group.segments.push_back({area.x, y, right, y});
            } else if (area.width <= kThinnest) {
                for (short x = area.x; x <= right; ++x) group.segments.push_back({x, area.y, x, bottom});
            } else {
                group.areas[kept++] = area;
            }
        }
        if (kept) XFillRectangles(connection_, window_, gc_, group.areas.data(), int(kept));
        if (!group.segments.empty())
            XDrawSegments(connection_, window_, gc_, group.segments.data(), int(group.segments.size()));
        if (!group.points.empty())
            XDrawPoints(connection_, window_, gc_, group.points.data(), int(group.points.size()), CoordModeOrigin);
        if (!group.lines.empty()) {
            XSetForeground(connection_, lineGc_, pixelOf(group.color));
            XDrawSegments(connection_, window_, lineGc_, group.lines.data(), int(group.lines.size()));
        }
    }
    clear();
}

void WindowFills::clear() {
    for (size_t i = 0; i < used_; ++i) {
        groups_[i].areas.clear();
        groups_[i].segments.clear();
        groups_[i].points.clear();
        groups_[i].lines.clear();
    }
    used_ = 0;
    last_ = 0;
    rectangles_ = 0;
}

namespace {

// Pixels [left, right) of a row, split where the colour changes; visit(color, from, to).
template <typename Visit>
void forEachColorRun(const uint32_t* row, int left, int right, Visit&& visit) {
    for (int x = left; x < right;) {
        const uint32_t color = row[x];
        int end = x + 1;
        while (end < right && row[end] == color) ++end;
        visit(color, x, end);
        x = end;
    }
}

}  // namespace

bool fillChanges(WindowFills& fills, const gdi::Surface& screen, const gdi::Surface::Changes& changes,
                 const shared::ScreenScaling& scaling, double budget) {
    const bool identity = scaling.identity();
    auto add = [&](uint32_t color, const Rect& area) { fills.add(color, identity ? area : scaling.toDisplay(area)); };
    for (const Rect& area : changes.areas) {
        for (int y = area.top; y < area.bottom; ++y) {
            forEachColorRun(screen.row(y), area.left, area.right, [&](uint32_t color, int from, int to) {
                add(color, {from, y, to, y + 1});
            });
            if (fills.cost() > budget) return false;
        }
    }
    // Lines alone, each drawn whole in a colour of its own, go in the order
    // they were drawn and are not read back: a line's pixels on a steep
    // slope lie a page apart, and reading them costs more than the rest.
    const bool inOrder = changes.areas.empty() &&
                         std::all_of(changes.lines.begin(), changes.lines.end(),
                                     [](const gdi::Surface::Line& line) { return line.color.has_value(); });
    if (inOrder) {
        auto fits = [](Point p) { return p.x >= SHRT_MIN && p.x <= SHRT_MAX && p.y >= SHRT_MIN && p.y <= SHRT_MAX; };
        // The end pixels that lines drawn the other way lit, painted last in what the screen holds there.
        std::vector<Point> ends;
        for (const gdi::Surface::Line& line : changes.lines) {
            // Where the server's lines are the platform's, a line is one request's eight bytes.
            if (identity && fits(line.from) && fits(line.to) && line.from != line.to) {
                if (fills.lineAgrees(line.from, line.to)) {
                    fills.addLineInOrder(*line.color, line.from, line.to);
                    continue;
                }
                // The platform's tie rule does not depend on the direction: the other way lights
                // the same pixels but for the ends.
                if (fills.lineAgrees(line.to, line.from)) {
                    fills.addReversedLineInOrder(*line.color, line.from, line.to);
                    if (screen.bounds().contains(line.to)) ends.push_back(line.to);
                    continue;
                }
            }
            const gdi::LineRasterizer path(line.from, line.to);
            path.forEachRun(path.stepsInside(screen.bounds()), [&](const Rect& run) {
                if (identity)
                    fills.addRunInOrder(*line.color, run.left, run.top, run.right - 1, run.bottom - 1);
                else
                    fills.addInOrder(*line.color, scaling.toDisplay(run));
            });
            if (fills.cost() > budget) return false;
        }
        for (const Point end : ends) fills.addRunInOrder(screen.row(end.y)[end.x], end.x, end.y, end.x, end.y);
        return fills.cost() <= budget;
    }
    // Else a line's pixels in straight runs of one colour as the screen has them, each added once.
    for (const gdi::Surface::Line& line : changes.lines) {
        const gdi::LineRasterizer path(line.from, line.to);
        path.forEachRun(path.stepsInside(screen.bounds()), [&](const Rect& run) {
            // Unscaled, a run of one colour is a thin line or a point as it stands.
            auto addPiece = [&](uint32_t color, const Rect& piece) {
                if (identity)
                    fills.addRun(color, piece.left, piece.top, piece.right - 1, piece.bottom - 1);
                else
                    fills.add(color, scaling.toDisplay(piece));
            };
            if (run.height() == 1) {
                const uint32_t* row = screen.row(run.top);
                forEachColorRun(row, run.left, run.right, [&](uint32_t color, int from, int to) {
                    addPiece(color, {from, run.top, to, run.top + 1});
                });
                return;
            }
            const int x = run.left;
            int from = run.top;
            uint32_t color = screen.row(from)[x];
            for (int y = from + 1; y < run.bottom; ++y) {
                const uint32_t pixel = screen.row(y)[x];
                if (pixel == color) continue;
                addPiece(color, {x, from, x + 1, y});
                from = y;
                color = pixel;
            }
            addPiece(color, {x, from, x + 1, run.bottom});
        });
        if (fills.cost() > budget) return false;
    }
    return true;
}

bool sendAsFills(WindowFills& fills, Presentation presentation, const gdi::Surface& screen,
                 const gdi::Surface::Changes& changes, const shared::ScreenScaling& scaling,
                 const std::vector<Rect>& areas) {
    uint64_t pixels = 0;
    for (const Rect& area : areas) pixels += uint64_t(area.width()) * uint64_t(area.height());
    return sendAsFills(fills, presentation, screen, changes, scaling, WindowFills::imageCost(pixels, areas.size()));
}

double estimatedImageCost(const gdi::Surface::Changes& changes, const shared::ScreenScaling& scaling,
                          const Rect& bounds) {
    constexpr int band = shared::ScreenDifference::kBand;
    uint64_t pixels = 0;
    size_t areas = 0;
    for (const Rect& area : changes.areas) pixels += uint64_t(area.width()) * uint64_t(area.height());
    areas += changes.areas.size();
    for (const gdi::Surface::Line& line : changes.lines) {
        const Rect box = intersect({std::min(line.from.x, line.to.x), std::min(line.from.y, line.to.y),
                                    std::max(line.from.x, line.to.x) + 1, std::max(line.from.y, line.to.y) + 1},
                                   bounds);
        if (box.empty()) continue;
        const int bands = (box.bottom - 1) / band - box.top / band + 1;
        const uint64_t whole = uint64_t(box.width()) * uint64_t(box.height());
        pixels += std::min(whole, uint64_t(band) * uint64_t(box.width() + bands));
        areas += size_t(bands);
    }
    const Size program = scaling.program();
    const double scale = double(scaling.area().width()) * scaling.area().height() /
                         (double(program.width) * program.height);
    return WindowFills::imageCost(uint64_t(double(pixels) * scale), areas);
}

bool sendAsFills(WindowFills& fills, Presentation presentation, const gdi::Surface& screen,
                 const gdi::Surface::Changes& changes, const shared::ScreenScaling& scaling, double imageCost) {
    if (presentation == Presentation::Image) return false;
    const double budget = presentation == Presentation::Fills ? std::numeric_limits<double>::infinity() : imageCost;
    if (!fillChanges(fills, screen, changes, scaling, budget)) {
        fills.clear();
        return false;
    }
    fills.send();
    return true;
}

}  // namespace velquin::x11
