/*
 * Moves and tilts the first-person view with the player's motion, and raises step, jump and
 * landing events. Each late frame updates a spring from the change in vertical speed, builds the
 * pose from spring, stride and strafe, and then raises the events. The order matters: the pose
 * needs the new spring position, and steps are counted on the cycle that Bob advances.
 */
#include "player/view/HeadBobController.h"

#include "base/Fields.h"
#include "engine/render/Camera.h"
#include "engine/scene/Time.h"
#include "player/controller/PlayerController.h"
#include "player/view/CameraShaker.h"

using namespace Engine;

DESCRIBE(HeadBobController, FIELDS(_cameraShaker, playerController, headBob))

namespace {

constexpr float SpringElastic = 1.1f;
constexpr float SpringDampen = 0.8f;
constexpr float SpringReach = 0.3f;
/// Slower and nearer than this, the spring stops.
constexpr float SpringRestThreshold = 0.05f;
constexpr float MinWalkingSpeed = 0.1f;
constexpr float CyclesPerStep = 0.5f;

} // namespace

void HeadBobController::OnCreated() {
    headBob.MainCamera->GetObject().SetTag("MainCamera");
}

void HeadBobController::ResetHeadBob(const HeadBob& newHeadBob, Ref<Camera> camera) {
    headBob.CopyHeadBobValues(newHeadBob);
    if (!camera) return;
    // The given camera lends its lens to the weapon camera alone; the main camera keeps its own.
    headBob.WeaponCamera->SetFieldOfView(camera->FieldOfView());
    headBob.WeaponCamera->SetNearPlane(camera->NearPlane());
    headBob.WeaponCamera->SetFarPlane(camera->FarPlane());
}

void HeadBobController::ShakeCamera(float rate, Vector3 force) {
    _cameraShaker->ShakeCamera(rate, force);
}

void HeadBobController::OnLateFrame() {
    const Vector3 velocity = playerController->Velocity();
    UpdateSpring(velocity.y - prevVelocity.y);
    prevVelocity = velocity;
    Bob(velocity);
    RaiseStepEvents();
}

/// A landing kicks it.
void HeadBobController::UpdateSpring(float verticalSpeedChange) {
    // With the spring at rest, landing from a fall of 10 metres a second gives a velocity of -8,
    // and in a 0.02 second frame a position of -0.16.
    springVelocity = (springVelocity - verticalSpeedChange - springPos * SpringElastic) * SpringDampen;
    springPos = Math::Clamp(springPos + springVelocity * Time::Delta(), -SpringReach, SpringReach);
    // Both must be small, because a swinging spring passes through zero at speed.
    if (std::abs(springVelocity) < SpringRestThreshold && std::abs(springPos) < SpringRestThreshold)
        springVelocity = springPos = 0;
}

void HeadBobController::Bob(Vector3 velocity) {
    const float speed = velocity.Xz().Length();
    // With the default values, 5 metres a second gives about 1.53 cycles a second, or three steps.
    headBobCycle += speed / (1 + speed * headBob.strideSpeedLengthen) * (Time::Delta() / headBob.BobFrequency);
    const bool walking = speed >= MinWalkingSpeed && playerController->Grounded();
    headBobFade = Math::Lerp(headBobFade, walking ? 1 : 0, Time::Delta());
    const float strafe = GetObject().InverseTransformDirection(velocity).x;
    _currentTilt =
        Math::Lerp(_currentTilt, strafe * headBob.StrafeSwayAngle, headBob.StrafeSwaySpeed * Time::PhysicsStepLength);

    const float phase = 2 * Math::Pi * headBobCycle;
    const float sway = std::cos(phase);
    // The squared sine peaks twice a cycle, at 0.25, which gives one rise for each half-cycle
    // step.
    const float bob = std::sin(phase) * std::sin(phase) / 4;
    const float height = bob * headBob.BobHeight * headBobFade * (1 + speed * headBob.heightSpeedMultiplier);
    const Vector3 offset{-headBob.BobSideMovement * sway, springPos * headBob.jumpLandMove + height, 0};
    const float roll = sway * headBob.BobSwayAngle * headBobFade + _currentTilt;
    GetObject().SetLocalPose(originalLocalPos + offset, Quaternion::Euler(-springPos * headBob.jumpLandTilt, 0, roll));
}

void HeadBobController::RaiseStepEvents() {
    const bool grounded = playerController->Grounded();
    if (grounded && headBobCycle > nextStepTime) {
        nextStepTime = headBobCycle + CyclesPerStep;
        // The cycle also runs in the air, so a step may be due on touchdown; that frame is left to
        // OnLand.
        if (_wasGrounded) OnFootStep.Raise(playerController->CurrentGroundedMaterial());
    }
    if (playerController->IsJumping() && !_wasJumping) OnJump.Raise();
    if (grounded && !_wasGrounded) OnLand.Raise();
    _wasJumping = playerController->IsJumping();
    _wasGrounded = grounded;
}
