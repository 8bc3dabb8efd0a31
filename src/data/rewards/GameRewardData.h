#pragma once
#include "data/Definition.h"
#include "data/InjectReceiver.h"
#include "data/rewards/Reward.h"

struct GameRewardInfo {
    DESCRIBED(GameRewardInfo)
    Reward reward;
};

/// A prize that a level, a rank or a watched video refers to.
class GameRewardData final : public Definition, public InjectReceiver<GameRewardInfo> {
    DESCRIBED(GameRewardData)

public:
    using RewardInfo = GameRewardInfo;
};
