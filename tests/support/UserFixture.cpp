/*
 * Gives a test its own windows and a record of what reaches them. The windows of the fixture's
 * classes share one static procedure, which finds the live fixture through a file-level pointer,
 * logs the message and then lets the test's answer or DefWindowProc reply. A test registers a
 * class, creates windows with it, pumps the queue and reads the log back through the query
 * methods.
 */
#include "UserFixture.h"

#include <map>

#include "user/MessageLoop.h"
#include "user/User.h"

namespace velquin::testing {

namespace {
// A window procedure gets no object pointer, so the fixture is found here; null while no fixture
// lives.
UserFixture* currentFixture = nullptr;
}

// previous_ must take the old pointer here, before the body overwrites it.
UserFixture::UserFixture(Size screen, PlatformConfig config)
    : test_(screen, std::move(config)), previous_(currentFixture) {
    currentFixture = this;
    platform().trace().keepInMemory(true);
}

// Puts the outer fixture back, so nested fixtures must end in the reverse order of their
// construction.
UserFixture::~UserFixture() { currentFixture = previous_; }

// Dereferences unchecked: call it only while a fixture lives.
UserFixture& UserFixture::current() { return *currentFixture; }

LRESULT CALLBACK UserFixture::recordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    UserFixture& fixture = current();
    // Logged before it is answered, so messages sent while answering this one follow it in the
    // log.
    fixture.log.push_back({window, message, wParam, lParam});
    // The optional is tested, not its value: an answer of 0 counts, and only nullopt falls through
    // to DefWindowProc.
    if (fixture.answer)
        if (auto answered = fixture.answer(window, message, wParam, lParam)) return *answered;
    return DefWindowProc(window, message, wParam, lParam);
}

const char* UserFixture::recordingClass(UINT style, HBRUSH background, HCURSOR cursor) {
    // The count is read before the push, so names run Recorder0, Recorder1 and start again with
    // each fixture.
    classNames_.push_back("Recorder" + std::to_string(classNames_.size()));
    WNDCLASS c{};
    c.style = style;
    c.lpfnWndProc = recordingProcedure;
    c.hInstance = HINSTANCE(1);
    c.hCursor = cursor;
    c.hbrBackground = background;
    c.lpszClassName = classNames_.back().c_str();
    // A failed registration marks the test failed but doesn't stop it; the name is still returned.
    EXPECT_NE(RegisterClass(&c), 0);
    return classNames_.back().c_str();
}

HWND UserFixture::topLevel(const char* className, Rect rect, DWORD style, DWORD exStyle, HWND owner) {
    // The call takes a size, not a far corner, and its coordinates are narrowed to short.
    return CreateWindowEx(exStyle, className, "", style, short(rect.left), short(rect.top), short(rect.width()),
                          short(rect.height()), owner, HMENU(), HINSTANCE(1), nullptr);
}

HWND UserFixture::child(const char* className, HWND parent, Rect rect, WORD id) {
    // For a child window the menu argument carries its id.
    return CreateWindowEx(0, className, "", WS_CHILD | WS_VISIBLE, short(rect.left), short(rect.top),
                          short(rect.width()), short(rect.height()), parent, HMENU(id), HINSTANCE(1), nullptr);
}

// Also takes messages that handlers post meanwhile, so a handler that always posts another keeps
// this from ending.
void UserFixture::pumpUntilIdle() {
    while (!platform().user().loop().nothingWaiting()) pumpOne();
}

