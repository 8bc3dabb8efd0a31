/*
 * Hands a path query to the current mesh, or clears the caller's path when there is none.
 */
#include "engine/navigation/Navigation.h"

#include "engine/navigation/NavigationMesh.h"
#include "engine/navigation/NavigationSurface.h"

namespace Engine::Navigation {

bool FindPath(Vector3 from, Vector3 to, NavigationPath& path) {
    if (const Ref<NavigationMesh> mesh = NavigationSurface::CurrentMesh()) return mesh->FindPath(from, to, path);
    path = {};
    return false;
}

} // namespace Engine::Navigation
