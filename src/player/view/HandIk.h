#pragma once
#include "engine/animation/HumanBone.h"
#include "engine/scene/SceneObject.h"

namespace Engine {
class Animator;
}

/// Eases a hand onto a target while the animator's third layer is in a state that is tagged "UseIK".
struct HandIk {
    Ref<Engine::SceneObject> target;
    float influence = 0;

    /// Call it in the animator's IK pass.
    void Reach(Engine::Animator& animator, Engine::HumanBone hand);
};
