#pragma once
#include "engine/animation/HumanBone.h"
#include "engine/scene/Component.h"

namespace Engine {
class Animator;
class Collider;
class RigidBody;
} // namespace Engine

/// Jointed bodies, named after humanoid bones, that take over a model when it dies. Until then they cost nothing.
/// Nothing that a match decides or sends reads the bones, so where nothing is drawn they never fall: the model only
/// stops animating.
class Ragdoll final : public Engine::Component {
    ENGINE_COMPONENT(Ragdoll)

public:
    static constexpr bool ForDrawing = true;

    void Setup(Ref<Engine::Animator> animator);
    /// With `applyInertia` it first watches the model for a moment, and carries its motion on.
    void Activate(bool applyInertia, Engine::HumanBone shotForceOnBone, Vector3 shotForceToApply);
    void Deactivate();
    bool IsActive() const { return isActive; }
    /// The model's hips.
    Ref<Engine::SceneObject> BodyCenter() const { return bodyCenter; }

    void OnCreated() override { SetEnabled(false); }
    void OnLateFrame() override;

private:
    struct Bone {
        Engine::HumanBone type{};
        Ref<Engine::SceneObject> transform, targetTransform;
        Ref<Engine::RigidBody> rigidbody;
        Ref<Engine::Collider> collider;
        Vector3 initialPosition{};
        Quaternion initialRotation{};
        /// The target's own local pose.
        Vector3 restPosition{};
        Quaternion restRotation{};
        Vector3 previousPosition{};

        void MatchTarget() const;
        void Release() const;
    };

    void CollectBones(const Engine::SceneObject& parent);
    void MatchTargets();
    Routine ApplyInertia();
    Vector3 ImpulseOn(const Bone& bone) const;
    void TakeOver();

    Ref<Engine::Animator> _animator;
    /// Parents before their children.
    std::vector<Bone> _bones;
    Ref<Engine::SceneObject> bodyCenter;
    bool isActive = false;
    Engine::HumanBone _shotForceOnBone{};
    Vector3 _shotForceToApply;
    RoutineHandle inertiaRoutine;
};
