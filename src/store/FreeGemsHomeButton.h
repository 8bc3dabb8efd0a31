#pragma once
#include "engine/scene/Component.h"

class GameRewardData;
namespace Vexlo::Modules {
class LocalizationKey;
}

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
    /// Said when no video is ready yet, and with the gems that a video gave ({0}).
    Ref<Vexlo::Modules::LocalizationKey> _noVideoKey, _rewardedKey;
};
