#pragma once
#include "base/Enum.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

namespace Engine {

enum class LightKind { Sun, Lamp };
ENUM_NAMES(LightKind, Sun, Lamp)

/// A sun shines along its object's +z; a lamp shines all round it. A camera is lit by the latest enabled sun and the
/// four nearest lamps that have a layer in common with it.
class Light final : public Component {
    ENGINE_COMPONENT(Light)

public:
    /// The enabled ones, in the order enabled.
    static const std::vector<Light*>& All();

    void OnEnabled() override;
    void OnDisabled() override;

    LightKind kind = LightKind::Lamp;
    Color color = Color::White;
    float intensity = 1;
    /// How far a lamp reaches. A sun casts shadows this far around its object, so put that in the arena's middle.
    float range = 10;
    /// Suns only.
    bool castsShadows = true;
    /// How dark its shadows are, from 0 (none) to 1.
    float shadowStrength = 1;
    LayerMask layers = LayerMask::All;
};

} // namespace Engine
