// org_kde_kwin_idle, KDE's older idle protocol, which KWin and the wlroots
// compositors before ext-idle-notify-v1 (sway 1.7) offer: "idle" after the timeout
// without input on the seat, "resumed" at the next input; inhibitors held
// (zwp_idle_inhibit_manager_v1) keep the timeout from firing there too.
#pragma once

#include <memory>
#include <string>

#include "idle/wayland/WaylandIdleConnection.h"

struct org_kde_kwin_idle_timeout;

namespace velquin::idle {

class KdeIdleTimeout final : public WaylandIdleConnection {
public:
    ~KdeIdleTimeout() override;

private:
    friend std::unique_ptr<IdleSource> openKdeIdleTimeout(uint32_t delayMs, std::string& whyNot);
    KdeIdleTimeout() = default;
    static void idleEvent(void* data, org_kde_kwin_idle_timeout*);
    static void resumedEvent(void* data, org_kde_kwin_idle_timeout*);

    org_kde_kwin_idle_timeout* timeout_ = nullptr;
};

}  // namespace velquin::idle
