// The display: where the screen is shown, where input and time come from.
// Each back end is a folder beside this header: headless/ on virtual time with
// scripted input, x11/ and wayland/ real ones; shared/ holds what the real ones have in
// common. Nothing outside a back end's folder sees how it works.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "windows.h"

namespace velquin {

namespace gdi {
class Surface;
}

enum class MouseButton { Left, Right, Middle };

struct InputEvent {
    enum class Kind {
        PointerMove,  // x, y: the new pointer position in screen pixels
        ButtonDown,   // button, at x, y
        ButtonUp,
        KeyDown,  // virtualKey
        KeyUp,
        Character,       // character: one code page 1252 byte, typed text
        Shutdown,        // the task is ended from outside (a signal, the window closed, the daemon's window gone)
        CloseRequested,  // the person closed an ordinary window: the active window is asked to close
        DisplayLost,     // the connection to the display is gone
        WindowLost,      // another program destroyed the window that the run draws into
        NothingLeft,     // nothing can ever arrive again (a headless script has ended)
        Exposed,         // the display needs the screen presented again: part of it was uncovered
    };
    Kind kind = Kind::PointerMove;
    int x = 0;
    int y = 0;
    MouseButton button = MouseButton::Left;
    WORD virtualKey = 0;
    BYTE character = 0;
};

class Display {
public:
    virtual ~Display() = default;

    // The program's screen in pixels.
    virtual Size screenSize() const = 0;
    // Memory for the screen's pixels, rows screenSize().width apart, black,
    // that the display shows from without a copy; null where it keeps its own.
    virtual uint32_t* screenMemory() { return nullptr; }
    // True where present() has sent what it sends of that memory by the time
    // it returns, so that pixels put there for one present and taken away
    // after it show as they were (no server or compositor reads it later; an
    // expose between two presents may still send what the memory holds then).
    virtual bool sendsScreenMemoryDuringPresent() const { return false; }

    // The monitors as they lie on the program's screen, in its pixels, each
    // the program pixels that monitor shows whole: where a window shows
    // without a seam or a part no one sees. One monitor, the whole screen,
    // where the display knows of no others.
    virtual std::vector<Rect> monitors() const { return {{0, 0, screenSize().width, screenSize().height}}; }

    // Milliseconds since the run began: virtual in headless runs, real otherwise.
    virtual uint64_t now() = 0;

    // Input that has arrived by now, without waiting.
    virtual std::optional<InputEvent> pollInput() = 0;

    // Waits, without spinning, until input arrives or the deadline passes
    // (nullopt then). With no deadline it waits for input only.
    virtual std::optional<InputEvent> waitForInput(std::optional<uint64_t> deadline) = 0;
    // False once no input can ever arrive again (a headless script has ended).
    virtual bool inputCanArrive() const { return true; }

    // Shows what changed on the screen since the last call.
    virtual void present(gdi::Surface& screen) = 0;

    // The platform moved the pointer (SetCursorPos), hid or showed it, or
    // wants all input while a full-screen program runs.
    virtual void movePointer(int /*x*/, int /*y*/) {}
    virtual void showPointer(bool /*visible*/) {}
    virtual void captureInput(bool /*capture*/) {}
    // A window of the program (a dialog such as a password prompt) is open
    // over the one that captures input: a desktop whose own key bindings
    // would take keys from it is asked to leave them to the program while it is.
    virtual void dialogOverCapture(bool /*open*/) {}
    // MessageBeep: the display's bell, where it has one.
    virtual void beep() {}

    // A picture of the desktop as it is before the screen covers it, scaled
    // into `screen`; false with the reason where that cannot be done.
    virtual bool captureDesktop(gdi::Surface& /*screen*/, std::string& reason) {
        reason = "the screen is not a window on a desktop";
        return false;
    }
    // False where the screen can never give the desktop's picture, as the
    // desktop chose (a compositor that lets no client copy it): no mistake to tell about.
    virtual bool offersDesktopPicture() const { return true; }
    // The display this one shows on, as one name that every way of reaching
    // it shares (shared/DisplayNames.h): copies of the program on the same
    // display are one saver. Empty for a screen of the run's own (headless).
    virtual std::string displayName() const { return {}; }
};

}  // namespace velquin
