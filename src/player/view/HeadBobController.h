#pragma once
#include "engine/scene/Component.h"
#include "player/view/HeadBob.h"

class CameraShaker;
class PlayerController;

/// The first-person camera rig: it bobs, sways, leans and dips with the player's motion, and tells of the steps.
class HeadBobController final : public Engine::Component {
    ENGINE_COMPONENT(HeadBobController)

public:
    Event<> OnJump, OnLand;
    /// With the ground's tag.
    Event<const std::string&> OnFootStep;

    /// Its cameras are the player's own.
    const HeadBob& GetHeadBob() const { return headBob; }
    /// Takes over the values, and gives the weapon camera the lens of `camera` if there is one.
    void ResetHeadBob(const HeadBob& newHeadBob, Ref<Engine::Camera> camera);
    /// A recoil kick that is over before the next of `rate` shots a second.
    void ShakeCamera(float rate, Vector3 force);

    void OnCreated() override;
    void OnStarted() override { originalLocalPos = GetObject().LocalPosition(); }
    void OnLateFrame() override;

private:
    void UpdateSpring(float verticalSpeedChange);
    void Bob(Vector3 velocity);
    void RaiseStepEvents();

    Ref<CameraShaker> _cameraShaker;
    Ref<PlayerController> playerController;
    HeadBob headBob;

    Vector3 originalLocalPos;
    Vector3 prevVelocity;
    float springPos = 0, springVelocity = 0;
    /// In strides of two steps.
    float headBobCycle = 0, nextStepTime = 0.5f;
    float headBobFade = 0;
    float _currentTilt = 0;
    bool _wasJumping = false, _wasGrounded = false;
};
