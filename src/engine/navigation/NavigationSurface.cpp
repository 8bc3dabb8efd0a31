/*
 * Keeps the enabled surfaces in the order in which they were enabled, so that when the last is
 * disabled, the one before it answers again.
 */
#include "engine/navigation/NavigationSurface.h"

#include "base/Fields.h"
#include "engine/navigation/NavigationMesh.h"

namespace Engine {

DESCRIBE(NavigationSurface, FIELDS(_mesh))

namespace {
std::vector<Ref<NavigationSurface>> enabledSurfaces;
}

Ref<NavigationMesh> NavigationSurface::CurrentMesh() {
    return enabledSurfaces.empty() ? nullptr : enabledSurfaces.back()->_mesh;
}

void NavigationSurface::OnEnabled() {
    enabledSurfaces.push_back(this);
}

void NavigationSurface::OnDisabled() {
    std::erase(enabledSurfaces, Ref(this));
}

} // namespace Engine
