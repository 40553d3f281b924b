// A control's WM_PAINT: BeginPaint on construction, EndPaint when it goes.
#pragma once

#include <optional>

#include "ControlPainting.h"
#include "user/Painting.h"
#include "windows.h"

namespace velquin::user {
class User;
}

namespace velquin::controls {

class PaintSession {
public:
    explicit PaintSession(HWND window);
    ~PaintSession();
    PaintSession(const PaintSession&) = delete;
    PaintSession& operator=(const PaintSession&) = delete;

    // False when there is nothing to paint on (no window, no device context left).
    explicit operator bool() const { return info_.has_value(); }
    Canvas canvas() const;

private:
    user::User& user_;
    HWND window_;
    std::optional<user::Painting::PaintInfo> info_;
};

}  // namespace velquin::controls
