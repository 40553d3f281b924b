// USER: windows and their messages, the queue, timers, input, the pointer
// and the message-filter hooks. This object owns the pieces and holds the
// few operations that several of them need; the free functions of windows.h
// reach the pieces through it.
#pragma once

#include <functional>
#include <memory>

#include "LowerLayers.h"
#include "UpperParts.h"
#include "base/Geometry.h"
#include "windows.h"

namespace velquin::dialogs {
class DialogManager;
}

namespace velquin::user {

class Activation;
class AtomTable;
class Caret;
class DefaultProcedure;
class FarPointers;
class HelpEngine;
class Hooks;
class Keyboard;
class MessageLoop;
class MessageQueue;
class Mouse;
class Painting;
class Pointer;
class ProcedureCalls;
class SystemMenus;
class Timers;
class WindowClasses;
class WindowManager;
class WindowTree;

class User {
public:
    explicit User(LowerLayers lower);
    ~User();
    User(const User&) = delete;
    User& operator=(const User&) = delete;

    // The window system of the platform instance, which the class
    // procedures and the free functions of windows.h reach: the instance
    // registers it here while it lives.
    static User& current();
    static void makeCurrent(User* user);

    // The layers below, for the window system and the parts built on it.
    Display& display() { return lower_.display; }
    gdi::Surface& screen() { return lower_.screen; }
    kernel::Kernel& kernel() { return lower_.kernel; }
    gdi::Gdi& gdi() { return lower_.gdi; }
    text::FontLibrary& fonts() { return lower_.fonts; }
    Tracer& trace() { return lower_.trace; }
    Faults& faults() { return lower_.faults; }
    const std::optional<uint64_t>& runForMs() const { return lower_.runForMs; }
    // The display's clock, in milliseconds.
    uint64_t now();
    // The platform's own beep (a refused key, a full edit field): the
    // display's bell, and a "beep" record in the trace.
    void beep();

    AtomTable& atoms() { return *atoms_; }
    WindowClasses& classes() { return *classes_; }
    WindowTree& tree() { return *tree_; }
    WindowManager& windows() { return *windows_; }
    Painting& painting() { return *painting_; }
    Activation& activation() { return *activation_; }
    MessageQueue& queue() { return *queue_; }
    MessageLoop& loop() { return *loop_; }
    Timers& timers() { return *timers_; }
    Pointer& pointer() { return *pointer_; }
    Keyboard& keyboard() { return *keyboard_; }
    Mouse& mouse() { return *mouse_; }
    Hooks& hooks() { return *hooks_; }
    FarPointers& farPointers() { return *farPointers_; }
    ProcedureCalls& calls() { return *calls_; }
    DefaultProcedure& defaults() { return *defaults_; }
    SystemMenus& menus() { return *menus_; }
    HelpEngine& help() { return *help_; }
    Caret& caret() { return *caret_; }
    dialogs::DialogManager& dialogs() { return *dialogs_; }
    UpperParts& upperParts() { return upperParts_; }

    // The dialog manager is built on the window system; the platform makes
    // it, owns it and registers it here at start-up.
    void registerDialogs(dialogs::DialogManager& manager) { dialogs_ = &manager; }

    // Delivers a message at once to the window's procedure; 0 when there is no such window.
    LRESULT sendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Queues a message; false when the window does not exist (0 queues for the task).
    bool postMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void postQuitMessage(short exitCode);

    // Takes a copy of the screen as it is now as the desktop's wallpaper;
    // an uncovered part of the desktop is painted from it.
    void setDesktopPicture();

    // For modal loops: the WH_MSGFILTER hooks' answer for a message the loop
    // has taken (nonzero: a hook handled it and the loop skips it).
    LRESULT callMessageFilter(short code, MSG& message);
    // A modal loop: takes messages until keepRunning says no; each goes to
    // the hooks with the filter code, then to handle (true: dealt with, as a
    // dialog's keys are), else it is translated and dispatched. WM_QUIT ends
    // the loop early and is posted again for the loop outside; false then.
    bool runModalLoop(short filterCode, const std::function<bool()>& keepRunning,
                      const std::function<bool(MSG&)>& handle);

    // The pointer, moved by the program or by the device: the window under
    // it hears WM_MOUSEMOVE through the queue; a move that changes nothing sends nothing.
    void movePointer(Point point, bool fromProgram);
    HWND windowUnderPointer() const;
    // After windows appeared, went or moved: when another window is now
    // under the pointer, it hears WM_SETCURSOR and WM_MOUSEMOVE as if the pointer had moved.
    void pointerWindowMayHaveChanged(HWND before);

    // Called after every WM_TIMER that DispatchMessage delivered (for frames).
    std::function<void()> afterTimerDispatched;

private:
    void queuePointerMove();

    LowerLayers lower_;
    std::unique_ptr<AtomTable> atoms_;
    std::unique_ptr<WindowClasses> classes_;
    std::unique_ptr<WindowTree> tree_;
    std::unique_ptr<ProcedureCalls> calls_;
    std::unique_ptr<FarPointers> farPointers_;
    std::unique_ptr<Hooks> hooks_;
    std::unique_ptr<MessageQueue> queue_;
    std::unique_ptr<Timers> timers_;
    std::unique_ptr<Pointer> pointer_;
    std::unique_ptr<Keyboard> keyboard_;
    std::unique_ptr<Mouse> mouse_;
    std::unique_ptr<Painting> painting_;
    std::unique_ptr<Activation> activation_;
    std::unique_ptr<WindowManager> windows_;
    std::unique_ptr<SystemMenus> menus_;
    std::unique_ptr<DefaultProcedure> defaults_;
    std::unique_ptr<MessageLoop> loop_;
    std::unique_ptr<HelpEngine> help_;
    std::unique_ptr<Caret> caret_;
    dialogs::DialogManager* dialogs_ = nullptr;
    UpperParts upperParts_;
};

}  // namespace velquin::user
