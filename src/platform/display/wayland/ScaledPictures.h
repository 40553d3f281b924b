// The pictures that the surfaces show from where the program's screen is
// scaled: the box of the outputs at the device pixels of the densest one,
// into which a ShownScreen draws the program's screen. A second picture
// comes where the compositor still reads from the first when the next frame
// is drawn; it is kept like the first except in the rectangles listed as
// behind, which are copied over before it is drawn into.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ShmPool.h"
#include "base/Geometry.h"

struct wl_shm;

namespace velquin::wayland {

class ScaledPictures {
public:
    // The first picture at `size`, kept where it has that size already; the
    // second comes again when the compositor holds on to the first. Null with the reason.
    ShmPool* start(wl_shm* shm, Size size, std::string& error);
    // No pictures: the surfaces show the program's screen itself.
    void clear();
    // The first picture, taken over (the program's screen that began at one pixel for each).
    std::unique_ptr<ShmPool> takeFirst() { return std::move(pictures_[0]); }

    // 0 or 1: the picture last drawn and committed.
    int drawn() const { return drawn_; }
    // The picture to draw the next frame into, one that the compositor no
    // longer reads from (held(0 or 1) says whether it does): the one drawn
    // last where it has let go of it, else the other, made the first time
    // (`madeSecond` gives it to the surfaces) and brought up to date. Null
    // when the compositor still holds both, for a while: a compositor that
    // keeps both for long gets the frame drawn anyway, into the one it has
    // had longer, since a frame late is worse than a torn one.
    ShmPool* choose(wl_shm* shm, const std::function<bool(int)>& held,
                    const std::function<void(ShmPool& second)>& madeSecond, uint64_t now);
    // What the frame just drawn changed, which the other picture lacks now.
    void drew(const std::vector<Rect>& sent);

private:
    std::unique_ptr<ShmPool> pictures_[2];
    std::vector<Rect> behind_[2];
    int drawn_ = 0;
    // Both were the compositor's at a frame: since when.
    std::optional<uint64_t> waitingSince_;
};

}  // namespace velquin::wayland
