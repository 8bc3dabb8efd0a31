#pragma once
#include "engine/render/View.h"

/// Puts light, shadows and fog into `Drawing::ViewValues()`.
namespace Engine::Lighting {

/// The scene's light as one view sees it: what `ApplyScene` puts into the view's values, worked out once, so that a
/// view drawn in parts has it put back as it was.
struct SceneLight {
    Vector3 sunDirection;
    Color sunColor;
    /// Whether the sun's shadows are set, and whether they fall on this view.
    bool shadowsSet = false, sunShadows = false;
    float shadowStrength = 0;
    Matrix4 worldToShadow;
    Vector4 shadowTexel;
    bool softShadows = false;
    int lampCount = 0;
    std::array<Vector4, 4> lampPlaces{}, lampColors{};
    Color ambientSky, ambientHorizon, ambientGround, fogColor;
    Vector4 fogRange;
};

/// The scene's. It may draw the shadow map.
SceneLight OfScene(const View& view);
void Apply(const SceneLight& light);
/// A fixed, flattering light from over the viewer's shoulder.
void ApplyStudio(const View& view);

/// Whether things that move cast sun shadows at the present quality level.
bool HasMovingShadows();
/// Shadows of moving things are drawn again by the next view that needs them.
void BeginFrame();

} // namespace Engine::Lighting
