#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/SceneEvent.h"
#include "presentation/effects/FXHitMaterial.h"

class FXManager;
class PlayerController;

/// An ultimate as others see it: a prop in the hero's hand, active while the ultimate is in use.
class RemoteUltimate final : public Engine::Component {
    ENGINE_COMPONENT(RemoteUltimate)

public:
    void SetUp(PlayerController& player);

    void ShootFeedback();
    void HitEffect(Vector3 position, Vector3 hitNormal, FXHitMaterial material);

    /// The prop; may be empty.
    Ref<Engine::SceneObject> UltObject() const { return _ultObject; }
    Ref<Engine::SceneObject> Hand() const;
    Ref<Engine::SceneObject> MuzzlePoint() const { return Hand(); }

private:
    Ref<FXManager> _hitFeedback;
    Ref<Engine::SceneObject> _ultObject;
    /// The sound and the look of the shot.
    SceneEvent<> _onShoot;

    Ref<PlayerController> _player;
    /// Empty on the server.
    Ref<FXManager> _hitFeedbackManager;
};
