// The ways a session tells that its desktop is idle, in the order they are
// tried, and the first one the session offers.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "idle/IdleSource.h"

namespace velquin::idle {

// Each opens its source with the delay, or returns null and says why not.
using OpenIdleSource = std::unique_ptr<IdleSource> (*)(uint32_t delayMs, std::string& whyNot);

struct IdleSourceKind {
    std::string_view name;  // the protocol's or the interface's own name
    OpenIdleSource open;
};

// The kinds this build has, in the order they are tried.
std::span<const IdleSourceKind> idleSourceKinds();

struct ChosenIdleSource {
    std::unique_ptr<IdleSource> source;  // null when the session offers none
    std::string_view name;
    std::string whyNone;  // each kind's reason, when none was found
};
ChosenIdleSource openIdleSource(uint32_t delayMs);

// The back ends' entries, each defined in its own folder.
std::unique_ptr<IdleSource> openExtIdleNotification(uint32_t delayMs, std::string& whyNot);
std::unique_ptr<IdleSource> openKdeIdleTimeout(uint32_t delayMs, std::string& whyNot);
std::unique_ptr<IdleSource> openMutterIdleMonitor(uint32_t delayMs, std::string& whyNot);
std::unique_ptr<IdleSource> openSyncIdleAlarm(uint32_t delayMs, std::string& whyNot);

}  // namespace velquin::idle
