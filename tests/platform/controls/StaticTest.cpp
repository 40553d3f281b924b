/*
 * Checks how STATIC controls paint and what they answer, by comparing the fixture's display with
 * the picture each style should leave on it. Controls come from the fixture, and paintNow brings
 * the display up to date before pixels are read or an update region is tested. The shapes share
 * one spot of the parent, so each is removed before the next is drawn.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ButtonFixture.h"
#include "kernel/SystemIcons.h"
#include "user/Painting.h"
#include "user/User.h"

namespace velquin::testing {
namespace {

using Static = ButtonFixture;

TEST_F(Static, FramesAndRectanglesTakeTheColoursOfFramesShadowsAndTheFace) {
    struct Case {
        DWORD style;
        std::vector<std::string> art;  // g: the parent's colour, left alone
    };
    const Case cases[] = {
        {SS_BLACKRECT, {"######", "######", "######", "######"}},
        {SS_GRAYRECT, {"ssssss", "ssssss", "ssssss", "ssssss"}},
        {SS_WHITERECT, {"WWWWWW", "WWWWWW", "WWWWWW", "WWWWWW"}},
        {SS_BLACKFRAME, {"######", "#gggg#", "#gggg#", "######"}},
        {SS_GRAYFRAME, {"ssssss", "sggggs", "sggggs", "ssssss"}},
        {SS_WHITEFRAME, {"WWWWWW", "WggggW", "WggggW", "WWWWWW"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // The rectangle is 6 wide (8 - 2) and 4 high (7 - 3), the size of every art block, and {2,
        // 3} is where the comparison starts.
        HWND shape = control("STATIC", c.style, {2, 3, 8, 7});
        EXPECT_EQ(differsFromArt({2, 3}, c.art), "");
        EXPECT_EQ(SendMessage(shape, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
        DestroyWindow(shape);
        // Paints over the destroyed control, so that the next case's g cells meet the parent's
        // colour and not leftovers.
        paintNow();
    }
}

TEST_F(Static, AnIconControlTakesTheIconsSizeAndSettingAnIconAnswersThePreviousOne) {
    HWND icon = control("STATIC", SS_ICON, {4, 0, 44, 40});
    RECT rect;
    GetWindowRect(icon, &rect);
    EXPECT_EQ(rect.right - rect.left, 32);
    EXPECT_EQ(rect.bottom - rect.top, 32);

    const HICON exclamation = LoadIcon(HINSTANCE(), MAKEINTRESOURCE(kernel::kExclamationIconId));
    const HICON hand = LoadIcon(HINSTANCE(), MAKEINTRESOURCE(kernel::kHandIconId));
    ASSERT_TRUE(exclamation && hand);
    // STM_SETICON returns the handle it replaces: 0 while no icon is set, then the exclamation's.
    EXPECT_EQ(SendMessage(icon, STM_SETICON, exclamation.value, 0), 0);
    EXPECT_EQ(SendMessage(icon, STM_SETICON, hand.value, 0), exclamation.value);
    EXPECT_EQ(SendMessage(icon, STM_GETICON, 0, 0), hand.value);
    paintNow();
    const ICONRESOURCE& image = kernel::handIcon();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Indexes below 16 pick a palette colour; 16 and above are expected as white.
            const BYTE index = image.pixels[y][x];
            const COLORREF c = index < 16 ? SYSTEM_PALETTE16[index] : RGB(255, 255, 255);
            const uint32_t expected = uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
            ASSERT_EQ(pixel(4 + x, y), expected) << x << "," << y;
        }
}

TEST_F(Static, ATextIsRepaintedWhenItChangesOrItsControlIsEnabledOrDisabled) {
    HWND label = control("STATIC", SS_LEFT, {0, 0, 40, 10}, "Ab");
    for (const auto& change :
         std::vector<std::function<void()>>{[&] { SetWindowText(label, "Cd"); }, [&] { EnableWindow(label, FALSE); },
                                            [&] { EnableWindow(label, TRUE); }}) {
        // Empties the update region first, so that what is found afterwards comes from the change.
        // The order of changes matters too: enabling only alters the label because the step before
        // disabled it.
        paintNow();
        change();
        EXPECT_FALSE(platform().user().painting().updateRegion(label).empty());
    }
}

}  // namespace
}  // namespace velquin::testing
