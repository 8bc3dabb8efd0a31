#include "player/input/JumpTriggersManager.h"

#include "base/Fields.h"
#include "engine/render/RenderDevice.h"
#include "match/markers/TriggerRelays.h"
#include "player/controller/PlayerController.h"

DESCRIBE(JumpTriggersManager, FIELDS(minVelocityEffect, _jumpTriggers, _cannotJumpTrigger), PROPERTIES(CanJump),
         METHODS(SetPlayer))

void JumpTriggersManager::SetPlayer(Ref<Engine::SceneObject> player) {
    // The sensing serves the person at the controls, and a program that never draws has none: nothing it decides or
    // sends reads the volumes, whose layer meets only the level's.
    if (Engine::RenderDevice::NeverDraws()) return SetEnabled(false);
    if (_playerController) _playerController->TakenOver.Remove(this, &JumpTriggersManager::Resume);
    _playerController = player ? player->GetComponent<PlayerController>() : nullptr;
    if (_playerController) _playerController->TakenOver.Add(this, &JumpTriggersManager::Resume);
    Resume();
}

void JumpTriggersManager::Resume() {
    WakeHooks(HasFrame);
}

bool JumpTriggersManager::CanJump() const {
    return !_cannotJumpTrigger->IsTriggered() &&
           std::ranges::any_of(_jumpTriggers, [](Ref<SendTriggerEnter> trigger) { return trigger->IsTriggered(); });
}

void JumpTriggersManager::OnFrame() {
    if (!_playerController) return;
    // As on a server, feeling ahead serves only the hero at the controls: any other's volumes stay off, and neither
    // move nor touch the level.
    // It rests until the player is taken over.
    if (!_playerController->IsLocalHuman()) {
        if (std::exchange(_volumesOn, false)) SetVolumesActive(false);
        return IdleHooks(HasFrame);
    }
    GetObject().SetPosition(_playerController->GetObject().Position());
    const Vector3 heading = _playerController->Velocity().WithY(0);
    const bool moving = heading.Length() > minVelocityEffect;
    if (moving) GetObject().SetForward(heading);
    _volumesOn = moving;
    SetVolumesActive(moving);
}

void JumpTriggersManager::SetVolumesActive(bool active) {
    for (const Ref<SendTriggerEnter> trigger : _jumpTriggers) trigger->GetObject().SetActive(active);
    _cannotJumpTrigger->GetObject().SetActive(active);
}
