/*
 * Describes the reward records by field name and turns a Reward bundle into the flat list of
 * changes that a ChangeApplyer works through. Rewards passes each part to the Append overload that
 * fits it, optional or list.
 */
#include "data/rewards/Reward.h"

#include "base/Fields.h"

DESCRIBE(CurrencyReward, FIELDS(soft, hard))
DESCRIBE(QuestPointsReward, FIELDS(amount))
DESCRIBE(NameChangeReward, FIELDS(amount))
DESCRIBE(XpReward, FIELDS(amount))
DESCRIBE(InventoryReward, FIELDS(quantity, itemId), MARKED("Viewer:UniqueIdViewer", itemId))
DESCRIBE(WeaponReward)
DESCRIBE(CharacterReward)
DESCRIBE(ConsumableReward)
DESCRIBE(ChestReward, FIELD_AS(itemId, "id"), MARKED("Viewer:UniqueIdViewer", itemId))
DESCRIBE(LoadoutReward, FIELDS(slot))
DESCRIBE(SkinReward, FIELDS(skinId))
DESCRIBE(Reward,
         FIELDS(currency, questChestPoints, nameChange, xp, weapons, characters, consumables, chests, loadout, skins))

namespace {

// An absent part adds nothing. The record is copied, so the list stays valid after the Reward is
// gone.
template <class Change> void Append(ProfileChanges& changes, const std::optional<Change>& part) {
    if (part) changes.push_back(std::make_shared<Change>(*part));
}

template <class Change> void Append(ProfileChanges& changes, const std::vector<Change>& parts) {
    for (const Change& part : parts) changes.push_back(std::make_shared<Change>(part));
}

} // namespace

// Overwrites rather than appends: an empty list in `reward` clears the one here. Currency, points,
// chests and the loadout stay as they are.
void Reward::AddCardReward(const Reward& reward) {
    weapons = reward.weapons;
    characters = reward.characters;
    consumables = reward.consumables;
    skins = reward.skins;
}

ProfileChanges Reward::Rewards() const {
    ProfileChanges changes;
    // The comma fold runs from left to right, so the argument order below is the order of the
    // changes. A currency part and two weapons give three records, the currency first.
    const auto appendAll = [&](const auto&... parts) { (Append(changes, parts), ...); };
    appendAll(currency, questChestPoints, nameChange, xp, weapons, characters, consumables, chests, loadout, skins);
    return changes;
}
