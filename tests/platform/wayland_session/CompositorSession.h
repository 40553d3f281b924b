// A private Wayland compositor for one test: sway from Debian on its
// headless back end with its software renderer and no input devices (or
// weston's headless back end), in a runtime folder of its own, with the
// outputs the test asks for. Sway refuses to run as root, so a test that
// runs as root runs it, and everything inside it (the saver, grim, wtype,
// swaymsg), as the user "nobody". Everything the session started is killed
// when it ends, also when a test fails half-way.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

#include "base/Geometry.h"
#include "platform/display/ChildProcess.h"
#include "support/SessionUser.h"
#include "support/TestPlatform.h"

namespace velquin::testing {

// An output's screenshot as 0x00RRGGBB pixels.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    // The share of the pixels that have this colour, 0 to 1.
    double share(uint32_t colour) const;
};

// A binary PPM (P6, 8 bits a channel) as grim writes it; empty when it is none.
Picture readPpm(const std::string& data);

struct OutputPlan {
    std::string name;  // HEADLESS-1, HEADLESS-2, ... in the order the back end makes them
    Size size;
    Point position;
    uint32_t background = 0x336699;  // the compositor's own solid background on it
};

enum class Compositor { Sway, Weston };

class CompositorSession {
public:
    CompositorSession(Compositor compositor, std::vector<OutputPlan> outputs);
    ~CompositorSession();
    CompositorSession(const CompositorSession&) = delete;
    CompositorSession& operator=(const CompositorSession&) = delete;

    // Why this compositor cannot run here (not installed, no user to run
    // it as); empty when it can. The tests skip with this reason.
    static std::string unavailable(Compositor compositor);
    // Empty once the compositor takes clients with every output showing its background; else what went wrong.
    const std::string& failure() const { return failure_; }
    const std::vector<OutputPlan>& outputs() const { return outputs_; }

    // A folder that the user inside the session owns, for settings and files of the test.
    const std::filesystem::path& home() const { return user_.home(); }
    // Writes a file there, owned by that user and readable by it alone.
    void writeFile(const std::filesystem::path& file, const std::string& text) const;

    // Starts a program inside the session (WAYLAND_DISPLAY, SWAYSOCK and a
    // clean environment besides; DISPLAY is not set).
    std::unique_ptr<ChildProcess> start(const std::vector<std::string>& command,
                                        const std::vector<std::string>& environment = {}) const;
    // Runs a program inside the session to its end; its standard output, its status in `status`.
    std::string run(const std::vector<std::string>& command, int* status = nullptr) const;

    // The output's picture as the compositor shows it (grim; under weston its screenshooter, of its one
    // output); empty when it could not be taken.
    Picture screenshot(const std::string& output) const;
    // Waits until every output's picture passes the check, within the
    // timeout; the pictures last taken, one for each output, go to `last`.
    template <typename Check>
    bool waitForPictures(Check check, std::chrono::milliseconds timeout, std::vector<Picture>* last = nullptr) const;

    // swaymsg with these words; its standard output.
    std::string swaymsg(const std::vector<std::string>& words, int* status = nullptr) const;
    // wtype with these words, as a person typing at the keyboard (text, -k KEY, -M MOD ... -m MOD).
    bool type(const std::vector<std::string>& words) const;
    // Gives the seat a pointer, as a mouse plugged in would (a headless
    // compositor has none, and its clients then hear nothing of the cursor);
    // false when the compositor did not take it.
    bool addPointer();
    // Moves the compositor's pointer by so many pixels, as a mouse would
    // (after addPointer, or the clients hear nothing of it).
    bool movePointer(int dx, int dy) const;

    // Kills the compositor alone, as a crash would; its clients see their connection end.
    void killCompositor();
    pid_t compositorPid() const { return compositor_ ? compositor_->pid() : -1; }

private:
    std::vector<std::string> asUser(const std::vector<std::string>& command,
                                    const std::vector<std::string>& environment) const;
    void own(const std::filesystem::path& path) const;
    std::string writeConfig() const;
    bool waitForSockets(std::chrono::milliseconds timeout);
    bool waitForOutputs(std::chrono::milliseconds timeout);
    bool waitForSeat(int capability, std::chrono::milliseconds timeout) const;

    Compositor kind_;
    std::vector<OutputPlan> outputs_;
    SessionUser user_;
    std::unique_ptr<ChildProcess> compositor_;
    pid_t group_ = -1;
    std::unique_ptr<ChildProcess> pointer_;  // the virtual pointer that gives the seat its pointer
    std::unique_ptr<ChildProcess> keyboard_;  // a virtual keyboard that stays, as a desktop's keyboard does
    std::string waylandDisplay_;
    std::string swaySocket_;
    std::string failure_;
};

template <typename Check>
bool CompositorSession::waitForPictures(Check check, std::chrono::milliseconds timeout,
                                        std::vector<Picture>* last) const {
    auto end = std::chrono::steady_clock::now() + timeout;
    std::vector<Picture> pictures;
    bool all = false;
    do {
        pictures.clear();
        all = true;
        for (const OutputPlan& output : outputs_) {
            pictures.push_back(screenshot(output.name));
            all = all && !pictures.back().pixels.empty() && check(output, pictures.back());
        }
    } while (!all && std::chrono::steady_clock::now() < end);
    if (last) *last = std::move(pictures);
    return all;
}

}  // namespace velquin::testing
