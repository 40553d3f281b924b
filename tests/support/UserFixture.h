// Small programs of the tests' own: windows whose procedure records every
// message it gets, on a fresh platform with a headless display.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/TestPlatform.h"
#include "windows.h"

namespace velquin::testing {

struct Delivery {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class UserFixture : public ::testing::Test {
protected:
    explicit UserFixture(Size screen = {64, 48}, PlatformConfig config = {});
    ~UserFixture() override;

    // The recording procedure's log, and how it answers: a value from
    // answer, else DefWindowProc's.
    static UserFixture& current();
    std::vector<Delivery> log;
    std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> answer;
    static LRESULT CALLBACK recordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // Registers a recording class; the name is made unique per call.
    const char* recordingClass(UINT style = 0, HBRUSH background = HBRUSH(), HCURSOR cursor = HCURSOR());
    HWND topLevel(const char* className, Rect rect, DWORD style = WS_POPUP | WS_VISIBLE, DWORD exStyle = 0,
                  HWND owner = HWND());
    HWND child(const char* className, HWND parent, Rect rect, WORD id = 1);

    // Takes and dispatches messages until GetMessage would wait.
    void pumpUntilIdle();
    // Takes one message, as the program's loop would, and dispatches it.
    MSG pumpOne();

    // The messages that one window got, in order, and all of them.
    std::vector<UINT> messagesOf(HWND window) const;
    std::vector<UINT> messages() const;
    // Deliveries of one message number.
    std::vector<Delivery> deliveriesOf(UINT message) const;

    Platform& platform() { return test_.platform(); }
    HeadlessDisplay& display() { return test_.display(); }
    std::filesystem::path settingsFile(const std::string& name) const { return test_.settingsFile(name); }

    static InputEvent keyEvent(WORD key, bool down);
    static InputEvent buttonEvent(MouseButton button, bool down, int x, int y);
    static InputEvent moveEvent(int x, int y);

private:
    TestPlatform test_;
    std::vector<std::string> classNames_;
    UserFixture* previous_;
};

// Message numbers by name, for readable failure messages.
std::string messageName(UINT message);
std::string describe(const std::vector<UINT>& messages);

}  // namespace velquin::testing
