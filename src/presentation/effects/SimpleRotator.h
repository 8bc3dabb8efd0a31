#pragma once
#include "engine/scene/Component.h"

/// Turns its object steadily about one of the object's own axes, from its first frame on.
class SimpleRotator final : public Engine::Component {
    ENGINE_COMPONENT(SimpleRotator)

public:
    /// In degrees a second.
    void SetRotationSpeed(float speed) { _rotationSpeed = speed; }
    void Start();
    /// Also undoes the turning.
    void Stop();

    void OnStarted() override { Start(); }
    void OnFrame() override;

private:
    Vector3 _axis = Vector3::Up;
    float _rotationSpeed = 0;

    bool _running = false;
    Quaternion _orignalRotation;
};
