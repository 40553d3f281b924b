/*
 * Turns short key texts and points into input events scheduled on the headless display, then runs
 * the message loop until they are used up. press and click only schedule; nothing reaches a window
 * until runInput, or another loop, pumps messages and moves the virtual clock. Both take their
 * times from nextInputTime, so events arrive in the order in which the test asked for them.
 */
#include "FrameFixture.h"

#include <cctype>
#include <map>
#include <sstream>

#include "gdi/Surface.h"
#include "user/SystemColors.h"

namespace velquin::testing {

namespace {

// A single character stands for its own key, since the key codes of letters and digits equal their
// upper-case ASCII codes: "s" gives 0x53. A longer unknown name fails the test but still returns
// the code of its first character.
WORD keyNamed(const std::string& name) {
    static const std::map<std::string, WORD> keys = {
        {"Alt", VK_MENU},      {"Ctrl", VK_CONTROL}, {"Shift", VK_SHIFT}, {"Space", VK_SPACE}, {"Enter", VK_RETURN},
        {"Escape", VK_ESCAPE}, {"Tab", VK_TAB},      {"Up", VK_UP},       {"Down", VK_DOWN},   {"Left", VK_LEFT},
        {"Right", VK_RIGHT},   {"F1", VK_F1},        {"F4", VK_F4},
    };
    auto it = keys.find(name);
    if (it != keys.end()) return it->second;
    EXPECT_EQ(name.size(), 1u) << "no key named " << name;
    return WORD(std::toupper(static_cast<unsigned char>(name[0])));
}

}  // namespace

FrameFixture::FrameFixture(Size screen) : UserFixture(screen) {}

HWND FrameFixture::dialog(Rect rect, const char* text, DWORD style, HWND owner) {
    const char* className = recordingClass(0, HBRUSH(GetStockObject(WHITE_BRUSH)), HCURSOR(0x7F00));
    return CreateWindowEx(WS_EX_DLGMODALFRAME, className, text, style, short(rect.left), short(rect.top),
                          short(rect.width()), short(rect.height()), owner, HMENU(), HINSTANCE(1), nullptr);
}

uint64_t FrameFixture::nextInputTime() {
    // Times stay at least 10 ms apart and after the present: with last_ at 30 and the clock at 500
    // the next is 510, then 520.
    last_ = std::max(last_, display().now()) + 10;
    return last_;
}

void FrameFixture::press(const std::string& keys) {
    std::istringstream words(keys);
    std::string word;
    while (words >> word) {
        // "Alt+F4": the modifiers held around the last key.
        std::vector<WORD> held;
        size_t start = 0;
        for (size_t plus; (plus = word.find('+', start)) != std::string::npos; start = plus + 1)
            held.push_back(keyNamed(word.substr(start, plus - start)));
        held.push_back(keyNamed(word.substr(start)));
        // Keys go down in the written order and up in reverse. From time 0, "Alt+F4" gives Alt
        // down at 10, F4 down at 20, F4 up at 30 and Alt up at 40.
        for (WORD key : held) display().schedule(nextInputTime(), keyEvent(key, true));
        for (auto it = held.rbegin(); it != held.rend(); ++it)
            display().schedule(nextInputTime(), keyEvent(*it, false));
    }
}

void FrameFixture::click(Point at) {
    display().schedule(nextInputTime(), moveEvent(at.x, at.y));
    display().schedule(nextInputTime(), buttonEvent(MouseButton::Left, true, at.x, at.y));
    display().schedule(nextInputTime(), buttonEvent(MouseButton::Left, false, at.x, at.y));
}

void FrameFixture::runInput() {
    try {
        for (;;) {
            pumpUntilIdle();
            // Asked only after pumping, so the messages of the last input are handled before the
            // return.
            if (!display().hasPendingInput()) return;
            // A step of 10 ms covers at most one of the inputs that nextInputTime spaced out, so
            // each gets its own round of pumping.
            display().advanceTo(display().now() + 10);
        }
    } catch (const RunStopped&) {
        // Listing the messages so far shows how far the test came; the exception ends here and the
        // test body goes on.
        ADD_FAILURE() << "a loop waited for input that never came; the messages: " << describe(messages());
    }
}

uint32_t FrameFixture::pixel(int x, int y) { return platform().screen().at(x, y); }

uint32_t color(int systemColorIndex) { return gdi::Surface::fromColorRef(user::systemColor(systemColorIndex)); }

}  // namespace velquin::testing
