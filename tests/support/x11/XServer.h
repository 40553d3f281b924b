// A private X server for one test: Xvfb on a display number of its own,
// killed when the test ends; with a connection of the test's own to paint
// the root window, read the screen back and look at the windows.
#pragma once

#include <X11/Xlib.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/Picture.h"
#include "base/Geometry.h"

namespace velquin::testing {

class XServer {
public:
    // arguments: more of Xvfb's own, such as "-dpi", "192".
    explicit XServer(Size size = {1024, 768}, const std::vector<std::string>& arguments = {});
    ~XServer();

    bool started() const { return connection_ != nullptr; }
    // Closes the test's own connection, before a test kills the server.
    void disconnect();
    const std::string& name() const { return name_; }
    // "DISPLAY=:n", for the environment of a program run by the test.
    std::string environment() const { return "DISPLAY=" + name_; }
    ::Display* connection() const { return connection_; }
    pid_t pid() const { return server_->pid(); }

    // The root window's background: each pixel from the function, for a picture that stays.
    void paintRoot(uint32_t (*pattern)(int x, int y));
    // The screen as xwd dumps it.
    Picture screenshot() const;
    // Runs xdotool with these arguments and waits for it; whether it succeeded.
    bool xdotool(const std::vector<std::string>& arguments) const;
    Point pointer() const;
    // What a window manager sends to a window when its close button is pressed.
    void pressCloseButton(Window window) const;
    // The top-level windows that are mapped, bottom first.
    std::vector<Window> mappedWindows() const;

private:
    Size size_;
    std::unique_ptr<ChildProcess> server_;
    std::string name_;
    ::Display* connection_ = nullptr;
    Pixmap background_ = 0;
};

}  // namespace velquin::testing
