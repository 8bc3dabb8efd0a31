/*
 * Pairs physics bodies found below this object with the bones of an animated model, and lets them
 * lead that model while the ragdoll is active. Setup comes first, as it stores the bones and the
 * animator that the rest works on. Activate either releases the bodies at once or has a routine
 * measure the model's motion for a few physics steps; both ways end in TakeOver, which switches
 * the animator off and this component on. Each late frame then copies the bodies' poses to the
 * model, until Deactivate hands it back.
 */
#include "player/view/Ragdoll.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

using namespace Engine;

DESCRIBE(Ragdoll, PROPERTIES(IsActive))

namespace {

/// For how many physics steps the model's motion is watched, and what impulse each metre and kilogram of it gives.
constexpr int InertiaSteps = 3;
constexpr float InertiaGain = 15;
constexpr float MaxInertiaImpulse = 75;
/// Upward impulses: on every bone, and on the one that was shot.
constexpr float Lift = 5, ShotLift = 250;
constexpr Vector3 Spin{1, 1, 100};

bool BodiesFall() {
    return !RenderDevice::NeverDraws();
}

// Compares exactly, with no tolerance, so even the smallest drift of a body counts as movement and
// still reaches the model.
template <class T> bool SameBits(const T& value, const T& other) {
    return std::memcmp(&value, &other, sizeof(T)) == 0;
}

} // namespace

void Ragdoll::Setup(Ref<Animator> animator) {
    _animator = animator;
    _bones.clear();
    CollectBones(GetObject());
    _atRest.assign(_bones.size(), {});
    MatchTargets();
    Deactivate();
}

void Ragdoll::CollectBones(const SceneObject& parent) {
    for (const Ref<SceneObject> object : parent.Children()) {
        const Bone bone{.transform = object,
                        .type = ParseEnum<HumanBone>(object->Name()),
                        .rigidbody = object->GetComponent<RigidBody>(),
                        .collider = object->GetComponent<Collider>(),
                        .initialPosition = object->LocalPosition(),
                        .initialRotation = object->LocalRotation()};
        if (!bone.rigidbody)
            Log::Error("[RagdollSystem] Missing RigidBody component on SceneObject \"{}\"!", object->Name());
        if (!bone.collider)
            Log::Error("[RagdollSystem] Missing Collider component on SceneObject \"{}\"!", object->Name());
        // Added before its children are searched, which keeps parents first in the list; the
        // matching and the late-frame copy rely on that. An object that lacks either part is left
        // out, but those below it are still searched.
        if (bone.rigidbody && bone.collider) _bones.push_back(bone);
        CollectBones(*object);
    }
}

/// Fits the bones, and the joints between them, to the model's build.
void Ragdoll::MatchTargets() {
    for (Bone& bone : _bones) {
        bone.targetTransform = _animator->Bone(bone.type);
        if (!bone.targetTransform) continue;
        bone.restPosition = bone.targetTransform->LocalPosition();
        bone.restRotation = bone.targetTransform->LocalRotation();
        bone.MatchTarget();
        const Ref<Joint> joint = bone.transform->GetComponent<Joint>();
        if (!joint) continue;
        // The bone has just moved to its target, so the joint's anchor is carried through world
        // space into the connected body's space. With the old connected anchor the joint would
        // pull towards the old build.
        const Vector3 pin = bone.transform->TransformPoint(joint->Anchor());
        joint->SetConnectedAnchor(joint->ConnectedBody()->GetObject().InverseTransformPoint(pin));
    }
    bodyCenter = _animator->Bone(HumanBone::Hips);
    FindBonesAbove();
}

