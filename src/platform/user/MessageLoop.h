// GetMessage, TranslateMessage and DispatchMessage. GetMessage takes, in
// the platform's order, posted messages, then input, then WM_PAINT when
// nothing else waits, then WM_TIMER; when there is nothing it presents the
// screen and waits on the display until input comes or the next timer is due.
#pragma once

#include <optional>

#include "MessageQueue.h"
#include "windows.h"

namespace velquin::user {

class User;

class MessageLoop {
public:
    explicit MessageLoop(User& user) : user_(user) {}

    // False when the message taken is WM_QUIT.
    bool getMessage(MSG& message, const MessageFilter& filter);
    // Posts WM_CHAR (WM_SYSCHAR under Alt) for a key-down that makes a
    // character; true for every key message, as on the platform.
    bool translateMessage(const MSG& message);
    LRESULT dispatchMessage(const MSG& message);
    // True when GetMessage would have to wait: nothing posted, no input, nothing
    // to paint and no timer ready.
    bool nothingWaiting();

private:
    void stopWhenRunTimeIsOver();
    void takeArrivedInput();
    void waitForSomething(const MessageFilter& filter);
    void accept(const InputEvent& event);
    void queueInput(InputRecord::Kind kind, const InputEvent& event);

    std::optional<MSG> takeInput(const MessageFilter& filter);
    // The window that input goes to: the capture, the window under the
    // pointer, the focus; none when no window that takes input is there.
    HWND receiverOf(const InputRecord& input) const;
    // The message that input makes, with its receiver; none when nobody receives it.
    std::optional<MSG> describeInput(const InputRecord& input) const;
    // A pointer message for its receiver: a non-client one outside the client area.
    std::optional<MSG> describePointer(const InputRecord& input, MSG message) const;
    void countInput(const InputRecord& input, const MSG& message);
    // Mouse activation and WM_SETCURSOR before a mouse message is handed
    // out; false when the message is eaten.
    bool prepareMouseMessage(const MSG& message);
    HWND keyboardTarget() const;
    // Pointer input over a window that takes none: only WM_SETCURSOR with HTERROR.
    void refuseToDisabledWindow(const InputRecord& input);

    User& user_;
};

}  // namespace velquin::user
