/*
 * Pairs each successful beginPaint with one endPaint on the same device context; canvas() may be
 * called only once the session has tested true.
 */
#include "PaintSession.h"

#include <cassert>

#include "gdi/Gdi.h"
#include "user/User.h"

namespace velquin::controls {

PaintSession::PaintSession(HWND window)
    : user_(user::User::current()), window_(window), info_(user_.painting().beginPaint(window)) {}

PaintSession::~PaintSession() {
    if (info_) user_.painting().endPaint(window_, info_->dc);
}

Canvas PaintSession::canvas() const {
    assert(info_);
    return {user_.gdi(), info_->dc};
}

}  // namespace velquin::controls
