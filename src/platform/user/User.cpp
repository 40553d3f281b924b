/*
 * Owns the parts of the window system and joins them. Messages take two ways: sendMessage calls
 * the window's procedure at once through ProcedureCalls, while postMessage puts a stamped record
 * into the queue for a message loop to fetch later. runModalLoop is such a loop, run inside
 * another call until its condition fails or a quit arrives. Pointer changes become input records
 * in the same queue, whether the pointer moved or the window beneath it changed.
 */
#include "User.h"

#include <cassert>
#include <utility>

#include "Activation.h"
#include "AtomTable.h"
#include "Caret.h"
#include "DefaultProcedure.h"
#include "FarPointers.h"
#include "HelpEngine.h"
#include "Hooks.h"
#include "Keyboard.h"
#include "MessageLoop.h"
#include "MessageQueue.h"
#include "Mouse.h"
#include "Painting.h"
#include "Pointer.h"
#include "ProcedureCalls.h"
#include "SystemMenus.h"
#include "Timers.h"
#include "WindowClasses.h"
#include "WindowManager.h"
#include "WindowTree.h"
#include "display/Display.h"
#include "gdi/Surface.h"
#include "kernel/Kernel.h"
#include "kernel/Trace.h"

namespace velquin::user {

namespace {
User* currentWindowSystem = nullptr;
}  // namespace

// Members are built in the order the class declares them, so the atom table must come before the
// classes and the procedure calls before the hooks. Parts given *this receive a User still under
// construction, and their constructors must not use parts built later. The initialisers read
// lower_, since the parameter has been moved from.
User::User(LowerLayers lower)
    : lower_(std::move(lower)),
      atoms_(std::make_unique<AtomTable>()),
      classes_(std::make_unique<WindowClasses>(*atoms_)),
      tree_(std::make_unique<WindowTree>()),
      calls_(std::make_unique<ProcedureCalls>(lower_.kernel, lower_.trace)),
      farPointers_(std::make_unique<FarPointers>()),
      hooks_(std::make_unique<Hooks>(*calls_)),
      queue_(std::make_unique<MessageQueue>()),
      timers_(std::make_unique<Timers>()),
      pointer_(std::make_unique<Pointer>(lower_.display, lower_.screen.size())),
      keyboard_(std::make_unique<Keyboard>()),
      mouse_(std::make_unique<Mouse>()),
      painting_(std::make_unique<Painting>(*this)),
      activation_(std::make_unique<Activation>(*this)),
      windows_(std::make_unique<WindowManager>(*this)),
      menus_(std::make_unique<SystemMenus>()),
      defaults_(std::make_unique<DefaultProcedure>(*this)),
      loop_(std::make_unique<MessageLoop>(*this)),
      help_(std::make_unique<HelpEngine>(lower_.kernel.config().settingsDir)),
      caret_(std::make_unique<Caret>(*this)) {}

// Defined here because unique_ptr needs the parts' complete types to delete them.
User::~User() = default;

User& User::current() {
    // makeCurrent must have run with a user first. In a build without asserts, a call before that
    // would dereference null.
    assert(currentWindowSystem && "no platform instance");
    return *currentWindowSystem;
}

void User::makeCurrent(User* user) { currentWindowSystem = user; }

uint64_t User::now() { return lower_.display.now(); }

void User::beep() {
    lower_.display.beep();
    lower_.trace.callVoid("beep");
}

LRESULT User::sendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // An ended run unwinds (an owner enabled again, a dialog left) without
    // its windows hearing of it.
    if (lower_.kernel.stopping()) return 0;
    // A handle that no longer names a window gets 0 rather than a call. After the call nothing is
    // read from target, so the procedure may destroy its own window.
    const Window* target = tree_->find(window);
    if (!target) return 0;
    const WindowClass& windowClass = *target->windowClass;
    return calls_->window(windowClass.procedure, windowClass.programProcedure, window, message, wParam, lParam);
}

bool User::postMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null window is let through: postQuitMessage posts that way.
    if (window && !tree_->find(window)) return false;
    MSG posted{};
    posted.hwnd = window;
    posted.message = message;
    posted.wParam = wParam;
    posted.lParam = lParam;
    // Time and position are those of the posting, not of the fetching; the time keeps only its low
    // 32 bits.
    posted.time = DWORD(now());
    posted.pt = {short(pointer_->position().x), short(pointer_->position().y)};
    queue_->post(posted);
    return true;
}

void User::postQuitMessage(short exitCode) { postMessage(HWND(), WM_QUIT, WPARAM(exitCode), 0); }

void User::setDesktopPicture() { painting_->setDesktopPicture(); }

LRESULT User::callMessageFilter(short code, MSG& message) {
    // The loan is a local so that it lasts until the hooks have returned.
    FarPointers::Loan loan(*farPointers_, &message);
    return hooks_->callFilter(code, 0, loan.value());
}

bool User::runModalLoop(short filterCode, const std::function<bool()>& keepRunning,
                        const std::function<bool(MSG&)>& handle) {
    MSG message{};
    // The condition is tested only between messages. Something that ends the loop while getMessage
    // waits is noticed once a message has been fetched and handled.
    while (keepRunning()) {
        // The quit taken here is posted again with its exit code, so that the enclosing loop ends
        // too. False tells the caller that the loop was cut short.
        if (!loop_->getMessage(message, MessageFilter{})) {
            postQuitMessage(short(message.wParam));
            return false;
        }
        // The filter hooks see a message first, then the caller's handler; whichever takes it
        // keeps it from being translated and dispatched.
        if (callMessageFilter(filterCode, message)) continue;
        // The handler may be left empty, and calling an empty std::function would throw.
        if (handle && handle(message)) continue;
        loop_->translateMessage(message);
        loop_->dispatchMessage(message);
    }
    return true;
}

void User::movePointer(Point point, bool fromProgram) {
    // A move that clipping reduces to nothing queues no input.
    if (!pointer_->moveTo(point)) return;
    // The display is told only of moves the program makes, and gets the clipped position rather
    // than the point asked for.
    if (fromProgram) lower_.display.movePointer(pointer_->position().x, pointer_->position().y);
    queuePointerMove();
}

HWND User::windowUnderPointer() const { return tree_->windowAt(pointer_->position()); }

// The caller must note windowUnderPointer before it changes the windows and pass that in as
// before. If another window now lies there, a move is queued although the pointer stood still.
void User::pointerWindowMayHaveChanged(HWND before) {
    HWND now = windowUnderPointer();
    if (!now || now == before) return;
    queuePointerMove();
}

void User::queuePointerMove() {
    InputRecord move;
    move.kind = InputRecord::Kind::PointerMove;
    move.point = pointer_->position();
    move.time = DWORD(now());
    queue_->addInput(move);
}

}  // namespace velquin::user
