#pragma once
#include "engine/scene/Component.h"

class PlayerController;

/// Shows a dead local player the match over the killer's shoulder. It sits beside the match manager.
class SpectatorController final : public Engine::Component {
    ENGINE_COMPONENT(SpectatorController)

public:
    /// Its frame finds a player for the camera to follow.
    static constexpr bool ForDrawing = true;
    void PlayerKilled(Ref<PlayerController> killer);
    void FollowPlayer(Ref<PlayerController> died, Ref<PlayerController> killer);
    void StopSpectating();
    void Reset();
    Ref<PlayerController> SpectatingPlayer() const { return _spectatingPlayer; }

    void OnStarted() override;
    void OnFrame() override;

private:
    Routine FollowAfterDelay(Ref<PlayerController> died, Ref<PlayerController> killer);
    void Watch(Ref<PlayerController> player);
    void SpectatingPlayerKilled(Ref<PlayerController> player);
    static void SetPlayerCameraState(Ref<PlayerController> player, bool active);

    float _deathSpectateTime = 2;
    Vector3 _cameraOffset{0, 0.3f, -0.5f};

    Ref<PlayerController> _spectatingPlayer;
    bool _isSpectating = false;
};
