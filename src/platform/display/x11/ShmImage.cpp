#include "ShmImage.h"

#include <bit>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "XConnection.h"

namespace velquin::x11 {

bool plainRgb32(const XImage& image) {
    return image.bits_per_pixel == 32 && image.red_mask == 0xFF0000 && image.green_mask == 0xFF00 &&
           image.blue_mask == 0xFF &&
           image.byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
}

std::unique_ptr<ShmImage> ShmImage::create(::Display* connection, Visual* visual, int depth, Size size) {
    if (!XShmQueryExtension(connection)) return nullptr;
    std::unique_ptr<ShmImage> shared(new ShmImage(connection));
    shared->image_ = XShmCreateImage(connection, visual, unsigned(depth), ZPixmap, nullptr, &shared->segment_,
                                     unsigned(size.width), unsigned(size.height));
    if (!shared->image_ || !plainRgb32(*shared->image_)) return nullptr;
    XShmSegmentInfo& segment = shared->segment_;
    const size_t bytes = size_t(shared->image_->bytes_per_line) * size_t(size.height);
    segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (segment.shmid < 0) return nullptr;
    void* address = shmat(segment.shmid, nullptr, 0);
    if (address != reinterpret_cast<void*>(-1)) {
        segment.shmaddr = shared->image_->data = static_cast<char*>(address);
        segment.readOnly = False;
        // A server on another machine cannot reach our memory, and says so.
        XErrorTrap trap(connection);
        shared->attached_ = XShmAttach(connection, &segment) && trap.error() == 0;
    }
    // Marked for removal now, so that the segment goes when both sides let go,
    // also when the process does not end in order.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    // A new segment is zeros, as shmget() promises: black already.
    if (!shared->attached_) return nullptr;
    return shared;
}

ShmImage::~ShmImage() {
    if (attached_) {
        XShmDetach(connection_, &segment_);
        XSync(connection_, False);
    }
    if (image_) {
        // The pixels are the segment's, not Xlib's to free.
        image_->data = nullptr;
        XDestroyImage(image_);
    }
    if (segment_.shmaddr) shmdt(segment_.shmaddr);
}

}  // namespace velquin::x11
