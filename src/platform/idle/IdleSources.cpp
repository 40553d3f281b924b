#include "IdleSources.h"

#include <vector>

namespace velquin::idle {

namespace {

// Wayland first: on a Wayland session the X server (XWayland) hears only the
// input that goes to X11 clients. Of the Wayland protocols the standard one
// first, then KDE's older one that KWin and sway 1.7 offer. Then GNOME's
// idle monitor, the only idle signal that Mutter gives its clients, and on
// GNOME's X11 session the one that also asks GNOME's session manager for
// inhibitors. The X server's own idle counter last: every X server has it.
const IdleSourceKind kKinds[] = {
#if VELQUIN_HAVE_WAYLAND
    {"ext-idle-notify-v1", openExtIdleNotification},
#endif
#if VELQUIN_HAVE_KDE_IDLE
    {"org_kde_kwin_idle", openKdeIdleTimeout},
#endif
#if VELQUIN_HAVE_SD_BUS
    {"org.gnome.Mutter.IdleMonitor", openMutterIdleMonitor},
#endif
#if VELQUIN_HAVE_X11
    {"the X server's IDLETIME counter", openSyncIdleAlarm},
#endif
};

}  // namespace

std::span<const IdleSourceKind> idleSourceKinds() { return kKinds; }

ChosenIdleSource openIdleSource(uint32_t delayMs) {
    ChosenIdleSource chosen;
    for (const IdleSourceKind& kind : kKinds) {
        std::string whyNot;
        chosen.source = kind.open(delayMs, whyNot);
        if (chosen.source) {
            chosen.name = kind.name;
            chosen.whyNone.clear();
            return chosen;
        }
        chosen.whyNone += (chosen.whyNone.empty() ? "" : "; ") + std::string(kind.name) + ": " + whyNot;
    }
    if (chosen.whyNone.empty()) chosen.whyNone = "this build has no idle source";
    return chosen;
}

}  // namespace velquin::idle
