#pragma once
#include "presentation/shell/UiTypes.h"

class PlayerController;

/// A card of the match log for a player's ultimate: the hero, the side's colours and the seconds to go.
class LogUltimate final : public Engine::Component {
    ENGINE_COMPONENT(LogUltimate)

public:
    void Init(float time, uint32_t ownerId);
    void StartUltimate();
    void UltimateEnded();
    uint32_t OwnerId() const { return _ownerId; }

    void OnFrame() override;

private:
    void Remove();

    Ref<Engine::Image> _icon, _overlay, _background;
    /// Overlays, one for each kind of player.
    Ref<Engine::Sprite> _teammateColor, _enemyColor, _localColor;
    Ref<Engine::Label> _delayTime;
    Ref<Engine::Tweener> _tweenAlpha;

    uint32_t _ownerId = 0;
    Ref<PlayerController> _player;
    float _timer = 0;
};
