// The least that a program showing ten frames a second costs under X, to
// measure beside the saver and qix: every 100 ms it wakes, changes one pixel
// of a window-sized picture in shared memory, sends the server that pixel
// and flushes. It draws nothing, so what it and its server use is the
// price of the frame rate alone: the timer's wake-up, the hand-over to the
// server and the server's wake-up.
//
//   wake_only_client     (on $DISPLAY; runs until killed)
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

constexpr long kFrameNanoseconds = 100'000'000;

// The next frame's time, on the monotonic clock, so that frames keep their pace.
void sleepUntil(timespec& next) {
    next.tv_nsec += kFrameNanoseconds;
    if (next.tv_nsec >= 1'000'000'000) {
        next.tv_nsec -= 1'000'000'000;
        ++next.tv_sec;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr) != 0) {
    }
}

}  // namespace

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "wake_only_client: cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const unsigned width = unsigned(DisplayWidth(display, screen)), height = unsigned(DisplayHeight(display, screen));
    if (!XShmQueryExtension(display) || DefaultDepth(display, screen) != 24) {
        std::fprintf(stderr, "wake_only_client: the server has no shared memory for a 24-bit screen\n");
        return 1;
    }
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, width, height, 0, 0, 0);
    XMapWindow(display, window);
    XShmSegmentInfo segment{};
    XImage* image = XShmCreateImage(display, DefaultVisual(display, screen), 24, ZPixmap, nullptr, &segment, width,
                                    height);
    const size_t bytes = size_t(image->bytes_per_line) * height;
    segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (segment.shmid < 0) {
        std::perror("wake_only_client: shmget");
        return 1;
    }
    segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    segment.readOnly = False;
    std::memset(image->data, 0, bytes);
    XShmAttach(display, &segment);
    const GC gc = XCreateGC(display, window, 0, nullptr);
    // The whole picture once, as a saver's first frame: the server has seen every page.
    XShmPutImage(display, window, gc, image, 0, 0, 0, 0, width, height, False);
    XSync(display, False);
    shmctl(segment.shmid, IPC_RMID, nullptr);

    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (unsigned frame = 0;; ++frame) {
        sleepUntil(next);
        reinterpret_cast<uint32_t*>(image->data)[0] = frame;
        XShmPutImage(display, window, gc, image, 0, 0, 0, 0, 1, 1, False);
        XFlush(display);
    }
}
