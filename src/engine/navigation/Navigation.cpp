#include "engine/navigation/Navigation.h"

#include "engine/navigation/NavigationMesh.h"
#include "engine/navigation/NavigationSurface.h"

namespace Engine::Navigation {

bool FindPath(Vector3 from, Vector3 to, NavigationPath& path) {
    if (const Ref<NavigationMesh> mesh = NavigationSurface::CurrentMesh()) return mesh->FindPath(from, to, path);
    path = {};
    return false;
}

std::optional<Vector3> NearestPoint(Vector3 point, float within) {
    const Ref<NavigationMesh> mesh = NavigationSurface::CurrentMesh();
    return mesh ? mesh->NearestPoint(point, within) : std::nullopt;
}

} // namespace Engine::Navigation