MSG UserFixture::pumpOne() {
    MSG message{};
    // False for WM_QUIT, which is then returned to the caller but not dispatched.
    if (GetMessage(&message, HWND(), 0, 0)) {
        // Posts the character message of a key press to the queue, so WM_CHAR needs a further
        // pumpOne.
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    return message;
}

// Holds sent messages as well as queued ones, since the procedure itself fills the log.
std::vector<UINT> UserFixture::messagesOf(HWND window) const {
    std::vector<UINT> out;
    for (const auto& d : log)
        if (d.window == window) out.push_back(d.message);
    return out;
}

std::vector<UINT> UserFixture::messages() const {
    std::vector<UINT> out;
    for (const auto& d : log) out.push_back(d.message);
    return out;
}

std::vector<Delivery> UserFixture::deliveriesOf(UINT message) const {
    std::vector<Delivery> out;
    for (const auto& d : log)
        if (d.message == message) out.push_back(d);
    return out;
}

// Only builds the event; the test has to feed it in. A full key press takes two, down then up.
InputEvent UserFixture::keyEvent(WORD key, bool down) {
    InputEvent e;
    e.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    e.virtualKey = key;
    return e;
}

InputEvent UserFixture::buttonEvent(MouseButton button, bool down, int x, int y) {
    InputEvent e;
    e.kind = down ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
    e.button = button;
    e.x = x;
    e.y = y;
    return e;
}

InputEvent UserFixture::moveEvent(int x, int y) {
    InputEvent e;
    e.kind = InputEvent::Kind::PointerMove;
    e.x = x;
    e.y = y;
    return e;
}

std::string messageName(UINT message) {
    static const std::map<UINT, std::string> names = {
        {WM_CREATE, "CREATE"},
        {WM_DESTROY, "DESTROY"},
        {WM_MOVE, "MOVE"},
        {WM_SIZE, "SIZE"},
        {WM_ACTIVATE, "ACTIVATE"},
        {WM_SETFOCUS, "SETFOCUS"},
        {WM_KILLFOCUS, "KILLFOCUS"},
        {WM_ENABLE, "ENABLE"},
        {WM_SETTEXT, "SETTEXT"},
        {WM_GETTEXT, "GETTEXT"},
        {WM_PAINT, "PAINT"},
        {WM_CLOSE, "CLOSE"},
        {WM_QUIT, "QUIT"},
        {WM_ERASEBKGND, "ERASEBKGND"},
        {WM_SHOWWINDOW, "SHOWWINDOW"},
        {WM_ACTIVATEAPP, "ACTIVATEAPP"},
        {WM_SETCURSOR, "SETCURSOR"},
        {WM_MOUSEACTIVATE, "MOUSEACTIVATE"},
        {WM_NCCREATE, "NCCREATE"},
        {WM_NCDESTROY, "NCDESTROY"},
        {WM_NCACTIVATE, "NCACTIVATE"},
        {WM_NCHITTEST, "NCHITTEST"},
        {WM_NCPAINT, "NCPAINT"},
        {WM_NCMOUSEMOVE, "NCMOUSEMOVE"},
        {WM_NCLBUTTONDOWN, "NCLBUTTONDOWN"},
        {WM_NCLBUTTONUP, "NCLBUTTONUP"},
        {WM_KEYDOWN, "KEYDOWN"},
        {WM_KEYUP, "KEYUP"},
        {WM_CHAR, "CHAR"},
        {WM_SYSKEYDOWN, "SYSKEYDOWN"},
        {WM_SYSKEYUP, "SYSKEYUP"},
        {WM_SYSCHAR, "SYSCHAR"},
        {WM_SYSCOMMAND, "SYSCOMMAND"},
        {WM_TIMER, "TIMER"},
        {WM_MOUSEMOVE, "MOUSEMOVE"},
        {WM_LBUTTONDOWN, "LBUTTONDOWN"},
        {WM_LBUTTONUP, "LBUTTONUP"},
        {WM_LBUTTONDBLCLK, "LBUTTONDBLCLK"},
        {WM_RBUTTONDOWN, "RBUTTONDOWN"},
        {WM_RBUTTONUP, "RBUTTONUP"},
        {WM_RBUTTONDBLCLK, "RBUTTONDBLCLK"},
        {WM_MBUTTONDOWN, "MBUTTONDOWN"},
        {WM_MBUTTONUP, "MBUTTONUP"},
        {WM_MBUTTONDBLCLK, "MBUTTONDBLCLK"},
    };
    auto it = names.find(message);
    // The lambda runs only for a number not in the table: 1024 gives "0x0400".
    return it != names.end() ? it->second : "0x" + [&] {
        char buffer[8];
        snprintf(buffer, sizeof buffer, "%04X", message);
        return std::string(buffer);
    }();
}

std::string describe(const std::vector<UINT>& messages) {
    std::string out;
    // No space before the first name: WM_CREATE and WM_SIZE give "CREATE SIZE", an empty list an
    // empty string.
    for (UINT m : messages) out += (out.empty() ? "" : " ") + messageName(m);
    return out;
}

}  // namespace velquin::testing
