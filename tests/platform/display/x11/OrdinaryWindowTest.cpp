// Configure mode's window on a private X server: an ordinary window that a
// window manager may decorate, with the platform's screen and a dialog in
// it, the keyboard shared with other programs, closed as Alt+F4 would close
// the active window.
// GoogleTest comes before X11, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <functional>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/x11/XServer.h"
#include "core/Platform.h"
#include "dialogs/DialogManager.h"
#include "display/RealScreens.h"
#include "gdi/Surface.h"
#include "support/TestPlatform.h"
#include "user/User.h"

namespace velquin::testing {
namespace {

constexpr const char* kTitle = "Velquin Zarn 4 Olvet";

struct WindowLook {
    bool overrideRedirect = true;
    Size size;
    std::string title;
};

WindowLook lookOf(::Display* x, Window window) {
    WindowLook look;
    XWindowAttributes attributes;
    XGetWindowAttributes(x, window, &attributes);
    look.overrideRedirect = attributes.override_redirect;
    look.size = {attributes.width, attributes.height};
    XTextProperty name;
    if (XGetWMName(x, window, &name) && name.value) {
        look.title = reinterpret_cast<const char*>(name.value);
        XFree(name.value);
    }
    return look;
}

// The platform on the window display of a private X server.
class OrdinaryWindow : public ::testing::Test {
protected:
    explicit OrdinaryWindow(Size xScreen = {1024, 768}) : server_(xScreen) {}

    void open(std::optional<Size> program = std::nullopt) {
        ASSERT_TRUE(server_.started()) << "Xvfb did not start";
        setenv("DISPLAY", server_.name().c_str(), 1);
        WindowDisplayOptions options;
        options.programScreen = program;
        options.ordinaryWindowTitle = kTitle;
        std::string error;
        std::unique_ptr<Display> display = openWindowDisplay(options, error);
        ASSERT_TRUE(display) << error;
        PlatformConfig config;
        config.settingsDir = settings_.path();
        config.lockDir = settings_.path();
        platform_ = std::make_unique<Platform>(config, std::move(display));
    }
    Window ours() {
        std::vector<Window> mapped = server_.mappedWindows();
        return mapped.size() == 1 ? mapped[0] : 0;
    }
    bool keyboardFree() {
        ::Display* x = server_.connection();
        int result = XGrabKeyboard(x, DefaultRootWindow(x), False, GrabModeAsync, GrabModeAsync, CurrentTime);
        if (result == GrabSuccess) XUngrabKeyboard(x, CurrentTime);
        XSync(x, False);
        return result == GrabSuccess;
    }
    void askToClose(Window window) { server_.pressCloseButton(window); }