// Climbs from each target to the first object that is the target of an earlier bone, passing over
// objects that belong to no bone. The index found is thus lower than the bone's own, so the bone
// above is handled first in each frame.
void Ragdoll::FindBonesAbove() {
    for (Bone& bone : _bones) {
        bone.above = -1;
        if (!bone.targetTransform) continue;
        for (Ref<SceneObject> object = bone.targetTransform->Parent(); object && bone.above < 0;
             object = object->Parent())
            for (int index = 0; &_bones[index] != &bone; ++index)
                if (_bones[index].targetTransform == object) bone.above = static_cast<int8_t>(index);
    }
}

void Ragdoll::Bone::MatchTarget() const {
    if (targetTransform) transform->SetPose(targetTransform->Position(), targetTransform->Rotation());
}

void Ragdoll::Bone::Release() const {
    MatchTarget();
    collider->SetEnabled(true);
    rigidbody->SetUsesGravity(true);
    rigidbody->SetVelocity({});
    rigidbody->Wake();
}

// The shot is stored before the early return, so a call made while the inertia routine still waits
// replaces the shot that the routine will apply. Without `applyInertia` the shot has no effect.
void Ragdoll::Activate(bool applyInertia, HumanBone shotForceOnBone, Vector3 shotForceToApply) {
    _shotForceOnBone = shotForceOnBone;
    _shotForceToApply = shotForceToApply;
    if (isActive || inertiaRoutine.IsRunning()) return;
    if (applyInertia) {
        inertiaRoutine = StartRoutine(ApplyInertia());
        return;
    }
    if (BodiesFall())
        for (const Bone& bone : _bones) bone.Release();
    TakeOver();
}

Routine Ragdoll::ApplyInertia() {
    for (Bone& bone : _bones)
        if (bone.targetTransform) bone.previousPosition = bone.targetTransform->Position();
    for (int step = 0; step < InertiaSteps; ++step) co_await PhysicsStep{};

    for (const Bone& bone : _bones) {
        if (!bone.targetTransform || !BodiesFall()) continue;
        bone.Release();
        bone.rigidbody->AddSpin(Spin, Space::Local);
        bone.rigidbody->AddImpulse(ImpulseOn(bone));
    }
    // The impulses get one physics step to act while the animator still leads; only then is the
    // model taken over.
    co_await PhysicsStep{};
    TakeOver();
}

// A 2 kg bone that moved 0.5 m gets 0.5 * 15 * 2 = 30 / 2 = 15; one that moved 3 m would get 90
// and is held to 75. The lift of 5 comes on top of that limit. On the bone that was shot, a force
// of length 0.4 adds 100 upwards and the force itself, and a zero force adds nothing.
Vector3 Ragdoll::ImpulseOn(const Bone& bone) const {
    const Vector3 moved = bone.targetTransform->Position() - bone.previousPosition;
    Vector3 impulse = (moved * InertiaGain * bone.rigidbody->Mass()).ClampedTo(MaxInertiaImpulse) + Vector3::Up * Lift;
    if (bone.type == _shotForceOnBone)
        impulse += Vector3::Up * ShotLift * Math::Clamp01(_shotForceToApply.Length()) + _shotForceToApply;
    return impulse;
}

void Ragdoll::TakeOver() {
    if (!_animator) return;
    // Makes the first late frame write every target, whatever was copied in an earlier activation.
    for (Bone& bone : _bones) bone.copied = false;
    SetEnabled(true);
    _animator->SetEnabled(false);
    isActive = true;
}

void Ragdoll::Deactivate() {
    SetEnabled(false);
    // Otherwise a routine still waiting would take the model over after this call.
    inertiaRoutine.Stop();
    for (const Bone& bone : _bones) {
        bone.collider->SetEnabled(false);
        bone.transform->SetLocalPose(bone.initialPosition, bone.initialRotation);
        bone.rigidbody->SetUsesGravity(false);
        bone.rigidbody->Sleep();
        // No clip moves a bone from where it joins its parent, so none would put it back.
        if (isActive && bone.targetTransform) bone.targetTransform->SetLocalPose(bone.restPosition, bone.restRotation);
    }
    _animator->SetEnabled(true);
    // Only a model that the ragdoll led is posed anew, with no time passing, so that it doesn't
    // wait for the animator's next update. The first call, from Setup, skips this.
    if (std::exchange(isActive, false)) _animator->Update(0);
}

