#include "EditControl.h"

#include <memory>
#include <string>

#include "ControlClass.h"
#include "EditState.h"
#include "EditView.h"
#include "core/Platform.h"
#include "text/Font.h"
#include "user/Activation.h"
#include "user/Caret.h"
#include "user/DefaultProcedure.h"
#include "user/FarPointers.h"
#include "user/Keyboard.h"
#include "user/Mouse.h"
#include "user/Painting.h"
#include "user/SystemMetrics.h"
#include "user/User.h"
#include "user/Window.h"
#include "user/WindowTree.h"

namespace velquin::controls {

namespace {

constexpr char kPasswordChar = '*';

user::User& windowSystem() { return Platform::current().user(); }

EditState* stateOf(user::Window& window) { return static_cast<EditState*>(window.classData.get()); }

// The font and the size may have changed since the last message.
void followFontAndSize(user::Window& window, EditState& state) {
    const text::Font* font = fontOf(window);
    if (font != state.font) {
        state.font = font;
        EditLine::Advance advance;
        if (font) advance = [font](uint8_t c) { return font->glyph(c).advance; };
        state.line.setAdvance(std::move(advance));
    }
    state.line.setView(EditView(window, state).textArea().width(), (window.style & ES_AUTOHSCROLL) != 0);
}

// --- What the parent hears ----------------------------------------------------

void notify(HWND handle, WORD code) {
    const user::Window* window = windowSystem().tree().find(handle);
    if (!window || !window->parent) return;
    windowSystem().sendMessage(window->parent, WM_COMMAND, window->id, MAKELONG(handle.value, code));
}

// --- Painting ------------------------------------------------------------------------

void paint(HWND handle) {
    user::User& user = windowSystem();
    auto info = user.painting().beginPaint(handle);
    if (!info) return;
    user::Window* window = user.tree().find(handle);
    if (window && stateOf(*window)) EditView(*window, *stateOf(*window)).paint(user.platform().gdi(), info->dc);
    user.painting().endPaint(handle, info->dc);
}

void repaint(HWND handle, const Rect& area) {
    if (area.empty()) return;
    windowSystem().painting().invalidate(handle, area, false);
    windowSystem().painting().updateNow(handle);
}

// --- The caret ---------------------------------------------------------------------

void placeCaret(HWND handle, const user::Window& window, const EditState& state) {
    user::Caret& caret = windowSystem().caret();
    if (caret.owner() == handle) caret.moveTo(EditView(window, state).caretPosition());
}

// The caret shows while the field has the focus and is enabled.
void updateCaret(HWND handle, user::Window& window, EditState& state) {
    bool wanted = state.focused && window.enabled();
    if (wanted == state.caretShown) return;
    state.caretShown = wanted;
    if (wanted)
        windowSystem().caret().show(handle);
    else
        windowSystem().caret().hide(handle);
}

// --- Input to state, then to the parent and the screen ------------------------------

// Shows a change and tells the parent; the parent may change or destroy the
// field meanwhile, so each step finds it afresh.
void show(HWND handle, const EditState::Shown& before, EditLine::Change change) {
    using Change = EditLine::Change;
    auto find = [handle]() -> std::pair<user::Window*, EditState*> {
        user::Window* window = windowSystem().tree().find(handle);
        return {window, window ? stateOf(*window) : nullptr};
    };
    switch (change) {
        case Change::None: return;
        case Change::Refused:
            notify(handle, EN_MAXTEXT);
            windowSystem().platform().display().beep();
            return;
        case Change::Selection:
        case Change::Text: break;
    }
    bool textChanged = change == Change::Text;
    if (textChanged) notify(handle, EN_UPDATE);
    auto [window, state] = find();
    if (!state) return;
    placeCaret(handle, *window, *state);
    repaint(handle, EditView(*window, *state).changedSince(before, textChanged));
    if (textChanged) notify(handle, EN_CHANGE);
}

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

// A mouse message's x in the text area.
int pointerX(const user::Window& window, const EditState& state, LPARAM lParam) {
    return short(LOWORD(DWORD(lParam))) - EditView(window, state).textArea().left;
}

void pressButton(HWND handle, WPARAM flags, LPARAM lParam) {
    user::User& user = windowSystem();
    if (user.activation().focus() != handle) user.activation().setFocus(handle);
    user::Window* window = user.tree().find(handle);
    EditState* state = window ? stateOf(*window) : nullptr;
    if (!state) return;
    EditLine& line = state->line;
    EditState::Shown before = state->shown();
    show(handle, before, line.place(line.boundaryAt(pointerX(*window, *state, lParam)), (flags & MK_SHIFT) != 0));
    if (!user.tree().find(handle)) return;
    user.mouse().setCapture(handle);
    state->dragging = true;
}

void releaseButton(HWND handle, EditState& state) {
    if (!state.dragging) return;
    state.dragging = false;
    if (windowSystem().mouse().capture() == handle) windowSystem().mouse().releaseCapture();
}

void gainFocus(HWND handle, user::Window& window, EditState& state) {
    state.focused = true;
    state.caretShown = false;
    int height = state.font ? state.font->height() : 0;
    windowSystem().caret().create(handle, {0, height});
    placeCaret(handle, window, state);
    updateCaret(handle, window, state);
    if (state.line.hasSelection()) repaint(handle, window.clientRect());
    notify(handle, EN_SETFOCUS);
}

void loseFocus(HWND handle, user::Window& window, EditState& state) {
    state.focused = false;
    state.caretShown = false;
    releaseButton(handle, state);
    if (windowSystem().caret().owner() == handle) windowSystem().caret().destroy();
    if (state.line.hasSelection()) repaint(handle, window.clientRect());
    notify(handle, EN_KILLFOCUS);
}

LRESULT copyText(const EditLine& line, WPARAM size, LPARAM lParam) {
    auto buffer = static_cast<char*>(windowSystem().farPointers().resolve(lParam));
    if (!buffer || size == 0) return 0;
    size_t length = std::min(line.length(), size_t(size) - 1);
    line.text().copy(buffer, length);
    buffer[length] = '\0';
    return LRESULT(length);
}

std::string_view textAt(LPARAM lParam) {
    auto text = static_cast<const char*>(windowSystem().farPointers().resolve(lParam));
    return text ? std::string_view(text) : std::string_view();
}

void setText(HWND handle, user::Window& window, EditState& state, LPARAM lParam) {
    state.line.setText(textAt(lParam));
    notify(handle, EN_UPDATE);
    if (!windowSystem().tree().find(handle)) return;
    placeCaret(handle, window, state);
    repaint(handle, window.clientRect());
    notify(handle, EN_CHANGE);
}

// EM_SETSEL: an end of 0xFFFF, or past the text, is the text's end; a start
// of 0xFFFF takes the selection away and leaves the caret where it is.
EditLine::Change setSelection(EditLine& line, LPARAM lParam) {
    WORD start = LOWORD(DWORD(lParam));
    WORD end = HIWORD(DWORD(lParam));
    if (start == 0xFFFF) return line.select(line.caret(), line.caret());
    return line.select(start, end);
}

void setPasswordChar(HWND handle, user::Window& window, EditState& state, WPARAM character) {
    state.line.setPasswordChar(char(character));
    if (character)
        window.style |= ES_PASSWORD;
    else
        window.style &= ~ES_PASSWORD;
    placeCaret(handle, window, state);
    repaint(handle, window.clientRect());
}

void create(user::Window& window) {
    auto state = std::make_unique<EditState>();
    // The field keeps its text itself, so that a password is held once.
    state->line.setText(window.text);
    window.text.clear();
    if (window.style & ES_PASSWORD) state->line.setPasswordChar(kPasswordChar);
    window.classData = std::move(state);
}

bool acceptsTyping(const user::Window& window) {
    return window.enabled() && !windowSystem().keyboard().ctrlHeld();
}

}  // namespace

void EditControl::registerClass(user::WindowClasses& classes) {
    addControlClass(classes, "EDIT", procedure, CS_DBLCLKS);
}

LRESULT CALLBACK EditControl::procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    user::User& user = windowSystem();
    user::Window* window = user.tree().find(handle);
    if (!window) return 0;
    if (message == WM_NCCREATE) create(*window);
    EditState* state = stateOf(*window);
    if (!state) return user.defaults().handle(handle, message, wParam, lParam);
    followFontAndSize(*window, *state);
    EditLine& line = state->line;
    const EditState::Shown before = state->shown();
    auto pointer = [&] { return pointerX(*window, *state, lParam); };
    switch (message) {
        case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_ERASEBKGND: return 1;  // the paint fills the whole field
        case WM_PAINT: paint(handle); return 0;
        case WM_SIZE: repaint(handle, window->clientRect()); return 0;
        case WM_SETFOCUS: gainFocus(handle, *window, *state); return 0;
        case WM_KILLFOCUS: loseFocus(handle, *window, *state); return 0;
        case WM_ENABLE:
            updateCaret(handle, *window, *state);
            user.painting().invalidate(handle, std::nullopt, false);
            return 0;
        case WM_CHAR:
            if (acceptsTyping(*window)) show(handle, before, line.typeCharacter(BYTE(wParam)));
            return 0;
        case WM_KEYDOWN:
            if (auto key = keyOf(wParam); key && window->enabled()) {
                show(handle, before, line.press(*key, user.keyboard().shiftHeld()));
                return 0;
            }
            break;
        case WM_LBUTTONDOWN: pressButton(handle, wParam, lParam); return 0;
        case WM_MOUSEMOVE:
            if (state->dragging && user.mouse().capture() == handle)
                show(handle, before, line.place(line.boundaryAt(pointer()), true));
            return 0;
        case WM_LBUTTONUP: releaseButton(handle, *state); return 0;
        case WM_LBUTTONDBLCLK: show(handle, before, line.selectWordAt(line.characterAt(pointer()))); return 0;
        case EM_GETSEL: return MAKELONG(WORD(line.selectionStart()), WORD(line.selectionEnd()));
        case EM_SETSEL: show(handle, before, setSelection(line, lParam)); return 0;
        case EM_REPLACESEL: show(handle, before, line.replaceSelection(textAt(lParam))); return 0;
        case EM_LIMITTEXT: line.setLimit(wParam); return 0;
        case EM_GETMODIFY: return line.modified() ? TRUE : FALSE;
        case EM_SETMODIFY: line.setModified(wParam != 0); return 0;
        case EM_SETPASSWORDCHAR: setPasswordChar(handle, *window, *state, wParam); return 0;
        case EM_GETPASSWORDCHAR: return BYTE(line.passwordChar());
        case WM_SETTEXT: setText(handle, *window, *state, lParam); return TRUE;
        case WM_GETTEXT: return copyText(line, wParam, lParam);
        case WM_GETTEXTLENGTH: return LRESULT(line.length());
        case WM_DESTROY:
            releaseButton(handle, *state);
            if (user.caret().owner() == handle) user.caret().destroy();
            return 0;
        default: break;
    }
    return user.defaults().handle(handle, message, wParam, lParam);
}

}  // namespace velquin::controls