    XServer server_;
    TemporaryFolder settings_;
    std::unique_ptr<Platform> platform_;
};

TEST_F(OrdinaryWindow, ItIsTheProgramsScreenTitledWithItsNameForAWindowManagerToDecorate) {
    open();
    platform_->display().present(platform_->screen());
    Window window = ours();
    ASSERT_TRUE(window) << "one window is up";
    WindowLook look = lookOf(server_.connection(), window);
    EXPECT_FALSE(look.overrideRedirect) << "a window manager may move and decorate it";
    EXPECT_EQ(look.size, (Size{640, 480})) << "on 1024 x 768 there is no room for twice the size";
    EXPECT_EQ(look.title, kTitle);
    platform_->display().captureInput(true);
    EXPECT_TRUE(keyboardFree()) << "no grabs, whatever the platform asks";
    platform_.reset();
    EXPECT_EQ(ours(), Window(0)) << "the window goes with the program";
}

class RoomyOrdinaryWindow : public OrdinaryWindow {
protected:
    RoomyOrdinaryWindow() : OrdinaryWindow({1400, 1100}) {}
};

TEST_F(RoomyOrdinaryWindow, ItIsTwiceTheSizeWhereTheMonitorHasRoom) {
    open();
    platform_->display().present(platform_->screen());
    EXPECT_EQ(platform_->screen().size(), (Size{640, 480}));
    EXPECT_EQ(lookOf(server_.connection(), ours()).size, (Size{1280, 960}));
}

// A dialog with an edit field and an OK button, run on the window display.
const DIALOGITEMTEMPLATE kItems[] = {
    {101, "edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 10, 10, 60, 12},
    {IDOK, "button", "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 30, 40, 14},
};
const DIALOGTEMPLATE kDialog{
    1, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE, 20, 20, 120, 60, "Dialog", "Arial", 8, kItems,
    2};

// What the dialog's loop saw: the characters that reached the edit field.
std::string typedIntoTheField;
HWND theField;

LRESULT CALLBACK watchCharacters(short code, WPARAM, LPARAM lParam) {
    const MSG* message = static_cast<const MSG*>(FarPointer(lParam));
    if (code == MSGF_DIALOGBOX && message->message == WM_CHAR && message->hwnd == theField)
        typedIntoTheField += char(message->wParam);
    return 0;
}

TEST_F(OrdinaryWindow, ADialogShowsInItTakesTypedTextAndEndsWhenTheWindowIsClosed) {
    open();
    typedIntoTheField.clear();
    SetWindowsHook(WH_MSGFILTER, MakeProcInstance(watchCharacters, HINSTANCE(1)));
    int ticks = 0;
    int captionPixels = 0;
    dialogs::DialogRequest request;
    request.dialogTemplate = &kDialog;
    request.platformProcedure = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> BOOL {
        switch (message) {
            case WM_INITDIALOG:
                theField = GetDlgItem(dialog, 101);
                SetTimer(dialog, 1, 200, nullptr);
                return TRUE;
            case WM_TIMER:
                // The steps of a person at the desktop, one a tick, while the dialog runs.
                switch (++ticks) {
                    case 1: {
                        Picture shot = server_.screenshot();
                        for (uint32_t pixel : shot.pixels) captionPixels += pixel == 0x000080;
                        RECT rect;
                        GetWindowRect(dialog, &rect);
                        server_.xdotool({"mousemove", std::to_string(rect.left + 40), std::to_string(rect.top + 60)});
                        server_.xdotool({"type", "250"});
                        break;
                    }
                    case 4: askToClose(ours()); break;
                    case 20: EndDialog(dialog, 99); break;  // the close never came
                    default: break;
                }
                return TRUE;
            case WM_COMMAND:
                if (wParam == IDCANCEL) EndDialog(dialog, IDCANCEL);
                return TRUE;
            default: return FALSE;
        }
    };
    short result = platform_->user().dialogs().run(request);
    EXPECT_GT(captionPixels, 500) << "the dialog's caption bar shows in the window";
    EXPECT_EQ(typedIntoTheField, "250");
    EXPECT_EQ(result, IDCANCEL) << "closing the window is Close for the active dialog";
}

// On a German keyboard: the letters of other keys (z and y change places),
// Shift, and characters that have no key of a US keyboard (umlauts, sharp s)
// all reach the field as the characters typed, in code page 1252.
TEST_F(OrdinaryWindow, TextTypedOnAGermanKeyboardReachesTheFieldAsTyped) {
    open();
    ChildProcess::run({"setxkbmap", "-display", server_.name(), "de"}, {server_.environment()});
    char fieldText[32] = "";
    int ticks = 0;
    dialogs::DialogRequest request;
    request.dialogTemplate = &kDialog;
    request.platformProcedure = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> BOOL {
        if (message == WM_INITDIALOG) {
            SetTimer(dialog, 1, 200, nullptr);
            return TRUE;
        }
        if (message != WM_TIMER) return FALSE;
        if (++ticks == 1) server_.xdotool({"type", "Gr\u00F6\u00DFe zY \u00C4"});
        if (ticks == 6) {
            GetWindowText(GetDlgItem(dialog, 101), fieldText, sizeof fieldText);
            EndDialog(dialog, 1);
        }
        return TRUE;
    };
    platform_->user().dialogs().run(request);
    EXPECT_STREQ(fieldText,
                 "Gr\xF6\xDF"
                 "e zY \xC4");
}

}  // namespace
}  // namespace velquin::testing
