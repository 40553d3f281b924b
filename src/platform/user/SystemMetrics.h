// The platform's sizes of window parts, in pixels of a VGA screen: one table
// that frames, captions, controls and GetSystemMetrics share.
#pragma once

#include "base/Geometry.h"
#include "windows.h"

namespace velquin::user {

struct SystemMetrics {
    static constexpr int kBorder = 1;        // SM_CXBORDER, SM_CYBORDER
    static constexpr int kDialogFrame = 4;   // SM_CXDLGFRAME, SM_CYDLGFRAME
    static constexpr int kThickFrame = 4;    // SM_CXFRAME, SM_CYFRAME
    static constexpr int kCaption = 20;      // SM_CYCAPTION, its bottom line included
    static constexpr int kMenuBar = 18;      // SM_CYMENU
    static constexpr int kSizeBox = 18;      // SM_CXSIZE, SM_CYSIZE: the system-menu box
    static constexpr int kIcon = 32;         // SM_CXICON, SM_CYICON
    static constexpr int kCursor = 32;       // SM_CXCURSOR, SM_CYCURSOR
    static constexpr int kScrollBar = 17;    // SM_CXVSCROLL, SM_CYHSCROLL
    static constexpr int kCheckBox = 12;     // a check box's square, a radio button's circle
    static constexpr int kRadioDot = 4;      // the dot of a checked radio button
    static constexpr int kCheckTextGap = 4;  // between a check box's square and its text
    static constexpr int kButtonShadow = 2;  // a push button's shadow at the bottom right
    static constexpr int kPushedShift = 1;   // how far a pushed button's face and text move
    static constexpr int kFocusMargin = 1;   // the dotted focus rectangle outside the text
    static constexpr int kGroupIndent = 8;   // where a group box's text breaks its top line
    static constexpr int kGroupTextGap = 2;  // the line left out on each side of that text
    static constexpr int kEditMargin = 1;    // between an edit field's border and its text
    static constexpr int kDoubleClick = 4;   // SM_CXDOUBLECLK, SM_CYDOUBLECLK
    // A popup menu: its items as tall as the menu bar, room for a check mark
    // left and right of the texts, a gap before a key's name, separator rows.
    static constexpr int kMenuCheckWidth = 14;
    static constexpr int kMenuKeyGap = 16;
    static constexpr int kMenuSeparator = 9;
    static constexpr int kMoveOutline = 4;  // the outline that follows a window being moved
    // A message box: the space around its parts and between them in pixels,
    // its buttons and the space between them in dialog units of its font.
    static constexpr int kMessageBoxMargin = 12;
    static constexpr int kMessageBoxGap = 12;
    static constexpr int kMessageBoxButtonWidth = 40;
    static constexpr int kMessageBoxButtonHeight = 14;
    static constexpr int kMessageBoxButtonGap = 6;
};

// GetSystemMetrics' answer for the indices that depend only on the table and the screen.
short systemMetric(int index, Size screen);

// How far a window's client area lies inside its window rectangle, by its
// style: the frame, and the caption above.
struct FrameInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const FrameInsets&, const FrameInsets&) = default;
};
FrameInsets frameInsetsFor(DWORD style, DWORD exStyle);

// Has the thick dialog frame (a dialog's modal frame, or WS_DLGFRAME without a border).
bool hasDialogFrame(DWORD style, DWORD exStyle);
bool hasCaption(DWORD style);

}  // namespace velquin::user
