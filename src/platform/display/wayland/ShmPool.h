// Pixels that the compositor reads straight from our memory: one memfd of
// 0x00RRGGBB rows (wl_shm's XRGB8888) mapped here and shared with the
// compositor as a wl_shm_pool, from which each surface's wl_buffer shows a
// rectangle, rows the pool's width apart.
#pragma once

#include <memory>
#include <string>

#include "base/Geometry.h"
#include "display/shared/PixelRows.h"

struct wl_buffer;
struct wl_shm;
struct wl_shm_pool;

namespace velquin::wayland {

class ShmPool {
public:
    // Black pixels of `size`, or null with the reason.
    static std::unique_ptr<ShmPool> make(wl_shm* shm, Size size, std::string& error);
    ~ShmPool();
    ShmPool(const ShmPool&) = delete;
    ShmPool& operator=(const ShmPool&) = delete;

    Size size() const { return size_; }
    shared::PixelRows rows() const { return {pixels_, size_t(size_.width)}; }
    // A new buffer that shows `part` of the pool; the caller destroys it.
    wl_buffer* makeBuffer(const Rect& part) const;

private:
    ShmPool() = default;

    Size size_;
    int fd_ = -1;
    size_t bytes_ = 0;
    uint32_t* pixels_ = nullptr;
    wl_shm_pool* pool_ = nullptr;
};

}  // namespace velquin::wayland
