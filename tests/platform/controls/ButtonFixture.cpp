/*
 * Gives control tests a screen to paint on and ways to read the result back. The constructor makes
 * the parent window first, since each control is created as its child. Creation then pumps
 * messages, so a control has been painted by the time its handle is returned; a later change needs
 * another pump before its pixels are read. The pixel helpers read the platform's screen, while
 * notifications are picked from the recorded messages.
 */
#include "ButtonFixture.h"

#include <cstdio>

#include "core/Platform.h"
#include "gdi/Surface.h"
#include "text/FontLibrary.h"

namespace velquin::testing {

namespace {

// A colour that no control paints, so that whatever a control leaves out shows.
constexpr COLORREF kParentColor = RGB(0, 128, 0);

}  // namespace

ButtonFixture::ButtonFixture(Size screen) : UserFixture(screen) {
    parent = topLevel(recordingClass(0, CreateSolidBrush(kParentColor)), {0, 0, screen.width, screen.height});
    pumpUntilIdle();
}

HWND ButtonFixture::control(const char* className, DWORD style, Rect rect, const char* text, WORD id) {
    // For a child window the menu argument is the control's id, which WM_COMMAND later carries in
    // wParam.
    HWND made = CreateWindowEx(0, className, text, WS_CHILD | WS_VISIBLE | style, short(rect.left), short(rect.top),
                               short(rect.width()), short(rect.height()), parent, HMENU(id), HINSTANCE(1), nullptr);
    EXPECT_TRUE(made);
    pumpUntilIdle();
    return made;
}

uint32_t ButtonFixture::pixel(int x, int y) const {
    return const_cast<ButtonFixture*>(this)->platform().screen().at(x, y);
}

std::vector<uint32_t> ButtonFixture::snapshot() const {
    const gdi::Surface& screen = const_cast<ButtonFixture*>(this)->platform().screen();
    return {screen.data(), screen.data() + size_t(screen.width()) * size_t(screen.height())};
}

std::string ButtonFixture::differsFromArt(Point origin, const std::vector<std::string>& rows) const {
    static const std::map<char, uint32_t> legend = {{'W', kWhite}, {'#', kBlack}, {'.', kFace}, {'s', kGrey}};
    for (size_t row = 0; row < rows.size(); ++row)
        for (size_t column = 0; column < rows[row].size(); ++column) {
            auto expected = legend.find(rows[row][column]);
            // A character outside the legend matches whatever the screen holds.
            if (expected == legend.end()) continue;
            const int x = origin.x + int(column);
            const int y = origin.y + int(row);
            if (pixel(x, y) == expected->second) continue;
            char message[96];
            std::snprintf(message, sizeof message, "pixel %d,%d (art %zu,%zu) holds %06X, not %06X", x, y, column, row,
                          pixel(x, y), expected->second);
            return message;
        }
    return "";
}

ButtonFixture::Ink ButtonFixture::inkIn(const Rect& screenArea, uint32_t background) const {
    Ink ink;
    for (int y = screenArea.top; y < screenArea.bottom; ++y)
        for (int x = screenArea.left; x < screenArea.right; ++x)
            if (pixel(x, y) != background) {
                // Right and bottom are exclusive: a single pixel at 3,4 has the bounds 3,4 to 4,5.
                ink.bounds = unite(ink.bounds, {x, y, x + 1, y + 1});
                ink.colors.insert(pixel(x, y));
            }
    return ink;
}

std::vector<ButtonFixture::Notification> ButtonFixture::notifications() const {
    std::vector<Notification> out;
    // The low word of lParam is the control's handle and the high word the notification code.
    // Messages to other windows are left out.
    for (const Delivery& d : deliveriesOf(WM_COMMAND))
        if (d.window == parent) out.push_back({d.wParam, HWND(LOWORD(DWORD(d.lParam))), HIWORD(DWORD(d.lParam))});
    return out;
}

const text::Font& ButtonFixture::font() {
    const text::Font* found = platform().fonts().find("Arial", 10, true);
    EXPECT_TRUE(found);
    return *found;
}

}  // namespace velquin::testing
