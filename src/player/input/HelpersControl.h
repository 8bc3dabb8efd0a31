#pragma once
#include "engine/scene/Component.h"

namespace Engine {
class CapsuleCollider;
}
class PlayerController;

/// A player's volumes for aim assist and automatic fire. They are on only while it is a living enemy of the local one.
class HelpersControl final : public Engine::Component {
    ENGINE_COMPONENT(HelpersControl)

public:
    /// Its frame sizes the auto-shoot volume for the aim of the player at this machine, which a program that never
    /// draws lacks.
    static constexpr bool ForDrawing = true;
    void SetIsEnemy(bool isEnemy);
    void SetSnapRadius(float radius);
    void SetEnableTrigger(bool enable) { _snapTrigger->SetActive(enable); }
    Vector3 AimSnapPoint() const { return _snapTrigger->Position(); }

    void OnEnabled() override;
    void OnStarted() override;
    /// Widens the auto-shoot volume with the local weapon's spread at this distance; rests while the volume is off.
    void OnFrame() override;

private:
    void ShowTriggers(bool shown);

    Ref<Engine::SceneObject> _snapTrigger, _autoshootTriggerStatic;
    Ref<Engine::CapsuleCollider> _autoshootVolume;

    bool _isEnemy = false;
};
