#pragma once
#include "engine/scene/Component.h"

class GameRewardData;

/// The home screen's button that gives gems for a rewarded video, a few times a day with a wait between two.
class FreeGemsHomeButton final : public Engine::Component {
    ENGINE_COMPONENT(FreeGemsHomeButton)

public:
    void ShowRewardedAd();
    /// After a video that was watched to the end.
    void ApplyReward();

private:
    Ref<Engine::SceneObject> _button;
    Ref<GameRewardData> _reward;
};
