#include "DaemonDesktop.h"

#include <X11/Xatom.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "DesktopCapture.h"

extern char** environ;

namespace velquin::x11 {

namespace {

constexpr const char* kHelper = "xscreensaver-getimage";
// The helper reads a saved picture and ends in a fraction of a second; one
// that hangs must not keep the saver from starting.
constexpr std::chrono::seconds kHelperTime{10};

// On the PATH that the daemon gives its hacks (its own folder of hacks
// first), else beside this program, which is installed among those hacks.
std::filesystem::path findHelper() {
    std::vector<std::filesystem::path> folders;
    if (const char* path = std::getenv("PATH")) {
        std::string_view rest = path;
        while (!rest.empty()) {
            size_t colon = rest.find(':');
            if (colon != 0) folders.emplace_back(std::string(rest.substr(0, colon)));
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    std::error_code ignored;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ignored);
    if (!self.empty()) folders.push_back(self.parent_path());
    for (const auto& folder : folders) {
        std::filesystem::path candidate = folder / kHelper;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

std::string hex(unsigned long id) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%lx", id);
    return text;
}

// Runs the helper with its output thrown away; false when it could not be
// started, failed, took too long or a shutdown signal came first.
bool runHelper(const std::filesystem::path& helper, const std::vector<std::string>& arguments, int shutdownFd) {
    std::vector<char*> argv{const_cast<char*>(helper.c_str())};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    for (int fd : {0, 1, 2})
        posix_spawn_file_actions_addopen(&files, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    pid_t child = -1;
    int started = posix_spawn(&child, helper.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (started != 0) return false;

    auto end = std::chrono::steady_clock::now() + kHelperTime;
    int status = 0;
    for (;;) {
        pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0 && errno != EINTR) return false;
        pollfd shutdown{shutdownFd, POLLIN, 0};
        if (std::chrono::steady_clock::now() >= end || poll(&shutdown, 1, 10) > 0) break;
    }
    kill(child, SIGKILL);
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return false;
}

std::string stringProperty(::Display* connection, ::Window window, Atom name) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string value;
    if (XGetWindowProperty(connection, window, name, 0, 256, False, XA_STRING, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_STRING && format == 8 && data) {
        value.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data) XFree(data);
    return value;
}

}  // namespace

bool captureDaemonDesktop(::Display* connection, ::Window window, const XWindowAttributes& attributes,
                          const shared::ScreenScaling& scaling, int shutdownFd, gdi::Surface& screen,
                          std::string& reason) {
    std::filesystem::path helper = findHelper();
    if (helper.empty()) {
        reason = std::string("there is no ") + kHelper + " to hand out the daemon's picture of the desktop";
        return false;
    }
    Size size = scaling.display();
    Pixmap picture = XCreatePixmap(connection, window, unsigned(size.width), unsigned(size.height),
                                   unsigned(attributes.depth));
    // What the helper drew last time would otherwise seem to speak of this picture.
    Atom drawn = XInternAtom(connection, "_SCREENSAVER_IMAGE_FILENAME", False);
    XDeleteProperty(connection, window, drawn);
    XSync(connection, False);
    bool ok = runHelper(helper, {"--no-images", "--no-video", hex(window), hex(picture)}, shutdownFd);
    if (!ok) {
        reason = std::string(kHelper) + " handed out no picture";
    } else if (stringProperty(connection, window, drawn) != "desktop") {
        reason = "the daemon offers no picture of the desktop (its setting \"Grab Desktop Images\" is off)";
        ok = false;
    } else {
        ok = capturePixmap(connection, picture, attributes.visual, attributes.depth, scaling, screen, reason);
    }
    XFreePixmap(connection, picture);
    return ok;
}

}  // namespace velquin::x11
