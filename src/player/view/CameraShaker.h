#pragma once
#include "engine/scene/Component.h"

/// Kicks its object's rotation, and eases it back.
class CameraShaker final : public Engine::Component {
    ENGINE_COMPONENT(CameraShaker)

public:
    /// Each axis turns by 1 - force / 4 degrees, the roll by a third of that. It is over before the next of `rate`
    /// shots a second.
    void ShakeCamera(float rate, Vector3 force);

    void OnCreated() override { originalCamRot = GetObject().LocalRotation(); }
    void OnLateFrame() override;

private:
    Quaternion originalCamRot;
    /// Seconds left, and in all.
    float _duration = 0, _totalDuration = 0;
    /// How far the return has come, from 0 at the kick.
    float _time = 0;
    bool _isShaking = false;
    float _crosshairScale = 1;
};
