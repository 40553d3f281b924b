// ext-idle-notify-v1, the idle notification of the Wayland protocols:
// "idled" after the timeout without input on the seat, "resumed" at the next
// input. The compositor counts idle inhibitors (zwp_idle_inhibit_manager_v1,
// a video playing in a browser) itself.
#pragma once

#include <memory>
#include <string>

#include "idle/wayland/WaylandIdleConnection.h"

struct ext_idle_notification_v1;

namespace velquin::idle {

class ExtIdleNotification final : public WaylandIdleConnection {
public:
    ~ExtIdleNotification() override;

private:
    friend std::unique_ptr<IdleSource> openExtIdleNotification(uint32_t delayMs, std::string& whyNot);
    ExtIdleNotification() = default;
    static void idledEvent(void* data, ext_idle_notification_v1*);
    static void resumedEvent(void* data, ext_idle_notification_v1*);

    ext_idle_notification_v1* notification_ = nullptr;
};

}  // namespace velquin::idle
