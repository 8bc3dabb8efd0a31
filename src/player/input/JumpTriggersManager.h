#pragma once
#include "engine/scene/Component.h"

class PlayerController;
class SendTriggerEnter;

/// Carries trigger volumes ahead of the moving player at the controls, which tell whether there is something to jump
/// onto.
class JumpTriggersManager final : public Engine::Component {
    ENGINE_COMPONENT(JumpTriggersManager)

public:
    void SetPlayer(Ref<Engine::SceneObject> player);
    bool CanJump() const;

    void OnFrame() override;

private:
    void Resume();
    void SetVolumesActive(bool active);

    /// Below this speed the volumes are off.
    float minVelocityEffect = 0.1f;
    std::vector<Ref<SendTriggerEnter>> _jumpTriggers;
    Ref<SendTriggerEnter> _cannotJumpTrigger;

    Ref<PlayerController> _playerController;
    /// Whether this frame's sensing may have left them on.
    bool _volumesOn = false;
};
