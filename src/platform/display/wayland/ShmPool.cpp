#include "ShmPool.h"

#include <cassert>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace velquin::wayland {

std::unique_ptr<ShmPool> ShmPool::make(wl_shm* shm, Size size, std::string& error) {
    std::unique_ptr<ShmPool> pool(new ShmPool());
    pool->size_ = size;
    // A buffer's rows are checked as whole pitches from its offset, also the
    // last one: one row more lets a buffer end at the picture's corner.
    pool->bytes_ = size_t(size.width) * size_t(size.height + 1) * 4;
    // Sealed against shrinking: the compositor may rely on the size it was given.
    pool->fd_ = memfd_create("velquin-screen", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (pool->fd_ < 0 || ftruncate(pool->fd_, off_t(pool->bytes_)) != 0) {
        error = std::string("cannot make the screen's shared memory: ") + std::strerror(errno);
        return nullptr;
    }
    fcntl(pool->fd_, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_SEAL);
    void* mapped = mmap(nullptr, pool->bytes_, PROT_READ | PROT_WRITE, MAP_SHARED, pool->fd_, 0);
    if (mapped == MAP_FAILED) {
        error = std::string("cannot map the screen's shared memory: ") + std::strerror(errno);
        return nullptr;
    }
    pool->pixels_ = static_cast<uint32_t*>(mapped);
    pool->pool_ = wl_shm_create_pool(shm, pool->fd_, int32_t(pool->bytes_));
    return pool;
}

ShmPool::~ShmPool() {
    if (pool_) wl_shm_pool_destroy(pool_);
    if (pixels_) munmap(pixels_, bytes_);
    if (fd_ >= 0) close(fd_);
}

wl_buffer* ShmPool::makeBuffer(const Rect& part) const {
    assert(!part.empty() && part.left >= 0 && part.top >= 0 && part.right <= size_.width &&
           part.bottom <= size_.height);
    const int32_t offset = int32_t((size_t(part.top) * size_t(size_.width) + size_t(part.left)) * 4);
    return wl_shm_pool_create_buffer(pool_, offset, part.width(), part.height(), size_.width * 4,
                                     WL_SHM_FORMAT_XRGB8888);
}

}  // namespace velquin::wayland
