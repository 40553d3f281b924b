/*
 * Runs the executable against a private X server and judges it from outside, by the server's
 * window list, by screenshots and by a trial grab of the keyboard. start() first notes which
 * windows are already mapped, and programWindow() reports the topmost one missing from that note,
 * so its answer is about the program only after start(). The dialog queries rest on
 * steadyScreenshot(), which marks moving pixels so that only still ones can match a system colour,
 * and the waiting functions repeat activeDialog() until a deadline.
 */
#include "saver_window/SaverOnX.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include "support/ExecutableRun.h"
#include "user/SystemColors.h"

namespace saver::testing {

namespace {

using namespace std::chrono_literals;

// The screen's 0xRRGGBB for a colour of the platform's scheme.
uint32_t screenColour(int index) {
    COLORREF colour = velquin::user::systemColor(index);
    // A COLORREF holds red in its lowest byte, the reverse of the screen's order: 0x00112233
    // becomes 0x332211.
    return uint32_t(GetRValue(colour)) << 16 | uint32_t(GetGValue(colour)) << 8 | GetBValue(colour);
}

// A plain desktop, so that nothing on it looks like a part of a dialog.
uint32_t plainGrey(int, int) { return 0x808080; }

}  // namespace

SaverOnX::SaverOnX(velquin::Size screen, const std::vector<std::string>& serverArguments)
    : server_(screen, serverArguments) {
    // A server that did not start raises no error here; the caller has to ask server().started().
    if (server_.started()) server_.paintRoot(plainGrey);
}

void SaverOnX::writeSettings(const std::string& text) const {
    std::ofstream out(settingsFile(), std::ios::binary | std::ios::trunc);
    out << text;
}

std::string SaverOnX::readSettings() const { return velquin::testing::readWholeFile(settingsFile()); }

std::unique_ptr<ChildProcess> SaverOnX::start(const std::string& commandLine, const std::vector<std::string>& options) {
    // Taken before the process exists: a window of its own in this list would count as an old one
    // and never be found.
    before_ = server_.mappedWindows();
    std::vector<std::string> command{VELQUIN_EXECUTABLE, "--settings-dir=" + settings_.path().string()};
    command.insert(command.end(), options.begin(), options.end());
    command.push_back(commandLine);
    auto program = std::make_unique<ChildProcess>(
        command,
        // its own previous-instance lock, beside copies that other tests run
        std::vector<std::string>{server_.environment(), "XDG_RUNTIME_DIR=" + runtime_.path().string()});
    // The wait also ends when the program exits or after 10 seconds, and the process is returned
    // all the same, so callers check programWindow() themselves.
    auto end = std::chrono::steady_clock::now() + 10s;
    while (!programWindow() && program->running() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(10ms);
    // Let it take the first pointer position and paint before anything moves.
    std::this_thread::sleep_for(300ms);
    return program;
}

::Window SaverOnX::programWindow() const {
    std::vector<::Window> mapped = server_.mappedWindows();
    for (auto window = mapped.rbegin(); window != mapped.rend(); ++window)
        if (std::find(before_.begin(), before_.end(), *window) == before_.end()) return *window;
    return 0;
}

Picture SaverOnX::steadyScreenshot() const {
    Picture first = server_.screenshot();
    std::this_thread::sleep_for(200ms);
    Picture second = server_.screenshot();
    if (first.pixels.size() != second.pixels.size()) return {};
    // kChanging has bits above 0xRRGGBB, so a marked pixel can never equal a result of
    // screenColour().
    for (size_t i = 0; i < first.pixels.size(); ++i)
        if (first.pixels[i] != second.pixels[i]) first.pixels[i] = kChanging;
    return first;
}

std::optional<Rect> SaverOnX::activeDialog() const {
    Picture shot = steadyScreenshot();
    uint32_t caption = screenColour(COLOR_ACTIVECAPTION);
    // Starts inside out, so that the first matching pixel sets all four sides. Right and bottom
    // are exclusive: matches at (10,5) and (12,7) give {10, 5, 13, 8}.
    Rect box{shot.width, shot.height, 0, 0};
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            if (shot.at(x, y) != caption) continue;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                   std::max(box.bottom, y + 1)};
        }
    if (box.empty()) return std::nullopt;
    return box;
}

std::optional<Rect> SaverOnX::waitForActiveDialog(std::function<bool(const Rect&)> wanted,
                                                  std::chrono::milliseconds timeout) const {
    auto end = std::chrono::steady_clock::now() + timeout;
    std::optional<Rect> last;
    while (std::chrono::steady_clock::now() < end) {
        std::optional<Rect> now = activeDialog();
        // Two looks in a row must agree, so a dialog caught half painted is not returned; a look
        // that finds none starts the comparison over.
        if (now && last && *now == *last && wanted(*now)) return now;
        last = now;
    }
    return std::nullopt;
}

bool SaverOnX::waitForNoDialog(std::chrono::milliseconds timeout) const {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end)
        if (!activeDialog()) return true;
    return false;
}

int SaverOnX::windowColouredPixels(const Rect& area) const {
    Picture shot = steadyScreenshot();
    uint32_t face = screenColour(COLOR_WINDOW);
    int count = 0;
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, shot.height); ++y)
        for (int x = std::max(area.left, 0); x < std::min(area.right, shot.width); ++x) count += shot.at(x, y) == face;
    return count;
}

bool SaverOnX::keyboardFree() const {
    ::Display* x = server_.connection();
    // The grab is refused while another client holds the keyboard. One that succeeds is given back
    // at once, and the XSync has the server carry that out before the answer is used.
    int result = XGrabKeyboard(x, DefaultRootWindow(x), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (result == GrabSuccess) XUngrabKeyboard(x, CurrentTime);
    XSync(x, False);
    return result == GrabSuccess;
}

}  // namespace saver::testing
