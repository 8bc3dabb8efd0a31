#pragma once
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Engine {

class Material;

/// A scene's ambient light, fog and sky. The latest enabled one holds; without any, these defaults do.
class Environment final : public Component {
    ENGINE_COMPONENT(Environment)

public:
    /// May be empty.
    static Ref<Environment> Current();

    void OnEnabled() override;
    void OnDisabled() override;

    /// The light on faces that look up, sideways and down.
    Color ambientSky{0.56f, 0.61f, 0.74f};
    Color ambientHorizon{0.5f, 0.52f, 0.62f};
    Color ambientGround{0.38f, 0.35f, 0.38f};

    Color fogColor{0.75f, 0.85f, 0.95f};
    /// The fog grows evenly between these depths, from nothing to `fogAmount`.
    float fogStart = 20;
    float fogEnd = 200;
    float fogAmount = 0;

    /// Of the shader Sky/Gradient. Without one, cameras show their background colour.
    Ref<Material> sky;
};

} // namespace Engine
