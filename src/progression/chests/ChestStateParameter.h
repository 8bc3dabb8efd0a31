#pragma once
#include "core/StateParameter.h"

#include <memory>

class ChestDataItem;
struct Reward;

/// What the chest-opening window reveals: a reward, a chest, or both. A chest without a reward carries the routine
/// that asks for it.
class ChestStateParameter final : public Framework::IStateParameter {
public:
    ChestStateParameter(std::shared_ptr<Reward> reward, std::shared_ptr<ChestDataItem> chestItem)
        : _reward(std::move(reward)), _chestItem(std::move(chestItem)) {}

    const std::shared_ptr<Reward>& GetReward() const { return _reward; }
    const std::shared_ptr<ChestDataItem>& ChestItem() const { return _chestItem; }

private:
    std::shared_ptr<Reward> _reward;
    std::shared_ptr<ChestDataItem> _chestItem;
};
