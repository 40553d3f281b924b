/*
 * Answers size queries from the shared table and the screen's size, and works out from the style
 * bits how much of a window its frame and caption take.
 */
#include "SystemMetrics.h"

namespace velquin::user {

short systemMetric(int index, Size screen) {
    using M = SystemMetrics;
    switch (index) {
        case SM_CXSCREEN: return short(screen.width);
        case SM_CYSCREEN: return short(screen.height);
        case SM_CXVSCROLL:
        case SM_CYHSCROLL: return M::kScrollBar;
        case SM_CYCAPTION: return M::kCaption;
        case SM_CXBORDER:
        case SM_CYBORDER: return M::kBorder;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME: return M::kDialogFrame;
        case SM_CXICON:
        case SM_CYICON: return M::kIcon;
        case SM_CXCURSOR:
        case SM_CYCURSOR: return M::kCursor;
        case SM_CYMENU: return M::kMenuBar;
        case SM_CXFULLSCREEN: return short(screen.width);
        // The screen less one caption: 480 rows leave 460.
        case SM_CYFULLSCREEN: return short(screen.height - M::kCaption);
        case SM_MOUSEPRESENT: return 1;
        case SM_CXSIZE:
        case SM_CYSIZE: return M::kSizeBox;
        case SM_CXFRAME:
        case SM_CYFRAME: return M::kThickFrame;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK: return M::kDoubleClick;
        default: return 0;
    }
}

bool hasDialogFrame(DWORD style, DWORD exStyle) {
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the comparison asks for WS_DLGFRAME
    // alone; a plain test of the bit would take in every captioned window.
    return (exStyle & WS_EX_DLGMODALFRAME) != 0 || (style & WS_CAPTION) == WS_DLGFRAME;
}

bool hasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

FrameInsets frameInsetsFor(DWORD style, DWORD exStyle) {
    using M = SystemMetrics;
    int frame = 0;
    // The order matters: a captioned window carries WS_BORDER too, so the thicker frames must be
    // tried before it.
    if (hasDialogFrame(style, exStyle))
        frame = M::kDialogFrame;
    else if (style & WS_THICKFRAME)
        frame = M::kThickFrame;
    else if (style & WS_BORDER)
        frame = M::kBorder;
    // With WS_CAPTION alone the frame is 1 and the top 1 + 20 - 1 = 20; with WS_EX_DLGMODALFRAME
    // added they are 4 and 23.
    FrameInsets insets{frame, frame, frame, frame};
    // The caption's bottom line is the client area's top border.
    if (hasCaption(style)) insets.top += M::kCaption - M::kBorder;
    return insets;
}

}  // namespace velquin::user
