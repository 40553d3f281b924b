/*
 * Asks the compositor for one notification with the given delay on the bound seat, and hands its
 * two events to the base class's changed() as true and false.
 */
#include "ExtIdleNotification.h"

#include "idle/IdleSources.h"

#include "ext-idle-notify-v1-client-protocol.h"

namespace velquin::idle {

void ExtIdleNotification::idledEvent(void* data, ext_idle_notification_v1*) {
    static_cast<ExtIdleNotification*>(data)->changed(true);
}

void ExtIdleNotification::resumedEvent(void* data, ext_idle_notification_v1*) {
    static_cast<ExtIdleNotification*>(data)->changed(false);
}

std::unique_ptr<IdleSource> openExtIdleNotification(uint32_t delayMs, std::string& whyNot) {
    std::unique_ptr<ExtIdleNotification> source(new ExtIdleNotification);
    if (!source->connect(ext_idle_notifier_v1_interface, whyNot)) return nullptr;
    auto* notifier = static_cast<ext_idle_notifier_v1*>(source->notifier_);
    source->notification_ = ext_idle_notifier_v1_get_idle_notification(notifier, delayMs, source->seat_);
    static constexpr ext_idle_notification_v1_listener listener = {ExtIdleNotification::idledEvent,
                                                                   ExtIdleNotification::resumedEvent};
    ext_idle_notification_v1_add_listener(source->notification_, &listener, source.get());
    // The listener is attached before this roundtrip sends the request, so an event that comes
    // with the answer already finds its handler.
    if (!source->answered(whyNot)) return nullptr;
    return source;
}

ExtIdleNotification::~ExtIdleNotification() {
    // Runs before the base destructor, while the display is still connected; null when connect()
    // failed.
    if (notification_) ext_idle_notification_v1_destroy(notification_);
}

}  // namespace velquin::idle
