// The connection of a Wayland idle source: the compositor, its seat and the
// one global that hands out idle notifications. The two protocols that do
// (ext-idle-notify-v1, KDE's older org_kde_kwin_idle) differ only in their
// names; each is a small class over this one.
#pragma once

#include <string>
#include <wayland-client.h>

#include "idle/IdleSource.h"

namespace velquin::idle {

class WaylandIdleConnection : public IdleSource {
public:
    ~WaylandIdleConnection() override;

    int prepareWait(short& events) override;
    bool dispatch(short revents, std::string& reason) override;

protected:
    WaylandIdleConnection() = default;
    // Connects to WAYLAND_DISPLAY and binds the seat and the global of this
    // interface; false, with the reason, where the compositor offers either not.
    bool connect(const wl_interface& notifier, std::string& whyNot);
    // The notification's events, from the subclass's listener.
    void changed(bool idle) { idle_ = idle; }
    // Sends what the subclass asked for and reads the first answers; false,
    // with the reason, when the compositor refused it.
    bool answered(std::string& whyNot);

    wl_seat* seat_ = nullptr;
    void* notifier_ = nullptr;  // the bound global, of the subclass's interface

private:
    static void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
    static void globalRemove(void*, wl_registry*, uint32_t) {}
    static constexpr wl_registry_listener kRegistryListener = {global, globalRemove};

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    const wl_interface* wanted_ = nullptr;
};

}  // namespace velquin::idle
