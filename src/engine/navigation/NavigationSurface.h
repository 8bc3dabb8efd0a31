#pragma once
#include "engine/scene/Component.h"

namespace Engine {

class NavigationMesh;

/// While it is enabled, `Navigation` answers from its mesh.
class NavigationSurface final : public Component {
    ENGINE_COMPONENT(NavigationSurface)

public:
    /// The mesh of the one enabled last; empty when there is none.
    static Ref<NavigationMesh> CurrentMesh();

    void SetMesh(Ref<NavigationMesh> mesh) { _mesh = mesh; }

    void OnEnabled() override;
    void OnDisabled() override;

private:
    Ref<NavigationMesh> _mesh;
};

} // namespace Engine
