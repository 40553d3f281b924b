/*
 * Builds the parent window and the edit field that the tests work on and turns their calls into
 * scheduled display events. An input method queues its events at the current virtual time and then
 * calls settle, which pumps messages until none wait. What the field reports comes back through
 * the parent's window procedure, which reaches the running fixture through a static pointer.
 * Pointer positions are computed from the font's advances, so tests can name characters instead of
 * pixels.
 */
#include "EditFixture.h"

#include "gdi/Surface.h"
#include "text/FontLibrary.h"
#include "user/MessageLoop.h"
#include "user/User.h"
#include "user/Window.h"
#include "user/WindowTree.h"

namespace velquin::testing {

// A window procedure is a plain function without an object, so it finds the fixture here. This
// allows one live fixture at a time.
EditFixture* EditFixture::current_ = nullptr;

EditFixture::EditFixture() : test_({80, 24}) {
    current_ = this;
    WNDCLASS parentClass{};
    parentClass.lpfnWndProc = parentProcedure;
    parentClass.hInstance = HINSTANCE(1);
    parentClass.hbrBackground = HBRUSH(GetStockObject(LTGRAY_BRUSH));
    parentClass.lpszClassName = "EditParent";
    RegisterClass(&parentClass);
    // The parent fills the 80 x 24 screen from 0,0, so positions in the parent are also screen
    // positions; clientOnScreen relies on that.
    parent = CreateWindowEx(0, "EditParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 80, 24, HWND(), HMENU(), HINSTANCE(1),
                            nullptr);
    font = platform().fonts().find("Arial", 8, false);
}

// Cleared before the members are destroyed, so messages sent while the platform is torn down are
// no longer recorded.
EditFixture::~EditFixture() { current_ = nullptr; }

LRESULT CALLBACK EditFixture::parentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && current_ && wParam == kFieldId) {
        // The control's id comes in wParam and the notification code in the high word of lParam.
        WORD code = HIWORD(DWORD(lParam));
        current_->notifications.push_back(code);
        if (current_->heard) current_->heard(code);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

HWND EditFixture::createField(DWORD style, const char* text) {
    field = CreateWindowEx(0, "EDIT", text, WS_CHILD | WS_VISIBLE | WS_BORDER | style, short(kField.left),
                           short(kField.top), short(kField.width()), short(kField.height()), parent, HMENU(kFieldId),
                           HINSTANCE(1), nullptr);
    // As the dialog manager gives its controls the dialog's font.
    if (user::Window* window = platform().user().tree().find(field)) window->font = font;
    // Handles what the creation queued, so that tests start from a field at rest.
    settle();
    return field;
}

void EditFixture::settle() {
    user::MessageLoop& loop = platform().user().loop();
    MSG message{};
    // The check comes first because GetMessage with nothing waiting would move virtual time on or
    // end the run.
    while (!loop.nothingWaiting() && GetMessage(&message, HWND(), 0, 0)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
}

void EditFixture::type(std::string_view characters) {
    for (char c : characters) {
        InputEvent event;
        event.kind = InputEvent::Kind::Character;
        // The cast keeps characters above 127 positive: 0xFC becomes 252, not -4.
        event.character = BYTE(c);
        schedule(event);
    }
    settle();
}

// The modifier goes down before the key and up after it, so the key is handled while the modifier
// is held. A modifier of 0 leaves both of its events out.
void EditFixture::press(WORD key, WORD modifier) {
    InputEvent event;
    event.virtualKey = modifier;
    event.kind = InputEvent::Kind::KeyDown;
    if (modifier) schedule(event);
    event.virtualKey = key;
    schedule(event);
    event.kind = InputEvent::Kind::KeyUp;
    schedule(event);
    event.virtualKey = modifier;
    if (modifier) schedule(event);
    settle();
}

// Queues the event without handling it; the callers settle once their sequence is complete.
void EditFixture::button(bool down, int x) {
    InputEvent event;
    event.kind = down ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
    event.x = x;
    event.y = clientOnScreen().top + 4;
    schedule(event);
}

void EditFixture::click(int boundary, bool shift) {
    if (shift) {
        InputEvent event;
        event.kind = InputEvent::Kind::KeyDown;
        event.virtualKey = VK_SHIFT;
        schedule(event);
    }
    button(true, boundaryX(boundary));
    button(false, boundaryX(boundary));
    if (shift) {
        InputEvent event;
        event.kind = InputEvent::Kind::KeyUp;
        event.virtualKey = VK_SHIFT;
        schedule(event);
    }
    settle();
}

void EditFixture::doubleClick(int character) {
    // Both clicks fall on the same point at the same virtual time, which makes them a double
    // click.
    for (int i = 0; i < 2; ++i) {
        button(true, characterX(character));
        button(false, characterX(character));
    }
    settle();
}

void EditFixture::drag(int fromBoundary, int toBoundary) {
    button(true, boundaryX(fromBoundary));
    InputEvent move;
    move.kind = InputEvent::Kind::PointerMove;
    move.x = boundaryX(toBoundary);
    move.y = clientOnScreen().top + 4;
    schedule(move);
    // The move is handled before the button goes up, because the capture can be checked only
    // during the drag.
    settle();
    EXPECT_EQ(GetCapture(), field) << "a drag holds the pointer";
    button(false, boundaryX(toBoundary));
    settle();
}

std::string EditFixture::text() const {
    char buffer[256] = {};
    GetWindowText(field, buffer, sizeof buffer);
    return buffer;
}

std::pair<int, int> EditFixture::selection() const {
    DWORD selection = DWORD(SendMessage(field, EM_GETSEL, 0, 0));
    return {LOWORD(selection), HIWORD(selection)};
}

// A password field shows one character throughout, so its width counts in place of the text's own.
// Without a password character the index must lie within the text.
int EditFixture::shownAdvance(int character) const {
    char passwordChar = char(SendMessage(field, EM_GETPASSWORDCHAR, 0, 0));
    return font->glyph(uint8_t(passwordChar ? passwordChar : text()[size_t(character)])).advance;
}

int EditFixture::boundaryX(int boundary) const {
    // The text starts one pixel inside the client area, so boundary 0 lies at 5 + 1 = 6.
    int x = clientOnScreen().left + 1;
    for (int i = 0; i < boundary; ++i) x += shownAdvance(i);
    return x;
}

int EditFixture::characterX(int character) const { return boundaryX(character) + shownAdvance(character) / 2; }

Rect EditFixture::clientOnScreen() const {
    return {kField.left + 1, kField.top + 1, kField.right - 1, kField.bottom - 1};
}

}  // namespace velquin::testing
