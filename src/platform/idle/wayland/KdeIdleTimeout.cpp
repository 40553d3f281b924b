/*
 * Does the same work over KDE's interface: one timeout object on the bound seat, whose two events
 * set and clear the idle state through changed().
 */
#include "KdeIdleTimeout.h"

#include "idle/IdleSources.h"

#include "idle-client-protocol.h"

namespace velquin::idle {

void KdeIdleTimeout::idleEvent(void* data, org_kde_kwin_idle_timeout*) {
    static_cast<KdeIdleTimeout*>(data)->changed(true);
}

void KdeIdleTimeout::resumedEvent(void* data, org_kde_kwin_idle_timeout*) {
    static_cast<KdeIdleTimeout*>(data)->changed(false);
}

std::unique_ptr<IdleSource> openKdeIdleTimeout(uint32_t delayMs, std::string& whyNot) {
    std::unique_ptr<KdeIdleTimeout> source(new KdeIdleTimeout);
    if (!source->connect(org_kde_kwin_idle_interface, whyNot)) return nullptr;
    auto* notifier = static_cast<org_kde_kwin_idle*>(source->notifier_);
    source->timeout_ = org_kde_kwin_idle_get_idle_timeout(notifier, source->seat_, delayMs);
    // Static because libwayland keeps the pointer to the listener, not a copy of it.
    static constexpr org_kde_kwin_idle_timeout_listener listener = {KdeIdleTimeout::idleEvent,
                                                                    KdeIdleTimeout::resumedEvent};
    org_kde_kwin_idle_timeout_add_listener(source->timeout_, &listener, source.get());
    if (!source->answered(whyNot)) return nullptr;
    return source;
}

KdeIdleTimeout::~KdeIdleTimeout() {
    // The release request needs the display, which the base destructor closes only after this one
    // has run.
    if (timeout_) org_kde_kwin_idle_timeout_release(timeout_);
}

}  // namespace velquin::idle
