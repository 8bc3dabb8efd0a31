#pragma once
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Ombrial::GFX {

/// A scene's low-lying mist, on the tiers that can afford it.
class HeightFog final : public Engine::Component {
    ENGINE_COMPONENT(HeightFog)

public:
    static void InitializeOnGameLoadMethod();
    static bool heightFogEnabled();

    /// Hands its values to the shaders.
    void UpdateFog() const;

    void OnEnabled() override;
    /// The mist leaves with its scene: another scene's mist takes over, or there is none.
    void OnDisabled() override;

    /// The mist's colour turns from `colorUp` to `colorDown` between the two distances.
    Color colorUp = Color::Clear;
    float startColorDistance = 0;
    Color colorDown = Color::Clear;
    float endColorDistance = 0;
    /// It has `density` at `height`, and doubles for each 1 / `ramp` metres below.
    float height = 1;
    float ramp = 1;
    /// The distance at which it begins.
    float start = 1;
    float density = 1;
    /// The most that it covers, and how much of the surface's colour it takes away there.
    float fogClamp = 1;
    float fogAbsorption = 1;

private:
    static void OnQualityUpdate();
};

} // namespace Ombrial::GFX
