#include "EditControl.h"

#include <string_view>

#include "ControlClass.h"
#include "EditState.h"
#include "EditView.h"
#include "PaintSession.h"
#include "display/Display.h"
#include "text/Font.h"
#include "user/Activation.h"
#include "user/Caret.h"
#include "user/FarPointers.h"
#include "user/Keyboard.h"
#include "user/Mouse.h"
#include "user/Painting.h"
#include "user/User.h"

namespace velquin::controls {

namespace {

using Change = EditLine::Change;

constexpr char kPasswordChar = '*';

user::User& windowSystem() { return user::User::current(); }

// The font and the size may have changed since the last message.
void followFontAndSize(const user::Window& window, EditState& state) {
    const text::Font* font = fontOf(window);
    if (font != state.font) {
        state.font = font;
        EditLine::Advance advance;
        if (font) advance = [font](uint8_t c) { return font->glyph(c).advance; };
        state.line.setAdvance(std::move(advance));
    }
    state.line.setView(EditView(window, state).textArea().width(), (window.style & ES_AUTOHSCROLL) != 0);
}

// --- Painting ------------------------------------------------------------------------

void paint(user::Window& window, const EditState& state) {
    PaintSession session(window.handle);
    if (session) EditView(window, state).paint(session.canvas());
}

// Painted at once, so that the parent's notification after it finds the field drawn.
void repaintNow(HWND handle, const Rect& area) {
    if (area.empty()) return;
    repaint(handle, area);
    windowSystem().painting().updateNow(handle);
}

// --- The caret ---------------------------------------------------------------------

void placeCaret(const user::Window& window, const EditState& state) {
    user::Caret& caret = windowSystem().caret();
    if (caret.owner() == window.handle) caret.moveTo(EditView(window, state).caretPosition());
}

// The caret shows while the field has the focus and is enabled.
void updateCaret(const user::Window& window, EditState& state) {
    bool wanted = state.focused && window.enabled();
    if (wanted == state.caretShown) return;
    state.caretShown = wanted;
    if (wanted)
        windowSystem().caret().show(window.handle);
    else
        windowSystem().caret().hide(window.handle);
}

// --- A change, to the parent and the screen ------------------------------------------

// EN_UPDATE before the changed text is drawn, EN_CHANGE after. The parent may
// change or destroy the field meanwhile, so it is found afresh.
void show(HWND handle, const EditState::Shown& before, Change change) {
    user::Window* window = windowOf(handle);
    if (!window || change == Change::None) return;
    if (change == Change::Refused) {
        notifyParent(*window, EN_MAXTEXT);
        windowSystem().display().beep();
        return;
    }
    const bool textChanged = change == Change::Text;
    if (textChanged) notifyParent(*window, EN_UPDATE);
    if (!(window = windowOf(handle))) return;
    EditState& state = stateOf<EditState>(*window);
    placeCaret(*window, state);
    repaintNow(handle, EditView(*window, state).changedSince(before, textChanged));
    if (textChanged) notifyParent(*window, EN_CHANGE);
}

// --- Input to state ------------------------------------------------------------------

std::optional<EditLine::Key> keyOf(WPARAM virtualKey) {
    using Key = EditLine::Key;
    switch (virtualKey) {
        case VK_LEFT: return Key::Left;
        case VK_RIGHT: return Key::Right;
        case VK_HOME: return Key::Home;
        case VK_END: return Key::End;
        // Shift+Delete would cut to the clipboard; without one it deletes.
        case VK_DELETE: return Key::Delete;
        default: return std::nullopt;
    }
}

bool acceptsTyping(const user::Window& window) { return window.enabled() && !windowSystem().keyboard().ctrlHeld(); }

// A mouse message's x in the text area.
int pointerX(const user::Window& window, const EditState& state, LPARAM lParam) {
    return short(LOWORD(DWORD(lParam))) - EditView(window, state).textArea().left;
}

// A click focuses the field without selecting; the caret goes where it
// points, and a drag goes on from there while the field holds the pointer.
void pressButton(HWND handle, WPARAM flags, LPARAM lParam) {
    user::User& user = windowSystem();
    if (user.activation().focus() != handle) user.activation().setFocus(handle);
    user::Window* window = windowOf(handle);
    if (!window) return;
    EditState& state = stateOf<EditState>(*window);
    const EditState::Shown before = state.shown();
    show(handle, before, state.line.place(state.line.boundaryAt(pointerX(*window, state, lParam)), flags & MK_SHIFT));
    if (!windowOf(handle)) return;
    user.mouse().setCapture(handle);
    state.dragging = true;
}

void releaseButton(HWND handle, EditState& state) {
    if (!state.dragging) return;
    state.dragging = false;
    if (windowSystem().mouse().capture() == handle) windowSystem().mouse().releaseCapture();
}

void gainFocus(user::Window& window, EditState& state) {
    state.focused = true;
    state.caretShown = false;
    windowSystem().caret().create(window.handle, {0, state.font ? state.font->height() : 0});
    placeCaret(window, state);
    updateCaret(window, state);
    if (state.line.hasSelection()) repaintNow(window.handle, window.clientRect());
    notifyParent(window, EN_SETFOCUS);
}

void loseFocus(user::Window& window, EditState& state) {
    state.focused = false;
    state.caretShown = false;
    releaseButton(window.handle, state);
    if (windowSystem().caret().owner() == window.handle) windowSystem().caret().destroy();
    if (state.line.hasSelection()) repaintNow(window.handle, window.clientRect());
    notifyParent(window, EN_KILLFOCUS);
}

// --- The program's messages ------------------------------------------------------------

std::string_view textAt(LPARAM lParam) {
    auto text = static_cast<const char*>(windowSystem().farPointers().resolve(lParam));
    return text ? std::string_view(text) : std::string_view();
}

LRESULT copyText(const EditLine& line, WPARAM size, LPARAM lParam) {
    auto buffer = static_cast<char*>(windowSystem().farPointers().resolve(lParam));
    if (!buffer || size == 0) return 0;
    size_t length = std::min(line.length(), size_t(size) - 1);
    line.text().copy(buffer, length);
    buffer[length] = '\0';
    return LRESULT(length);
}

// EM_SETSEL: an end of 0xFFFF, or past the text, is the text's end; a start
// of 0xFFFF takes the selection away and leaves the caret where it is. The
// caret is always kept in view, whatever wParam asks.
Change setSelection(EditLine& line, LPARAM lParam) {
    WORD start = LOWORD(DWORD(lParam));
    WORD end = HIWORD(DWORD(lParam));
    if (start == 0xFFFF) return line.select(line.caret(), line.caret());
    return line.select(start, end);
}

void setPasswordChar(user::Window& window, EditState& state, WPARAM character) {
    state.line.setPasswordChar(char(character));
    if (character)
        window.style |= ES_PASSWORD;
    else
        window.style &= ~ES_PASSWORD;
    placeCaret(window, state);
    repaintNow(window.handle, window.clientRect());
}

void create(user::Window& window, EditState& state) {
    // The field keeps its text itself, so that a password is held once.
    state.line.setText(window.text);
    window.text.clear();
    if (window.style & ES_PASSWORD) state.line.setPasswordChar(kPasswordChar);
}

}  // namespace

void EditControl::registerClass(user::WindowClasses& classes) {
    addControlClass(classes, "EDIT", procedure, CS_DBLCLKS);
}

LRESULT CALLBACK EditControl::procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    user::Window* window = windowOf(handle);
    if (!window) return 0;
    EditState& state = stateOf<EditState>(*window);
    if (message == WM_NCCREATE) create(*window, state);
    followFontAndSize(*window, state);
    EditLine& line = state.line;
    const EditState::Shown before = state.shown();
    auto pointer = [&] { return pointerX(*window, state, lParam); };
    switch (message) {
        case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_ERASEBKGND: return 1;  // the paint fills the whole field
        case WM_PAINT: paint(*window, state); return 0;
        case WM_SIZE: repaintNow(handle, window->clientRect()); return 0;
        case WM_SETFOCUS: gainFocus(*window, state); return 0;
        case WM_KILLFOCUS: loseFocus(*window, state); return 0;
        case WM_ENABLE:
            updateCaret(*window, state);
            repaint(handle);
            return 0;
        case WM_CHAR:
            if (acceptsTyping(*window)) show(handle, before, line.typeCharacter(BYTE(wParam)));
            return 0;
        case WM_KEYDOWN:
            if (auto key = keyOf(wParam); key && window->enabled()) {
                show(handle, before, line.press(*key, windowSystem().keyboard().shiftHeld()));
                return 0;
            }
            break;
        case WM_LBUTTONDOWN: pressButton(handle, wParam, lParam); return 0;
        case WM_MOUSEMOVE:
            if (state.dragging && windowSystem().mouse().capture() == handle)
                show(handle, before, line.place(line.boundaryAt(pointer()), true));
            return 0;
        case WM_LBUTTONUP: releaseButton(handle, state); return 0;
        case WM_LBUTTONDBLCLK: show(handle, before, line.selectWordAt(line.characterAt(pointer()))); return 0;
        case EM_GETSEL: return MAKELONG(WORD(line.selectionStart()), WORD(line.selectionEnd()));
        case EM_SETSEL: show(handle, before, setSelection(line, lParam)); return 0;
        case EM_REPLACESEL: show(handle, before, line.replaceSelection(textAt(lParam))); return 0;
        case EM_LIMITTEXT: line.setLimit(wParam); return 0;
        case EM_GETMODIFY: return line.modified() ? TRUE : FALSE;
        case EM_SETMODIFY: line.setModified(wParam != 0); return 0;
        case EM_SETPASSWORDCHAR: setPasswordChar(*window, state, wParam); return 0;
        case EM_GETPASSWORDCHAR: return BYTE(line.passwordChar());
        case WM_SETTEXT:
            // Notified as a change also when the text stays the same.
            line.setText(textAt(lParam));
            show(handle, before, Change::Text);
            return TRUE;
        case WM_GETTEXT: return copyText(line, wParam, lParam);
        case WM_GETTEXTLENGTH: return LRESULT(line.length());
        case WM_DESTROY:
            releaseButton(handle, state);
            if (windowSystem().caret().owner() == handle) windowSystem().caret().destroy();
            return 0;
        default: break;
    }
    return byDefault(handle, message, wParam, lParam);
}

}  // namespace velquin::controls
