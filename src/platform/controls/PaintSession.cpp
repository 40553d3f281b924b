/*
 * Ties the paint device context to the object's lifetime; endPaint() runs only if beginPaint()
 * gave one, and canvas() may be called only then.
 */
#include "PaintSession.h"

#include <cassert>

#include "core/Platform.h"
#include "user/User.h"

namespace velquin::controls {

PaintSession::PaintSession(HWND window)
    : user_(Platform::current().user()), window_(window), info_(user_.painting().beginPaint(window)) {}

PaintSession::~PaintSession() {
    if (info_) user_.painting().endPaint(window_, info_->dc);
}

Canvas PaintSession::canvas() const {
    assert(info_);
    return {user_.platform().gdi(), info_->dc};
}

}  // namespace velquin::controls
