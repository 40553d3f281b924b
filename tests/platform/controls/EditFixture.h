// An edit field as a child of a plain parent window of the tests' own, on a
// small headless screen: input goes through the display as a person's
// would, and the parent records what the field tells it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/TestPlatform.h"
#include "text/Font.h"
#include "windows.h"

namespace velquin::testing {

class EditFixture : public ::testing::Test {
protected:
    static constexpr WORD kFieldId = 7;
    // The field's window rectangle in the parent, border included.
    static constexpr Rect kField{4, 2, 76, 22};

    EditFixture();
    ~EditFixture() override;

    // A field with WS_CHILD, WS_VISIBLE and WS_BORDER besides the style
    // given, in the dialogs' font; the parent keeps the focus.
    HWND createField(DWORD style, const char* text = "");

    // Input at the current virtual time, then every message handled.
    void type(std::string_view characters);
    void press(WORD key, WORD modifier = 0);
    void click(int boundary, bool shift = false);
    void doubleClick(int character);
    void drag(int fromBoundary, int toBoundary);
    // Takes and dispatches messages until GetMessage would wait.
    void settle();

    std::string text() const;
    // EM_GETSEL's start and end.
    std::pair<int, int> selection() const;
    // Where a text boundary lies on the screen (with nothing scrolled), and
    // a point inside a character.
    int boundaryX(int boundary) const;
    int characterX(int character) const;
    // The field's client area on the screen.
    Rect clientOnScreen() const;

    Platform& platform() { return test_.platform(); }
    HeadlessDisplay& display() { return test_.display(); }

    HWND parent;
    HWND field;
    const text::Font* font = nullptr;
    // The notification codes the parent heard from the field, in order;
    // heard is called with each as it arrives.
    std::vector<WORD> notifications;
    std::function<void(WORD)> heard;

private:
    static LRESULT CALLBACK parentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void schedule(const InputEvent& event) { display().schedule(platform().now(), event); }
    void button(bool down, int x);
    int shownAdvance(int character) const;

    TestPlatform test_;
    static EditFixture* current_;
};

}  // namespace velquin::testing
