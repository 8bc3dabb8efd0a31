#pragma once
#include "engine/scene/SceneObject.h"

struct LayerMask;
class PlayerController;

/// Makes the things that weapons, ultimates and consumables show.
namespace Spawning {

/// An inactive copy, in its parent's place. Its components have been created even if the parent is hidden.
Ref<Engine::SceneObject> HiddenView(Ref<Engine::SceneObject> view, Ref<Engine::SceneObject> parent);

/// Hides the component's object now, and destroys it at the end of the frame. Harmless for an empty reference.
void Retire(Ref<Engine::Component> component);

/// An unturned copy that removes itself once it has played out.
void Effect(Ref<Engine::SceneObject> effect, Vector3 position);

/// Sets down what a player places ahead of itself: up to `reach` metres along its aim, or `size` short of what is in
/// the way there, on the ground below, standing on it and facing as the player does, or away from a wall it met.
/// With no ground below, it stays in the air, unturned.
void PlaceAhead(Engine::SceneObject& object, const PlayerController& caster, float reach, float size,
                const LayerMask& mask);

} // namespace Spawning
