/*
 * Turns a dialog template into a hidden window with its controls. The template's font is found
 * first, because it fixes the size of a dialog unit and so every pixel position that follows. The
 * outer rectangle is then worked out and moved onto the screen, the window is created with its
 * state attached, and the items are added as children. A failure at any step gives a null handle,
 * and a dialog that was already created is destroyed.
 */
#include "DialogBuilder.h"

#include <algorithm>
#include <cstdio>

#include "DialogState.h"
#include "DialogUnits.h"
#include "DialogWindow.h"
#include "gdi/Surface.h"
#include "text/FontLibrary.h"
#include "user/SystemFont.h"
#include "user/SystemMetrics.h"
#include "user/User.h"
#include "user/Window.h"
#include "user/WindowManager.h"
#include "user/WindowTree.h"

namespace velquin::dialogs {

namespace {

// Moves the rectangle, keeping its size, so that it lies on the screen as far as it fits.
Rect ontoScreen(Rect rect, Size screen) {
    // Right and bottom are corrected first, left and top last, so a rectangle larger than the
    // screen keeps its top left corner in view. On a screen 640 wide, 600..700 becomes 540..640,
    // while 0..700 first becomes -60..640 and then 0..700 again.
    int dx = 0;
    int dy = 0;
    if (rect.right > screen.width) dx = screen.width - rect.right;
    if (rect.bottom > screen.height) dy = screen.height - rect.bottom;
    rect = rect.translated(dx, dy);
    if (rect.left < 0) rect = rect.translated(-rect.left, 0);
    if (rect.top < 0) rect = rect.translated(0, -rect.top);
    return rect;
}

}  // namespace

// Without a font name the system font is used, and the template's point size is not read.
const text::Font* dialogFont(const DIALOGTEMPLATE& dialogTemplate) {
    if (!dialogTemplate.fontName) return user::systemFont(user::User::current().fonts());
    return user::User::current().fonts().find(dialogTemplate.fontName, dialogTemplate.pointSize, false);
}

HWND DialogBuilder::build(const DIALOGTEMPLATE& dialogTemplate, HWND owner, HINSTANCE instance,
                          std::unique_ptr<DialogState> state) {
    const text::Font* font = dialogFont(dialogTemplate);
    if (!font) return HWND();
    DialogUnits units = DialogUnits::of(*font);
    user::WindowTree& tree = user_.tree();

    DWORD exStyle = (dialogTemplate.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
    // The window is always created hidden; DialogManager::run reads WS_VISIBLE from the template
    // itself to decide when to show it.
    DWORD style = dialogTemplate.style & ~WS_VISIBLE;
    user::FrameInsets frame = user::frameInsetsFor(style, exStyle);
    Rect client = units.toPixels(dialogTemplate.x, dialogTemplate.y, dialogTemplate.cx, dialogTemplate.cy);
    Point origin{0, 0};
    // The lookup is dereferenced, so an owner passed in must be a live window.
    if (owner && !(dialogTemplate.style & DS_ABSALIGN)) origin = tree.clientOrigin(*tree.find(owner));
    // The template's position is the outer corner, and the frame is added to the right and bottom
    // only. With x at 10 pixels, a width of 200 and insets of 4 on each side, the window spans
    // 10..218 and its client area is 200 wide.
    Rect rect{origin.x + client.left, origin.y + client.top, origin.x + client.right + frame.left + frame.right,
              origin.y + client.bottom + frame.top + frame.bottom};
    rect = ontoScreen(rect, user_.screen().size());

    user::CreateParams params;
    params.exStyle = exStyle;
    params.className = DialogWindow::kClassName;
    params.windowName = dialogTemplate.caption ? dialogTemplate.caption : "";
    params.style = style;
    params.rect = rect;
    params.parent = owner;
    params.instance = instance;
    // The state must be in place before the first message reaches the dialog procedure.
    HWND dialog = user_.windows().createWith(params, [&](user::Window& window) {
        window.classData = std::move(state);
        window.font = font;
    });
    if (!dialog) return HWND();
    if (!addItems(dialog, dialogTemplate, *font, instance)) {
        user_.windows().destroy(dialog);
        return HWND();
    }
    return dialog;
}

bool DialogBuilder::addItems(HWND dialog, const DIALOGTEMPLATE& dialogTemplate, const text::Font& font,
                             HINSTANCE instance) {
    DialogUnits units = DialogUnits::of(font);
    for (short i = 0; i < dialogTemplate.itemCount; ++i) {
        const DIALOGITEMTEMPLATE& item = dialogTemplate.items[i];
        user::CreateParams params;
        params.className = item.className;
        params.windowName = item.text ? item.text : "";
        params.style = item.style | WS_CHILD;
        params.rect = units.toPixels(item.x, item.y, item.cx, item.cy);
        params.parent = dialog;
        // A child window's id travels in the menu parameter. The cast to WORD turns -1 into 65535,
        // and DialogNavigation::item casts the id it looks for in the same way.
        params.menu = HMENU(WORD(item.id));
        params.instance = instance;
        // WM_SETFONT of the platform: the control draws in the dialog's font from its creation on.
        HWND control = user_.windows().createWith(params, [&](user::Window& window) { window.font = &font; });
        // Creating a control can run window procedures that destroy the dialog, so the dialog is
        // looked up again after each one.
        if (!control || !user_.tree().find(dialog)) return false;
    }
    return true;
}

}  // namespace velquin::dialogs
