/*
 * Keeps the list of surfaces in step with the outputs and works out where each one lies and at
 * what scale. choose comes first, since makeAll, follow and arrange branch on its role; makeAll
 * then fills the list, follow adds what is missing, and dropFor and arrange take surfaces out.
 * arrange also orders the list so that the place at index i belongs to the surface at index i,
 * which WaylandDisplay relies on.
 */
#include "ScreenSurfaces.h"

#include <algorithm>
#include <cmath>

namespace velquin::wayland {

void ScreenSurfaces::choose(SurfaceRole role, std::optional<int> monitor, std::string title) {
    role_ = role;
    monitor_ = monitor;
    title_ = std::move(title);
}

std::vector<Output*> ScreenSurfaces::shownOutputs() const {
    std::vector<Output*> outputs;
    for (const auto& output : globals_.outputs)
        if (output->ready() && !output->logical().empty()) outputs.push_back(output.get());
    // Monitor numbers are positions in this order, counted over ready outputs with an area only:
    // with corners at (1920,0), (0,1080) and (0,0), monitor 1 is the one at (0,1080).
    std::sort(outputs.begin(), outputs.end(), [](Output* a, Output* b) {
        Rect ra = a->logical(), rb = b->logical();
        return ra.left != rb.left ? ra.left < rb.left : ra.top < rb.top;
    });
    if (!monitor_) return outputs;
    if (*monitor_ < 0 || size_t(*monitor_) >= outputs.size()) return {};
    return {outputs[size_t(*monitor_)]};
}

void ScreenSurfaces::add(Output* output) {
    auto surface = std::make_unique<OutputSurface>(globals_, role_, output, title_,
                                                   role_ == SurfaceRole::Ordinary ? windowSize_ : Size{});
    // Reads onChange when it runs, so a callback set later is still used; it holds this, so the
    // object must not move while it has surfaces.
    surface->onChange = [this] {
        if (onChange) onChange();
    };
    surface->onClose = [this] {
        if (onClose) onClose();
    };
    if (inhibitShortcuts_) surface->inhibitShortcuts(true);
    surfaces_.push_back(std::move(surface));
}

void ScreenSurfaces::makeAll() {
    if (role_ == SurfaceRole::Ordinary) return add(nullptr);
    for (Output* output : shownOutputs()) add(output);
}

void ScreenSurfaces::follow() {
    if (role_ == SurfaceRole::Ordinary) return;
    for (Output* output : shownOutputs()) {
        bool covered = std::any_of(surfaces_.begin(), surfaces_.end(),
                                   [&](const auto& surface) { return surface->output() == output; });
        if (!covered) add(output);
    }
}

void ScreenSurfaces::dropFor(const Output& output) {
    std::erase_if(surfaces_, [&](const auto& surface) { return surface->output() == &output; });
}

bool ScreenSurfaces::allConfigured() const {
    // True for an empty list too, so a wait on it ends at once.
    return std::all_of(surfaces_.begin(), surfaces_.end(), [](const auto& s) { return s->configured(); });
}

std::vector<OutputPlace> ScreenSurfaces::arrange() {
    // A layer surface whose output went is shown no more; the output's own removal may follow.
    std::erase_if(surfaces_, [](const auto& surface) { return surface->closed(); });
    // Gathered in list order without the unconfigured: if the first and third of three surfaces
    // are configured, the two places are theirs, and the partition below moves the second to the
    // end so that the indices agree.
    std::vector<OutputPlace> places;
    for (const auto& surface : surfaces_) {
        if (!surface->configured()) continue;
        OutputPlace place;
        if (role_ == SurfaceRole::Ordinary) {
            Size size = surface->suggested().width > 0 && surface->suggested().height > 0 ? surface->suggested()
                                                                                          : windowSize_;
            place.logical = {0, 0, size.width, size.height};
        } else {
            place.logical = surface->output()->logical();
        }
        // A preferred scale of zero or less gives way to the output's whole scale; without a
        // viewporter 1.5 becomes 2.
        place.scale = surface->preferredScale();
        if (place.scale <= 0)
            place.scale = scaleOf(surface->output() ? surface->output()->object() : surface->enteredOutput());
        // A whole buffer scale is all a compositor without viewports can take.
        if (!globals_.viewporter) place.scale = std::ceil(place.scale);
        places.push_back(place);
    }
    // Surfaces not yet configured wait at the end of the list, after those shown.
    std::stable_partition(surfaces_.begin(), surfaces_.end(),
                          [](const auto& surface) { return surface->configured(); });
    return places;
}

// An output's whole scale, 1 for one not known.
int ScreenSurfaces::scaleOf(wl_output* output) const {
    for (const auto& known : globals_.outputs)
        if (known->object() == output && known->scale() > 0) return known->scale();
    return 1;
}

bool ScreenSurfaces::holds(wl_surface* surface) const { return find(surface).has_value(); }

// The index holds only until arrange, dropFor or clear changes the list.
std::optional<size_t> ScreenSurfaces::find(wl_surface* surface) const {
    for (size_t i = 0; i < surfaces_.size(); ++i)
        if (surfaces_[i]->surface() == surface) return i;
    return std::nullopt;
}

void ScreenSurfaces::inhibitShortcuts(bool inhibit) {
    inhibitShortcuts_ = inhibit;
    for (const auto& surface : surfaces_) surface->inhibitShortcuts(inhibit);
}

}  // namespace velquin::wayland
