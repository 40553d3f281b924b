// GNOME's idle time: Mutter's org.gnome.Mutter.IdleMonitor on the session
// bus, which GNOME's compositor offers in place of the Wayland idle
// protocols (and on GNOME's X11 session too). An idle watch fires when the
// desktop has had no input for the delay, a user-active watch at the next
// input. Programs that keep the desktop awake ask GNOME's session manager,
// not Mutter, so the watcher asks it too (IsInhibited) before it starts.
//
// The bus is spoken through sd-bus (libsystemd): one descriptor and a
// process call that fit the watcher's own poll(), a small C interface, and
// a library that every Debian system has already, loaded only when the
// watcher asks GNOME (SystemdBus).
#pragma once

#include <memory>
#include <string>
#include <systemd/sd-bus.h>

#include "idle/IdleSource.h"
#include "idle/gnome/SystemdBus.h"

namespace velquin::idle {

class MutterIdleMonitor final : public IdleSource {
public:
    ~MutterIdleMonitor() override;

    int prepareWait(short& events) override;
    bool dispatch(short revents, std::string& reason) override;
    bool inhibited() override;

private:
    friend std::unique_ptr<IdleSource> openMutterIdleMonitor(uint32_t delayMs, std::string& whyNot);
    explicit MutterIdleMonitor(const SystemdBus& sd) : sd_(sd) {}
    static int watchFired(sd_bus_message* message, void* data, sd_bus_error*);
    static int ownerChanged(sd_bus_message* message, void* data, sd_bus_error*);
    // Handles every message that came; false, with ended_ set, when the connection or Mutter is gone.
    bool processQueued();
    // The watch's id from Mutter's answer; 0, with the reason, when it refused.
    uint32_t watchId(int code, sd_bus_message* reply, sd_bus_error& error, const char* method, std::string& why) const;

    const SystemdBus& sd_;
    sd_bus* bus_ = nullptr;
    sd_bus_slot* fired_ = nullptr;
    sd_bus_slot* owner_ = nullptr;
    uint32_t idleWatch_ = 0;
    uint32_t activeWatch_ = 0;
    bool watchWanted_ = false;  // idle came: the user-active watch is to be added
    bool monitorLeft_ = false;
    std::string ended_;  // how the connection ended; empty while it lasts
};

}  // namespace velquin::idle
