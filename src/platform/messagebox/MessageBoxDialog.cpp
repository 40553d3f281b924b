/*
 * Turns a message box style into a row of buttons, an icon and a default button, then shows them
 * as a modal dialog. MessageBoxDialog::run gathers the choices and the measured layout in a
 * RunningBox, from which BoxTemplate builds a template without positions. On WM_INITDIALOG the
 * RunningBox moves the controls to their places and sets the focus; on WM_COMMAND it ends the
 * dialog with a button's id. The dialog request refers to both objects, so they have to live until
 * the dialog manager's run returns.
 */
#include "MessageBoxDialog.h"

#include <optional>
#include <vector>

#include "MessageBoxLayout.h"
#include "base/Faults.h"
#include "dialogs/DialogManager.h"
#include "dialogs/DialogNavigation.h"
#include "gdi/Surface.h"
#include "kernel/Kernel.h"
#include "user/DisabledWindows.h"
#include "user/SystemFont.h"
#include "user/SystemMenus.h"
#include "user/User.h"
#include "user/Window.h"
#include "user/WindowManager.h"
#include "user/WindowTree.h"

namespace velquin::messagebox {

namespace {

struct Button {
    short id;
    const char* text;
};

constexpr Button kOk{IDOK, "OK"};
constexpr Button kCancel{IDCANCEL, "Abbrechen"};
// Shares its caption with kCancel, so only the id tells them apart. escapeResult looks for
// IDCANCEL, so in the Abort, Retry, Ignore row Escape gives nothing.
constexpr Button kAbort{IDABORT, "Abbrechen"};
constexpr Button kRetry{IDRETRY, "&Wiederholen"};
constexpr Button kIgnore{IDIGNORE, "&Ignorieren"};
constexpr Button kYes{IDYES, "&Ja"};
constexpr Button kNo{IDNO, "&Nein"};

// Ids of the platform's own for the two static controls, which no button has.
constexpr short kIconId = 20;
constexpr short kTextId = 21;

// The order in each row is the order on screen from left to right, and the index that the default
// button counts by. An unknown type gives nullopt, which run reports as a problem.
std::optional<std::vector<Button>> buttonsFor(UINT style) {
    switch (style & MB_TYPEMASK) {
        case MB_OK: return std::vector<Button>{kOk};
        case MB_OKCANCEL: return std::vector<Button>{kOk, kCancel};
        case MB_ABORTRETRYIGNORE: return std::vector<Button>{kAbort, kRetry, kIgnore};
        case MB_YESNOCANCEL: return std::vector<Button>{kYes, kNo, kCancel};
        case MB_YESNO: return std::vector<Button>{kYes, kNo};
        case MB_RETRYCANCEL: return std::vector<Button>{kRetry, kCancel};
        default: return std::nullopt;
    }
}

// The system icon's id for the style's icon, or 0.
UINT iconFor(UINT style) {
    switch (style & MB_ICONMASK) {
        case MB_ICONHAND: return 32513;         // IDI_HAND
        case MB_ICONQUESTION: return 32514;     // IDI_QUESTION
        case MB_ICONEXCLAMATION: return 32515;  // IDI_EXCLAMATION
        case MB_ICONASTERISK: return 32516;     // IDI_ASTERISK
        default: return 0;
    }
}

bool beepsFor(UINT style) {
    UINT icon = style & MB_ICONMASK;
    return icon == MB_ICONHAND || icon == MB_ICONEXCLAMATION || icon == MB_ICONQUESTION;
}

// What Escape and Close give: Cancel where there is one, OK where it is alone, else nothing (0).
short escapeResult(const std::vector<Button>& buttons) {
    // Examples: Yes, No, Cancel gives IDCANCEL; a lone OK gives IDOK; Yes, No gives 0, because
    // neither answer can stand for closing the box.
    for (const Button& button : buttons)
        if (button.id == IDCANCEL) return IDCANCEL;
    return buttons.size() == 1 && buttons[0].id == IDOK ? short(IDOK) : short(0);
}

// A system-modal box keeps every other shown top-level window from input while it runs.
std::vector<HWND> othersToDisable(user::User& user, bool systemModal) {
    // run calls this before the dialog is made, so the box is not in its own list. Hidden windows
    // are left out.
    std::vector<HWND> others;
    if (!systemModal) return others;
    for (HWND top : user.tree().topLevel())
        if (user.tree().isShown(*user.tree().find(top))) others.push_back(top);
    return others;
}

// One box while it runs: what its procedure needs to place, start and end it.
struct RunningBox {
    user::User& user;
    std::vector<Button> buttons;
    MessageBoxLayout layout;
    HICON icon;
    size_t defaultButton = 0;
    UINT style = 0;

    HWND child(HWND dialog, short id) const { return dialogs::DialogNavigation(user, dialog).item(id); }

    // Centred on the screen, its parts where the layout puts them.
    void place(HWND dialog) {
        user::Window* window = user.tree().find(dialog);
        // The layout measures the client area only, so the frame is added on each side before
        // centring. An outside width of 300 on a screen 640 wide puts the left edge at (640 - 300)
        // / 2 = 170.
        Size outside{layout.client.width + window->frame.left + window->frame.right,
                     layout.client.height + window->frame.top + window->frame.bottom};
        Size screen = user.screen().size();
        Point corner{(screen.width - outside.width) / 2, (screen.height - outside.height) / 2};
        user.windows().move(dialog, {corner.x, corner.y, corner.x + outside.width, corner.y + outside.height}, false);
        // The icon control exists only when an icon was loaded; BoxTemplate tests the same
        // condition.
        if (icon) user.windows().move(child(dialog, kIconId), layout.icon, false);
        user.windows().move(child(dialog, kTextId), layout.text, false);
        for (size_t i = 0; i < buttons.size(); ++i)
            user.windows().move(child(dialog, buttons[i].id), layout.buttons[i], false);
    }

