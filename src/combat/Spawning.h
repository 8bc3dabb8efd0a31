#pragma once
#include "engine/scene/SceneObject.h"

/// Makes the things that weapons, ultimates and consumables show.
namespace Spawning {

/// An inactive copy, in its parent's place. Its components have been created even if the parent is hidden.
Ref<Engine::SceneObject> HiddenView(Ref<Engine::SceneObject> view, Ref<Engine::SceneObject> parent);

/// Hides the component's object now, and destroys it at the end of the frame. Harmless for an empty reference.
void Retire(Ref<Engine::Component> component);

/// An unturned copy that removes itself once it has played out.
void Effect(Ref<Engine::SceneObject> effect, Vector3 position);

} // namespace Spawning
