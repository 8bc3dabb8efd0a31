#pragma once
#include "data/rewards/Reward.h"

class ChestDataItem;
struct ServerRules;
struct QuestDynamicReward;
namespace User {
class PrivateProfile;
}

namespace Backend {

/// What a chest holds when it is opened: coins and gems within the row's range, and its expected number of cards of
/// each rarity, spread over items that the player's league has unlocked. A fixed chest always holds the same.
Reward RollChest(const ChestDataItem& chest, const User::PrivateProfile& profile, const ServerRules& rules);

/// The cards that a quest names only by number, each kind on one item that the player may hold.
Reward RollCards(const QuestDynamicReward& cards, const User::PrivateProfile& profile);

} // namespace Backend
