// What a window display sends when the program's screen has changed: the
// pixels of the changed areas that differ from what the window shows, found
// by comparing the two, copied into the shown record, and covered by a few
// tight rectangles for the X server to copy.
//
// The screen reports its changes in tiles, and a tile that a line crosses
// holds mostly pixels that did not change: the comparison finds those that
// did, so that what is copied and sent follows the changed pixels and not
// the tiles. Rectangles are made per band of rows, one for each cluster of
// differing runs: two lines far apart in one band are two rectangles, since
// every pixel sent costs the server a copy, and only runs closer than a
// request's cost in pixels share one.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Geometry.h"

namespace velquin::gdi {
class Surface;
}

namespace velquin::sdl {

class ScreenDifference {
public:
    // Rows of shown are pitch pixels apart, with one row for each of the screen's.
    struct Shown {
        uint32_t* pixels;
        size_t pitch;
    };

    // One row's pixels [left, right) now copied: the first and the last
    // differed, and so may some between.
    struct Run {
        int y;
        int left;
        int right;
    };

    // Compares the areas (inside the screen, not overlapping) with shown and
    // copies what differs; everything copies them whole, without comparing.
    // Areas come as the screen gives them, in bands of rows from the top.
    void update(const gdi::Surface& screen, const std::vector<Rect>& areas, Shown shown, bool everything);

    const std::vector<Run>& runs() const { return runs_; }
    // Rectangles in program pixels that cover every run, none overlapping.
    const std::vector<Rect>& rectangles() const { return rectangles_; }

    // Runs of a band closer than this many pixels share a rectangle.
    static constexpr int kJoinDistance = 48;
    static constexpr int kBand = 16;

private:
    void compareRow(const uint32_t* source, uint32_t* shown, int y, int left, int right, bool everything);
    void coverBand(size_t firstRun);

    std::vector<Run> runs_;
    std::vector<Rect> rectangles_;
    std::vector<Run> band_;
};

}  // namespace velquin::sdl
