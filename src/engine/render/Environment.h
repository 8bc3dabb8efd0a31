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
    Color ambientSky{0.62f, 0.67f, 0.79f};
    Color ambientHorizon{0.6f, 0.62f, 0.72f};
    Color ambientGround{0.45f, 0.42f, 0.46f};

    Color fogColor{0.75f, 0.85f, 0.95f};
    /// The fog grows evenly between these depths, from nothing to `fogAmount`.
    float fogStart = 20;
    float fogEnd = 200;
    float fogAmount = 0;

    /// Of the shader Sky/Gradient. Without one, cameras show their background colour.
    Ref<Material> sky;
};

} // namespace Engine