    void start(HWND dialog) {
        place(dialog);
        if (icon) user.sendMessage(child(dialog, kIconId), STM_SETICON, WPARAM(icon.value), 0);
        // Without a result for Escape, Close could do nothing, so its menu item is greyed.
        if (!escapeResult(buttons)) {
            const user::Window* window = user.tree().find(dialog);
            user.menus().enableItem(user.menus().menuOf(dialog, window->style, false), SC_CLOSE, MF_GRAYED);
        }
        // The default id and the focus are set together, so that Enter and the focus frame agree
        // from the start. TRUE tells WM_NEXTDLGCTL that wParam is a window handle and not a
        // direction.
        short id = buttons[defaultButton].id;
        user.sendMessage(dialog, DM_SETDEFID, WPARAM(id), 0);
        user.sendMessage(dialog, WM_NEXTDLGCTL, WPARAM(child(dialog, id).value), TRUE);
        if (beepsFor(style)) user.beep();
    }

    BOOL procedure(HWND dialog, UINT message, WPARAM wParam) {
        if (message == WM_INITDIALOG) {
            start(dialog);
            return FALSE;  // the focus is on the default button already
        }
        if (message != WM_COMMAND) return FALSE;
        short id = short(wParam);
        // Escape and Close arrive as IDCANCEL too. With a lone OK the id turns from IDCANCEL to
        // IDOK; with Yes, No it becomes 0, matches no button below, and the box stays open.
        if (id == IDCANCEL) id = escapeResult(buttons);
        for (const Button& button : buttons)
            if (button.id == id) user.dialogs().end(dialog, id);
        return TRUE;
    }
};

DIALOGITEMTEMPLATE item(short id, LPCSTR className, LPCSTR text, DWORD style) {
    return {id, className, text, style | WS_CHILD | WS_VISIBLE, 0, 0, 0, 0};
}

// The box's template: its parts in place when WM_INITDIALOG comes, so none needs a size here.
class BoxTemplate {
public:
    BoxTemplate(const RunningBox& box, LPCSTR text, LPCSTR caption) {
        if (box.icon) items_.push_back(item(kIconId, "static", "", SS_ICON));
        items_.push_back(item(kTextId, "static", text, SS_LEFT | SS_NOPREFIX));
        for (size_t i = 0; i < box.buttons.size(); ++i) {
            // Only the first button carries WS_GROUP, so the whole row is one group for the arrow
            // keys, while WS_TABSTOP lets Tab stop at each button.
            DWORD look = (i == box.defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | (i ? 0 : WS_GROUP);
            items_.push_back(item(box.buttons[i].id, "button", box.buttons[i].text, look));
        }
        DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
        if (box.style & (MB_SYSTEMMODAL | MB_TASKMODAL)) style |= DS_SYSMODAL;
        // Points into items_, so it is filled in after the last push_back; a later one could move
        // the array and leave the pointer dangling.
        dialog_ = {0, style, 0, 0, 0, 0, caption, nullptr, 0, items_.data(), short(items_.size())};
    }
    // A copy's dialog_ would still point at the items of the object it was copied from.
    BoxTemplate(const BoxTemplate&) = delete;
    BoxTemplate& operator=(const BoxTemplate&) = delete;
    const DIALOGTEMPLATE* dialog() const { return &dialog_; }

private:
    std::vector<DIALOGITEMTEMPLATE> items_;
    DIALOGTEMPLATE dialog_{};
};

}  // namespace

MessageBoxOutcome MessageBoxDialog::run(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
    if (user_.faults().shouldFail("MessageBox")) return {0, "a planned fault"};
    std::optional<std::vector<Button>> buttons = buttonsFor(style);
    if (!buttons) return {0, "the style names no known row of buttons"};
    const text::Font* font = user::systemFont(user_.fonts());
    if (!font) return {0, "there is no system font"};
    if (!text) text = "";
    if (!caption) caption = "Fehler";

    RunningBox box{user_, *buttons, {}, HICON()};
    box.style = style;
    if (UINT icon = iconFor(style)) box.icon = user_.kernel().loadIcon(HINSTANCE(), MAKEINTRESOURCE(icon));
    // A default beyond the row's end falls back on the first button.
    size_t defaultButton = (style & MB_DEFMASK) >> 8;
    // MB_DEFBUTTON3 is 0x200, which gives index 2: the third of three buttons, but in a row of two
    // it falls back to index 0.
    box.defaultButton = defaultButton < buttons->size() ? defaultButton : 0;
    // The icon is loaded before this, so one that fails to load takes no room in the layout.
    MessageBoxContent content{text, caption, bool(box.icon), int(buttons->size())};
    box.layout = layoutMessageBox(*font, user_.screen().size(), content);

    BoxTemplate shape(box, text, caption);
    dialogs::DialogRequest request;
    request.dialogTemplate = shape.dialog();
    request.owner = owner;
    request.platformProcedure = [&box](HWND dialog, UINT message, WPARAM wParam, LPARAM) {
        return box.procedure(dialog, message, wParam);
    };
    request.filterCode = MSGF_MESSAGEBOX;
    // Lives until run returns, so it covers the dialog's whole loop.
    user::DisabledWindows others(user_, othersToDisable(user_, (style & (MB_SYSTEMMODAL | MB_TASKMODAL)) != 0));
    short result = user_.dialogs().run(request);
    if (result <= 0) return {0, "the dialog could not be made, or a quit message ended it"};
    return {result, ""};
}

}  // namespace velquin::messagebox
