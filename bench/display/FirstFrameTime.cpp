// Preloaded into the program by bench/display/sizes.sh: writes the
// process's processor time, in milliseconds since its start, to the file
// that VELQUIN_FIRST_FRAME_FILE names, once the first picture has gone to a
// window that was mapped: at the first XFlush after a map and a picture
// sent after it (XShmPutImage, XPutImage, or XCopyArea of a picture the server holds). The program itself is not
// changed. With VELQUIN_FIRST_FRAME_EXIT=1 the process ends right there, so that a profiler sees the start alone.
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

bool mapped = false;
bool pictureSent = false;
bool written = false;

template <typename Function>
Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void writeTime() {
    written = true;
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    const char* path = std::getenv("VELQUIN_FIRST_FRAME_FILE");
    if (!path) return;
    if (FILE* file = std::fopen(path, "w")) {
        std::fprintf(file, "%.2f\n", double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6);
        std::fclose(file);
    }
    const char* exitThere = std::getenv("VELQUIN_FIRST_FRAME_EXIT");
    if (exitThere && exitThere[0] == '1') std::_Exit(0);
}

}  // namespace

extern "C" int XMapRaised(Display* display, Window window) {
    mapped = true;
    static auto next = real<int (*)(Display*, Window)>("XMapRaised");
    return next(display, window);
}

extern "C" int XMapWindow(Display* display, Window window) {
    mapped = true;
    static auto next = real<int (*)(Display*, Window)>("XMapWindow");
    return next(display, window);
}

extern "C" Bool XShmPutImage(Display* display, Drawable drawable, GC gc, XImage* image, int sourceX, int sourceY, int x,
                             int y, unsigned width, unsigned height, Bool sendEvent) {
    pictureSent = pictureSent || mapped;
    static auto next = real<Bool (*)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned, Bool)>(
        "XShmPutImage");
    return next(display, drawable, gc, image, sourceX, sourceY, x, y, width, height, sendEvent);
}

extern "C" int XPutImage(Display* display, Drawable drawable, GC gc, XImage* image, int sourceX, int sourceY, int x,
                         int y, unsigned width, unsigned height) {
    pictureSent = pictureSent || mapped;
    static auto next = real<int (*)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned)>(
        "XPutImage");
    return next(display, drawable, gc, image, sourceX, sourceY, x, y, width, height);
}

extern "C" int XCopyArea(Display* display, Drawable source, Drawable destination, GC gc, int sourceX, int sourceY,
                         unsigned width, unsigned height, int x, int y) {
    pictureSent = pictureSent || mapped;
    static auto next = real<int (*)(Display*, Drawable, Drawable, GC, int, int, unsigned, unsigned, int, int)>(
        "XCopyArea");
    return next(display, source, destination, gc, sourceX, sourceY, width, height, x, y);
}

extern "C" int XFlush(Display* display) {
    static auto next = real<int (*)(Display*)>("XFlush");
    const int result = next(display);
    if (pictureSent && !written) writeTime();
    return result;
}
