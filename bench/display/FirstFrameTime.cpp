// Preloaded into the program by bench/display/sizes.sh: writes the
// process's processor time, in milliseconds since its start, to the file
// that VELQUIN_FIRST_FRAME_FILE names, once the first picture has gone to a
// window that was mapped: at the first XFlush after a map and a picture
// sent after it (XShmPutImage or XPutImage). The program itself is not changed.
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

extern "C" int XFlush(Display* display) {
    static auto next = real<int (*)(Display*)>("XFlush");
    const int result = next(display);
    if (pictureSent && !written) writeTime();
    return result;
}
