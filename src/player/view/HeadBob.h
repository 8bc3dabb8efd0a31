#pragma once
#include "base/Described.h"
#include "base/Ref.h"

namespace Engine {
class Camera;
}

/// How the first-person view moves with the body. Each weapon and ultimate brings its own values, and no cameras.
struct HeadBob {
    DESCRIBED(HeadBob)

    Ref<Engine::Camera> MainCamera, WeaponCamera;
    /// A higher one makes longer strides.
    float BobFrequency = 1.19f;
    float BobHeight = 0.065f;
    float BobSwayAngle = 0.115f;
    float BobSideMovement = 0.0135f;
    /// How the bob's height and the stride grow with speed.
    float heightSpeedMultiplier = 0.141f, strideSpeedLengthen = 0.35f;
    /// The roll for each metre a second sideways, and how fast it is reached.
    float StrafeSwayAngle = -0.1f, StrafeSwaySpeed = 10;
    /// The dip and the tilt of a landing.
    float jumpLandMove = 0.12f, jumpLandTilt = 2;

    /// All but the cameras.
    void CopyHeadBobValues(const HeadBob& other);
};
