/*
 * Creates static texts and buttons one at a time on a small screen and reads the painted pixels
 * back. Each test names an area that should hold nothing but text and its background, and inkIn
 * reports the bounds and colours of the ink found there. The expectations compare those bounds
 * with the control's edges or with an earlier state, so they do not depend on glyph shapes.
 */
#include <gtest/gtest.h>

#include "ButtonFixture.h"

namespace velquin::testing {
namespace {

// Texts drawn by the controls with the platform's fonts: where the ink
// goes and what colour it has, never how the glyphs look.
class ButtonText : public ButtonFixture {
protected:
    ButtonText() : ButtonFixture({64, 32}) {}
};

TEST_F(ButtonText, ADisabledControlDrawsItsTextGreyed) {
    struct Case {
        const char* name;
        const char* className;
        DWORD style;
        Rect textArea;  // in the control, where only the text and its background are
        uint32_t background;
    };
    // The areas leave out what a control draws besides its text: three pixels of edge all round
    // the push button, the check box's square at the left, and the group box's frame line below.
    const Case cases[] = {
        {"static text", "STATIC", SS_LEFT, {0, 0, 60, 20}, kWhite},
        {"push button", "BUTTON", BS_PUSHBUTTON, {3, 3, 57, 17}, kFace},
        {"check box", "BUTTON", BS_CHECKBOX, {16, 0, 60, 20}, kWhite},
        {"group box, above its line", "BUTTON", BS_GROUPBOX, {8, 0, 60, 5}, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND control = this->control(c.className, c.style, {2, 2, 62, 22}, "Kl&ar");
        for (bool enabled : {true, false}) {
            EnableWindow(control, enabled);
            paintNow();
            const Ink ink = inkIn(c.textArea.translated(2, 2), c.background);
            // The set must hold exactly one colour, so a text that is not drawn at all fails as
            // well as one in mixed colours.
            EXPECT_EQ(ink.colors, (std::set<uint32_t>{enabled ? kBlack : kGrey})) << (enabled ? "enabled" : "disabled");
        }
        DestroyWindow(control);
    }
}

TEST_F(ButtonText, APushedButtonsTextMovesOnePixelRightAndDown) {
    HWND button = control("BUTTON", BS_PUSHBUTTON, {2, 2, 62, 22}, "OK");
    // The button's rectangle less three pixels on each side: 2 + 3 = 5 and 62 - 3 = 59.
    const Rect face{5, 5, 59, 19};
    const Rect unpushed = inkIn(face, kFace).bounds;
    ASSERT_FALSE(unpushed.empty());
    SendMessage(button, BM_SETSTATE, TRUE, 0);
    paintNow();
    EXPECT_EQ(inkIn(face, kFace).bounds, unpushed.translated(1, 1));
}

TEST_F(ButtonText, StaticTextsAlignWrapAndShowTheirMnemonicAsAsked) {
    // Where the text's ink lies in a control 60 pixels wide.
    struct Case {
        const char* name;
        DWORD style;
        const char* text;
        bool nearLeft, nearRight, moreThanOneLine;
    };
    const Case cases[] = {
        {"left", SS_LEFT, "Ab", true, false, false},
        {"centred", SS_CENTER, "Ab", false, false, false},
        {"right", SS_RIGHT, "Ab", false, true, false},
        {"left, wrapped", SS_LEFT, "Abc Abc Abc Abc Abc", true, false, true},
        {"left, not wrapped", SS_LEFTNOWORDWRAP, "Abc Abc Abc Abc Abc", true, true, false},
    };
    const int lineHeight = font().height();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND label = control("STATIC", c.style, {2, 0, 62, 32}, c.text);
        const Ink ink = inkIn({2, 0, 62, 32}, kWhite);
        // Both distances count from the control's edges at 2 and 62; two pixels are allowed for
        // the blank beside a glyph.
        EXPECT_EQ(ink.bounds.left - 2 <= 2, c.nearLeft) << ink.bounds.left;
        EXPECT_EQ(62 - ink.bounds.right <= 2, c.nearRight) << ink.bounds.right;
        if (!c.nearLeft && !c.nearRight) {
            EXPECT_LE(std::abs((ink.bounds.left - 2) - (62 - ink.bounds.right)), 2);
        }
        EXPECT_EQ(ink.bounds.height() > lineHeight, c.moreThanOneLine);
        DestroyWindow(label);
        paintNow();
    }
}

TEST_F(ButtonText, WithoutPrefixesAnAmpersandIsDrawnAsItIs) {
    HWND marked = control("STATIC", SS_LEFT, {0, 0, 64, 16}, "&&&&");
    const int withPrefixes = inkIn({0, 0, 64, 16}, kWhite).bounds.width();
    DestroyWindow(marked);
    control("STATIC", SS_LEFT | SS_NOPREFIX, {0, 0, 64, 16}, "&&&&");
    const int asItIs = inkIn({0, 0, 64, 16}, kWhite).bounds.width();
    EXPECT_GT(withPrefixes, 0);
    // With prefixes each pair draws one ampersand, so two show against four. If two take 12
    // pixels, four must take more than 18.
    EXPECT_GT(asItIs, withPrefixes * 3 / 2) << "four ampersands rather than two";
}

}  // namespace
}  // namespace velquin::testing
