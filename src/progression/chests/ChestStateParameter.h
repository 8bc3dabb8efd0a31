#pragma once
#include "core/StateParameter.h"

#include <memory>

class ChestDataItem;
struct Reward;

/// What the chest-opening screen shows: a chest to open, the rewards of one already opened, or rewards alone.
class ChestStateParameter final : public Framework::IStateParameter {
public:
    ChestStateParameter(std::shared_ptr<Reward> reward, std::shared_ptr<ChestDataItem> chestItem)
        : reward(std::move(reward)), chestItem(std::move(chestItem)) {}

    std::shared_ptr<Reward> reward;
    std::shared_ptr<ChestDataItem> chestItem;
};
