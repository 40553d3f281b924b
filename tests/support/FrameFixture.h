// Windows with the platform's frames on a small headless screen, driven by
// synthetic input on virtual time.
#pragma once

#include <string>
#include <vector>

#include "support/UserFixture.h"

namespace velquin::testing {

// A system colour as a screen pixel, 0x00RRGGBB.
uint32_t color(int systemColorIndex);

class FrameFixture : public UserFixture {
protected:
    explicit FrameFixture(Size screen = {96, 72});

    static constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;

    // A top-level window of a recording class with a modal dialog's frame, caption and system menu.
    HWND dialog(Rect rect, const char* text = "", DWORD style = kDialogStyle, HWND owner = HWND());

    // Schedules key presses after what is scheduled: "Alt+Space", "Down", "S", "Escape", ...
    void press(const std::string& keys);
    void click(Point at);
    // Runs until every scheduled input is taken and nothing waits; a loop
    // left waiting for input that never comes fails the test.
    void runInput();

    // The pixel as 0x00RRGGBB.
    uint32_t pixel(int x, int y);

private:
    uint64_t nextInputTime();
    uint64_t last_ = 0;
};

}  // namespace velquin::testing