void Ragdoll::OnLateFrame() {
    static_assert(offsetof(Bone, type) == 64, "what a frame reads of a bone fills its first line");
    for (size_t index = 0; index < _bones.size(); ++index) {
        Bone& bone = _bones[index];
        if (!bone.targetTransform) continue;
        const SceneObject& body = *bone.transform;
        const Vector3 position = body.Position();
        const Quaternion rotation = body.Rotation();
        // Parents are written first, because moving a parent's target also moves the targets below
        // it. A body whose pose hasn't changed may still need its target set again, which
        // FollowAtRest decides.
        if (bone.copied && SameBits(position, bone.copiedPosition) && SameBits(rotation, bone.copiedRotation)) {
            FollowAtRest(index);
            continue;
        }
        bone.targetTransform->SetPose(position, rotation);
        bone.copiedPosition = position;
        bone.copiedRotation = rotation;
        bone.copied = true;
        // With `stood` cleared, bones below this one write their targets again in this frame.
        bone.heldAbove = bone.stood = false;
    }
}

Ragdoll::HeldPose Ragdoll::HeldPose::Of(Ref<SceneObject> object) {
    return {object, object->LocalPosition(), object->LocalRotation(), object->LocalScale()};
}

bool Ragdoll::HeldPose::Stands() const {
    const SceneObject* const held = object.Get();
    return held && SameBits(position, held->LocalPosition()) && SameBits(rotation, held->LocalRotation()) &&
           SameBits(scale, held->LocalScale());
}

// Skips the write when nothing that shapes the target's world pose has changed. If a body last
// moves in frame 10, frame 11 writes the target once more and takes the notes, and frame 12 is the
// first that can skip. `heldAbove` is tested first because the notes mean nothing before it is
// set.
void Ragdoll::FollowAtRest(size_t index) {
    Bone& bone = _bones[index];
    AtRest& rest = _atRest[index];
    SceneObject& target = *bone.targetTransform;
    bone.stood = bone.heldAbove && SameBits(target.LocalPosition(), rest.localPosition) &&
                 SameBits(target.LocalRotation(), rest.localRotation) && StandsAsCopied(index);
    if (bone.stood) return;

    target.SetPose(bone.copiedPosition, bone.copiedRotation);
    // What the target and those above it hold is noted only once the bone has come to rest: a moving one is set
    // again in every frame anyway.
    bone.heldAbove = true;
    rest.localPosition = target.LocalPosition();
    rest.localRotation = target.LocalRotation();
    const SceneObject* const aboveTarget = bone.above >= 0 ? _bones[bone.above].targetTransform.Get() : nullptr;
    rest.between.clear();
    for (Ref<SceneObject> object = target.Parent(); object && object.Get() != aboveTarget; object = object->Parent())
        rest.between.push_back(HeldPose::Of(object));
    rest.top = target.Root();
    rest.topVersion = rest.top->TreeVersion();
}

// Reads each object between once, by the reference kept, and not its parent: while the top's tree version stays,
// each one's parent is the one that followed it.
bool Ragdoll::StandsAsCopied(size_t index) const {
    const AtRest& rest = _atRest[index];
    const SceneObject* const top = rest.top.Get();
    // The version is checked before the poses: after a change of parents the kept chain may no
    // longer be the real one, even if each object in it stands still.
    if (!top || top->TreeVersion() != rest.topVersion) return false;
    if (!std::ranges::all_of(rest.between, &HeldPose::Stands)) return false;
    const int above = _bones[index].above;
    // The bone above has a lower index, so its flag already belongs to this frame.
    return above < 0 || _bones[above].stood;
}
