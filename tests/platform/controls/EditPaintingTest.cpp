// How the edit field looks: the selection's colours while it has the focus,
// a password's characters, the greyed text of a disabled field.
#include <gtest/gtest.h>

#include <set>

#include "EditFixture.h"
#include "gdi/Surface.h"
#include "support/PixelCheck.h"
#include "user/SystemColors.h"

namespace velquin::testing {
namespace {

class EditPainting : public EditFixture {
protected:
    // Converts a system colour to the surface's own pixel format, so that it can be compared
    // directly with what screen().at returns.
    static uint32_t colorOf(int index) { return gdi::Surface::fromColorRef(user::systemColor(index)); }

    // Reads the screen row by row from the top left, so two results are equal only when the same
    // colours stand at the same places.
    std::vector<uint32_t> clientPixels() {
        std::vector<uint32_t> pixels;
        Rect client = clientOnScreen();
        for (int y = client.top; y < client.bottom; ++y)
            for (int x = client.left; x < client.right; ++x) pixels.push_back(platform().screen().at(x, y));
        return pixels;
    }
    std::set<uint32_t> clientColors() {
        auto pixels = clientPixels();
        return {pixels.begin(), pixels.end()};
    }
    std::vector<uint32_t> fieldShowing(DWORD style, const char* text) {
        createField(style, text);
        auto pixels = clientPixels();
        // The pixels are already copied, so the field can go; settle() runs before the next field
        // is created at the same place.
        DestroyWindow(field);
        settle();
        return pixels;
    }
};

// Blanks have no ink, so the selection shows as its bare colours, and the
// caret at its end inverts the white of the field.
TEST_F(EditPainting, TheSelectionIsHighlightedWhileTheFieldHasTheFocus) {
    ASSERT_NE(font, nullptr);
    const Rect client = clientOnScreen();
    const int textTop = client.top + 1;
    // The highlight stops one pixel short of the client's bottom, while the caret may reach it.
    // With a client from 0 to 12 and a font 13 high, the text starts at 1, the highlight ends
    // before 11 and the caret before 12.
    const int textBottom = std::min(textTop + font->height(), client.bottom - 1);
    const int caretBottom = std::min(textTop + font->height(), client.bottom);
    struct {
        int start, end;
    } const cases[] = {{1, 3}, {2, 4}, {0, 4}};
    for (const auto& c : cases) {
        createField(ES_AUTOHSCROLL, "    ");
        SetFocus(field);
        SendMessage(field, EM_SETSEL, 0, MAKELONG(c.start, c.end));
        auto expected = [&](bool focused) {
            // Captures by value, because the returned check outlives the call whose parameter
            // focused is; a reference to it would dangle.
            return [=, this](int x, int y) {
                if (!client.contains({x, y})) return colorOf(COLOR_WINDOWFRAME);
                bool selected = x >= boundaryX(c.start) && x < boundaryX(c.end) && y >= textTop && y < textBottom;
                // The selection is half open and the caret takes the column just after it. For {1,
                // 3} the highlight runs from boundary 1 up to boundary 3, and column boundary 3
                // itself is the caret.
                bool caret = x == boundaryX(c.end) && y >= textTop && y < caretBottom;
                if (focused && selected) return colorOf(COLOR_HIGHLIGHT);
                if (focused && caret) return 0xFFFFFFu ^ colorOf(COLOR_WINDOW);
                return colorOf(COLOR_WINDOW);
            };
        };
        EXPECT_EQ(firstWrongPixel(platform().screen(), kField, expected(true)), "") << c.start << "," << c.end;
        // Moves the focus away without touching the selection, so the second comparison expects
        // plain window colour where highlight and caret were.
        SetFocus(parent);
        settle();
        EXPECT_EQ(firstWrongPixel(platform().screen(), kField, expected(false)), "")
            << c.start << "," << c.end << ": without the focus the selection is not shown";
        EXPECT_EQ(SendMessage(field, EM_GETSEL, 0, 0), MAKELONG(c.start, c.end)) << "but it is kept";
        DestroyWindow(field);
    }
}

TEST_F(EditPainting, APasswordShowsOnlyItsCharacters) {
    auto password = fieldShowing(ES_AUTOHSCROLL | ES_PASSWORD, "abc");
    EXPECT_EQ(password, fieldShowing(ES_AUTOHSCROLL | ES_PASSWORD, "xyz"));
    EXPECT_EQ(password, fieldShowing(ES_AUTOHSCROLL, "***"));
    auto plain = fieldShowing(ES_AUTOHSCROLL, "abc");
    // With ink to show, the text itself would look different.
    if (std::set<uint32_t>(password.begin(), password.end()).size() > 1) {
        // Asked only when the password drew more than one colour; with a font that leaves no ink
        // both fields would be blank and equal.
        EXPECT_NE(password, plain);
    }
}

TEST_F(EditPainting, ADisabledFieldIsGreyedAndTakesNoInput) {
    createField(ES_AUTOHSCROLL, "Wm");
    std::set<uint32_t> enabled = clientColors();
    EXPECT_TRUE(std::includes(std::set{colorOf(COLOR_WINDOW), colorOf(COLOR_WINDOWTEXT)}.begin(),
                              std::set{colorOf(COLOR_WINDOW), colorOf(COLOR_WINDOWTEXT)}.end(), enabled.begin(),
                              enabled.end()));
    EnableWindow(field, FALSE);
    settle();
    std::set<uint32_t> disabled = clientColors();
    std::set<uint32_t> greyed{colorOf(COLOR_WINDOW), colorOf(COLOR_GRAYTEXT)};
    // The subset check alone would also pass for an empty-looking field with only the window
    // colour, so the number of colours is compared as well.
    EXPECT_TRUE(std::includes(greyed.begin(), greyed.end(), disabled.begin(), disabled.end()));
    EXPECT_EQ(enabled.size(), disabled.size()) << "the text is drawn, in grey";

    // Sent straight to the window, past the routing of input, so the field itself has to ignore
    // them. Had it taken the x, the text would have three characters.
    SendMessage(field, WM_CHAR, 'x', 0);
    SendMessage(field, WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(text(), "Wm");
    EXPECT_EQ(SendMessage(field, EM_GETSEL, 0, 0), MAKELONG(0, 0));
}

}  // namespace
}  // namespace velquin::testing
