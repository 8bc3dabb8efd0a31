#pragma once
#include "engine/scene/Component.h"

class PlayerController;
class SendTriggerEnter;

/// Carries trigger volumes ahead of a moving player, which tell whether there is something to jump onto.
class JumpTriggersManager final : public Engine::Component {
    ENGINE_COMPONENT(JumpTriggersManager)

public:
    void SetPlayer(Ref<Engine::SceneObject> player);
    bool CanJump() const;

    void OnFrame() override;

private:
    /// Below this speed the volumes are off.
    float minVelocityEffect = 0.1f;
    std::vector<Ref<SendTriggerEnter>> _jumpTriggers;
    Ref<SendTriggerEnter> _cannotJumpTrigger;

    Ref<PlayerController> _playerController;
};
