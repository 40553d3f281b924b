// The caret: one for the whole window system, owned by one window at a
// time. It is drawn by inverting its pixels, so drawing it twice takes it
// away; while it is shown it blinks, every kBlinkTime milliseconds. Hides
// count: it shows only once every HideCaret has had its ShowCaret, and a new
// caret starts hidden once. BeginPaint hides the caret of the window it
// paints and EndPaint shows it again, so that a paint never draws over it.
#pragma once

#include <cstdint>
#include <optional>

#include "base/Geometry.h"
#include "windows.h"

namespace velquin::user {

class User;

class Caret {
public:
    static constexpr uint32_t kBlinkTime = 530;

    explicit Caret(User& user) : user_(user) {}

    // A new caret for the window, hidden; the previous one goes. A width or
    // height of 0 is the border's. False when the window does not exist.
    bool create(HWND window, Size size);
    void destroy();
    // In the owner's client coordinates; a shown caret appears at once at
    // its new place and starts its blink afresh.
    void moveTo(Point position);
    // For the owner, or for whichever window owns it when window is null.
    void hide(HWND window);
    void show(HWND window);

    HWND owner() const { return owner_; }
    Point position() const { return position_; }
    Size size() const { return size_; }
    // Its pixels are inverted on the screen now.
    bool drawn() const { return drawn_; }

    // BeginPaint and EndPaint of a window.
    void paintBegins(HWND window);
    void paintEnds(HWND window);

    // When the next blink is due; none while the caret is hidden or absent.
    std::optional<uint64_t> nextBlink() const;
    // The message loop's turn: blinks when the time has come.
    void blinkWhenDue(uint64_t now);

private:
    bool showing() const { return owner_ && hides_ == 0; }
    bool ownedBy(HWND window) const { return owner_ && (!window || window == owner_); }
    // Inverts the caret's pixels where its window shows; false when it does not.
    bool invert();
    void drawnAs(bool drawn);
    void restartBlink();

    User& user_;
    HWND owner_;
    Size size_;
    Point position_;
    int hides_ = 0;
    int paintHides_ = 0;
    bool drawn_ = false;
    uint64_t nextBlink_ = 0;
};

}  // namespace velquin::user
