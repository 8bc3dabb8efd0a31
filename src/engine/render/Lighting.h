#pragma once
#include "engine/render/View.h"

/// Puts light, shadows and fog into `Drawing::ViewValues()`.
namespace Engine::Lighting {

/// The scene's. It may draw the shadow map.
void ApplyScene(const View& view);
/// A fixed, flattering light from over the viewer's shoulder.
void ApplyStudio(const View& view);

/// Whether things that move cast sun shadows at the present quality level.
bool HasMovingShadows();
/// Shadows of moving things are drawn again by the next view that needs them.
void BeginFrame();

} // namespace Engine::Lighting
