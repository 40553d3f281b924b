/*
 * Runs Xvfb as a child and talks to it in two ways: through an Xlib connection of its own, and
 * through programs such as xwd and xdotool that get DISPLAY from environment(). The constructor
 * learns the display number from the server's output before it connects; if that fails,
 * connection_ stays null and started() is false. The methods that use connection_ need it open,
 * while screenshot and xdotool need just the name.
 */
#include "XServer.h"

#include <X11/Xutil.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace velquin::testing {

XServer::XServer(Size size, const std::vector<std::string>& arguments) : size_(size) {
    std::string screen = std::to_string(size.width) + "x" + std::to_string(size.height) + "x24";
    // -displayfd picks a free display number and writes it once the server takes connections.
    std::vector<std::string> command{"Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    server_ = std::make_unique<ChildProcess>(command);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits for the whole line, not the first digit: "12" read after its first character would
    // give display :1.
    while (server_->output().find('\n') == std::string::npos) {
        if (!server_->running() || std::chrono::steady_clock::now() > end) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    name_ = ":" + server_->output().substr(0, server_->output().find('\n'));
    connection_ = XOpenDisplay(name_.c_str());
}

XServer::~XServer() {
    // Closing the connection to a server that a test killed would make Xlib end the process.
    if (connection_ && server_->running()) XCloseDisplay(connection_);
    // SIGTERM first, so that the server can remove its lock file and socket; SIGKILL if it has not
    // ended within 5 seconds.
    server_->signal(SIGTERM);
    if (!server_->wait(std::chrono::seconds(5))) server_->signal(SIGKILL);
}

void XServer::disconnect() {
    if (connection_) XCloseDisplay(connection_);
    // Null keeps the destructor from closing the connection a second time.
    connection_ = nullptr;
}

void XServer::paintRoot(uint32_t (*pattern)(int x, int y)) {
    Window root = DefaultRootWindow(connection_);
    int screen = DefaultScreen(connection_);
    XImage* image = XCreateImage(connection_, DefaultVisual(connection_, screen), 24, ZPixmap, 0, nullptr,
                                 unsigned(size_.width), unsigned(size_.height), 32, 0);
    // From malloc, because XDestroyImage frees the pixels along with the image.
    image->data = static_cast<char*>(std::malloc(size_t(image->bytes_per_line) * size_t(size_.height)));
    for (int y = 0; y < size_.height; ++y) {
        for (int x = 0; x < size_.width; ++x) XPutPixel(image, x, y, pattern(x, y));
    }
    // The server keeps a pixmap that is still a window's background, so the old one can be freed
    // before the root gets its new one.
    if (background_) XFreePixmap(connection_, background_);
    background_ = XCreatePixmap(connection_, root, unsigned(size_.width), unsigned(size_.height), 24);
    GC gc = XCreateGC(connection_, background_, 0, nullptr);
    XPutImage(connection_, background_, gc, image, 0, 0, 0, 0, unsigned(size_.width), unsigned(size_.height));
    XFreeGC(connection_, gc);
    XDestroyImage(image);
    XSetWindowBackgroundPixmap(connection_, root, background_);
    // Setting a background does not repaint the window; clearing it does.
    XClearWindow(connection_, root);
    // xwd reads the screen over another connection, so the server must have finished the painting
    // before this returns.
    XSync(connection_, False);
}

Picture XServer::screenshot() const { return readXwd(ChildProcess::run({"xwd", "-root", "-silent"}, {environment()})); }

bool XServer::xdotool(const std::vector<std::string>& arguments) const {
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    int status = -1;
    ChildProcess::run(command, {environment()}, &status);
    return status == 0;
}

Point XServer::pointer() const {
    Window root, child;
    int rootX = 0, rootY = 0, x, y;
    unsigned mask;
    XQueryPointer(connection_, DefaultRootWindow(connection_), &root, &child, &rootX, &rootY, &x, &y, &mask);
    return {rootX, rootY};
}

std::vector<Window> XServer::mappedWindows() const {
    Window root, parent;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> mapped;
    XSync(connection_, False);
    if (!XQueryTree(connection_, DefaultRootWindow(connection_), &root, &parent, &children, &count)) return mapped;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(connection_, children[i], &attributes) && attributes.map_state == IsViewable)
            mapped.push_back(children[i]);
    }
    // The list is null when the root has no children.
    if (children) XFree(children);
    return mapped;
}

void XServer::pressCloseButton(Window window) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(connection_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(connection_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the message goes to the client that created the window.
    XSendEvent(connection_, window, False, NoEventMask, &event);
    // This makes sure that the server has the message, not that the client has acted on it: the
    // window may still be there on return.
    XSync(connection_, False);
}

}  // namespace velquin::testing
