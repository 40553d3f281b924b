/*
 * Shows a menu in a window of its own and keeps its items, layout and highlight in that window's
 * class data. The constructor lays out the items, creates the window, attaches the state and only
 * then shows it. Members and the static window procedure both reach the state through stateOf,
 * from the window's handle. A change of highlight invalidates the rows concerned and paints them
 * at once.
 */
#include "PopupMenu.h"

#include <algorithm>
#include <cassert>

#include "controls/ControlClass.h"
#include "gdi/Gdi.h"
#include "gdi/Surface.h"
#include "text/TextDrawing.h"
#include "user/DefaultProcedure.h"
#include "user/Painting.h"
#include "user/SystemColors.h"
#include "user/SystemFont.h"
#include "user/SystemMetrics.h"
#include "user/User.h"
#include "user/Window.h"
#include "user/WindowManager.h"
#include "user/WindowTree.h"

namespace velquin::menus {

namespace {

constexpr const char* kClassName = "#32768";  // the platform's name for its menus' class
constexpr LRESULT kNoActivate = 3;            // MA_NOACTIVATE

// Owned by the window through its classData. The items and the layout's rows share their indices,
// so neither may change without the other.
struct PopupState : user::ClassData {
    std::vector<user::MenuItem> items;
    MenuLayout layout;
    int highlighted = -1;
};

// Null when the window is gone or has no state yet. The cast is unchecked, so the handle must be
// that of a popup of this class.
PopupState* stateOf(user::User& user, HWND window) {
    user::Window* found = user.tree().find(window);
    return found ? static_cast<PopupState*>(found->classData.get()) : nullptr;
}

// An item that cannot be chosen stays gray even under the highlight.
int textColor(const user::MenuItem& item, bool highlighted) {
    if (!item.choosable()) return COLOR_GRAYTEXT;
    return highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
}

void paintItem(gdi::Gdi& gdi, HDC dc, const text::Font& font, const PopupState& state, size_t index) {
    const user::MenuItem& item = state.items[index];
    const Rect& row = state.layout.items[index];
    bool highlighted = int(index) == state.highlighted;
    // Fills the whole row before anything else, since WM_ERASEBKGND leaves the background to this.
    user::fillWithSystemColor(gdi, dc, row, highlighted ? COLOR_HIGHLIGHT : COLOR_MENU);
    if (item.separator()) {
        // The line is one pixel high: a row from 20 to 28 has it at 24.
        int middle = row.top + row.height() / 2;
        user::fillWithSystemColor(gdi, dc, {row.left, middle, row.right, middle + 1}, COLOR_MENUTEXT);
        return;
    }
    COLORREF ink = user::systemColor(textColor(item, highlighted));
    int top = row.top + (row.height() - font.height()) / 2;
    text::drawLine(gdi, dc, font, {user::SystemMetrics::kMenuCheckWidth, top}, labelOf(item), ink, true);
    text::drawLine(gdi, dc, font, {state.layout.keyColumn, top}, keyNameOf(item), ink, false);
}

}  // namespace

void PopupMenu::registerClass(user::WindowClasses& classes) {
    // The screen under a menu is kept and put back when it closes.
    controls::addControlClass(classes, kClassName, procedure, CS_SAVEBITS);
}

PopupMenu::PopupMenu(user::User& user, HWND owner, Point topLeft, std::vector<user::MenuItem> items) : user_(user) {
    const text::Font* font = user::systemFont(user.fonts());
    if (!font) return;
    auto state = std::make_unique<PopupState>();
    // Must come before the items are moved into the state, which would leave none to measure.
    state->layout = layoutMenu(*font, items);
    state->items = std::move(items);
    constexpr int border = user::SystemMetrics::kBorder;
    // The layout covers the inside only, while the window's rectangle includes a border on both
    // sides.
    Size size{state->layout.client.width + 2 * border, state->layout.client.height + 2 * border};
    Size screen = user.screen().size();
    // On a screen 640 wide, a popup 100 wide asked for at 600 opens at 540. The inner max keeps
    // the upper bound from falling below 0, which std::clamp does not allow; a popup larger than
    // the screen starts at 0.
    Point at{std::clamp(topLeft.x, 0, std::max(screen.width - size.width, 0)),
             std::clamp(topLeft.y, 0, std::max(screen.height - size.height, 0))};
    user::CreateParams params;
    params.exStyle = WS_EX_TOPMOST;
    params.className = kClassName;
    params.style = WS_POPUP | WS_BORDER;
    params.rect = {at.x, at.y, at.x + size.width, at.y + size.height};
    params.parent = owner;
    window_ = user.windows().create(params);
    user::Window* window = user.tree().find(window_);
    if (!window) return;
    // Until here stateOf gives null for this window. The state has to be in place before the
    // window is shown, or the first paint would find no items.
    window->classData = std::move(state);
    user.windows().show(window_, SW_SHOWNOACTIVATE);
    user.painting().updateNow(window_);
}

PopupMenu::~PopupMenu() {
    if (window_) user_.windows().destroy(window_);
}

// Call only on a popup that opened and whose window still exists. The reference points into the
// window's state and ends with it.
const std::vector<user::MenuItem>& PopupMenu::items() const {
    const PopupState* state = stateOf(user_, window_);
    assert(state && "a popup that opened keeps its state");
    return state->items;
}

int PopupMenu::highlighted() const {
    const PopupState* state = stateOf(user_, window_);
    return state ? state->highlighted : -1;
}

// The index must be -1 or that of an item, as it selects a row without a check.
void PopupMenu::highlight(int index) {
    PopupState* state = stateOf(user_, window_);
    if (!state || index == state->highlighted) return;
    // Moving from item 2 to 5 repaints these two rows alone; a -1 on either side has no row.
    for (int changed : {state->highlighted, index})
        if (changed >= 0) user_.painting().invalidate(window_, state->layout.items[size_t(changed)], false);
    // Set before updateNow, because paintItem reads it to choose the colours.
    state->highlighted = index;
    user_.painting().updateNow(window_);
}

Point PopupMenu::clientOrigin() const {
    const user::Window* window = user_.tree().find(window_);
    return window ? user_.tree().clientOrigin(*window) : Point{};
}

int PopupMenu::itemAt(Point screen) const {
    const PopupState* state = stateOf(user_, window_);
    if (!state) return -1;
    Point origin = clientOrigin();
    // A separator's row counts as an item here, so callers must test for it themselves.
    return state->layout.itemAt({screen.x - origin.x, screen.y - origin.y});
}

bool PopupMenu::contains(Point screen) const {
    const user::Window* window = user_.tree().find(window_);
    // Tests the window's whole rectangle: a point on the border is contained, though itemAt gives
    // -1 for it.
    return window && user_.tree().screenRect(*window).contains(screen);
}

// Static, so it has no PopupMenu at hand and works from the current User and the window's state.
LRESULT CALLBACK PopupMenu::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    user::User& user = user::User::current();
    switch (message) {
        // This answer leaves the activation alone but still lets the button message through to the
        // menu.
        case WM_MOUSEACTIVATE: return kNoActivate;
        case WM_ERASEBKGND: return 1;  // WM_PAINT paints every pixel
        case WM_PAINT: paint(window); return 0;
        default: return user.defaults().handle(window, message, wParam, lParam);
    }
}

void PopupMenu::paint(HWND window) {
    user::User& user = user::User::current();
    auto info = user.painting().beginPaint(window);
    if (!info) return;
    const PopupState* state = stateOf(user, window);
    const text::Font* font = user::systemFont(user.fonts());
    if (state && font)
        for (size_t i = 0; i < state->items.size(); ++i) paintItem(user.gdi(), info->dc, *font, *state, i);
    // Also runs when the state or the font was not found, since each successful beginPaint needs
    // its endPaint.
    user.painting().endPaint(window, info->dc);
}

}  // namespace velquin::menus
