#include "ScaledPictures.h"

#include <cstring>

namespace velquin::wayland {

namespace {

// Rectangles that the second picture lags behind in, before they become one.
constexpr size_t kMostBehind = 64;
// How long a frame waits for the compositor to let go of a picture.
constexpr uint64_t kLongestWaitMs = 100;

}  // namespace

ShmPool* ScaledPictures::start(wl_shm* shm, Size size, std::string& error) {
    if (!pictures_[0] || pictures_[0]->size() != size) {
        pictures_[0] = ShmPool::make(shm, size, error);
        if (!pictures_[0]) return nullptr;
    }
    pictures_[1].reset();
    behind_[0].clear();
    behind_[1].clear();
    drawn_ = 0;
    return pictures_[0].get();
}

void ScaledPictures::clear() {
    pictures_[0].reset();
    pictures_[1].reset();
}

ShmPool* ScaledPictures::choose(wl_shm* shm, const std::function<bool(int)>& held,
                                const std::function<void(ShmPool& second)>& madeSecond, uint64_t now) {
    if (!held(drawn_)) return pictures_[drawn_].get();
    const int other = 1 - drawn_;
    if (!pictures_[other]) {
        std::string error;
        const Size size = pictures_[drawn_]->size();
        pictures_[other] = ShmPool::make(shm, size, error);
        if (!pictures_[other]) return pictures_[drawn_].get();  // the one picture it is, read or not
        behind_[other] = {{0, 0, size.width, size.height}};
        madeSecond(*pictures_[other]);
    } else if (held(other)) {
        if (!waitingSince_) waitingSince_ = now;
        if (now - *waitingSince_ < kLongestWaitMs) return nullptr;
    }
    waitingSince_.reset();
    const shared::PixelRows from = pictures_[drawn_]->rows();
    const shared::PixelRows to = pictures_[other]->rows();
    for (const Rect& area : behind_[other])
        for (int y = area.top; y < area.bottom; ++y)
            std::memcpy(to.row(y) + area.left, from.row(y) + area.left, size_t(area.width()) * 4);
    behind_[other].clear();
    drawn_ = other;
    return pictures_[other].get();
}

void ScaledPictures::drew(const std::vector<Rect>& sent) {
    if (!pictures_[1 - drawn_]) return;
    // A long list becomes its bounding box.
    std::vector<Rect>& behind = behind_[1 - drawn_];
    behind.insert(behind.end(), sent.begin(), sent.end());
    if (behind.size() > kMostBehind) {
        Rect all;
        for (const Rect& area : behind) all = unite(all, area);
        behind = {all};
    }
}

}  // namespace velquin::wayland
