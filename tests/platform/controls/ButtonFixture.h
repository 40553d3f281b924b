// Buttons and static controls as children of a recording window that fills
// a small headless screen; pixels compared with art, one character a pixel.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/UserFixture.h"
#include "text/Font.h"

namespace velquin::testing {

class ButtonFixture : public UserFixture {
protected:
    explicit ButtonFixture(Size screen = {48, 32});

    // A child of the parent window, shown and painted.
    HWND control(const char* className, DWORD style, Rect rect, const char* text = "", WORD id = 7);
    void paintNow() { pumpUntilIdle(); }

    // The pixels of a part of the screen compared with rows of art: ""
    // when they match, else where the first wrong pixel is and what it holds.
    // The legend: W white, # black, . button face grey, s shadow grey;
    // any other character is left unchecked.
    std::string differsFromArt(Point origin, const std::vector<std::string>& rows) const;
    uint32_t pixel(int x, int y) const;
    // The whole screen, row by row.
    std::vector<uint32_t> snapshot() const;

    // The pixels of a part of the screen that are not the background: their
    // bounds on the screen and the colours they hold.
    struct Ink {
        Rect bounds;
        std::set<uint32_t> colors;
    };
    Ink inkIn(const Rect& screenArea, uint32_t background) const;

    // What the parent heard as WM_COMMAND: the notification codes, each with the control's handle.
    struct Notification {
        WORD id;
        HWND control;
        WORD code;
    };
    std::vector<Notification> notifications() const;

    const text::Font& font();

    HWND parent;
};

// The colours of the default scheme as the screen holds them.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kFace = 0xC0C0C0;
constexpr uint32_t kGrey = 0x808080;

}  // namespace velquin::testing
