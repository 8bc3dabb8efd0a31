/*
 * Turns the player's items, chests and menu visits into analytics events. Lists are packed into
 * single text values, with "_" inside an entry and "-" between entries, because one event carries
 * flat key and value pairs. Small templates do the packing and serve weapons, characters and
 * consumables alike. `PlayerInventory` gathers the whole profile into one event, while the other
 * functions report single actions. The menu counts live in the shared `State` until
 * `ResetMenuCounts` clears them.
 */
#include "services/analytics/InventoryEvents.h"

#include "app/App.h"
#include "core/GameSettings.h"
#include "data/items/CharacterData.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ChestData.h"
#include "data/items/ChestDataItem.h"
#include "data/items/ConsumableData.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponData.h"
#include "data/items/WeaponDataItem.h"
#include "data/rewards/Reward.h"
#include "data/user/PrivateProfile.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/AnalyticsState.h"

#include <fmt/core.h>

namespace Analytics {
namespace {

// Marks the event for the receiver; repeated calls still send.
constexpr bool OneTime = true;

// Needs an item whose data is present; there is no fallback here.
template <class Item> std::string NameOf(const Item& item) {
    return item.Data()->Info().name;
}

// An item "Rifle" at level 3 gives "Rifle_3".
template <class Item> std::string NameAndLevel(const std::shared_ptr<Item>& item) {
    return item ? fmt::format("{}_{}", NameOf(*item), item->GetCurrentLevel()) : "Nothing";
}

/// Joined by "-".
template <class Items, class Describe> std::string Joined(const Items& items, Describe describe) {
    std::string text;
    for (const auto& item : items) {
        // The test is on the text so far, not on the position, so an empty first description
        // leaves no leading "-".
        if (!text.empty()) text += "-";
        text += describe(item);
    }
    return text;
}

// Works on its own copy of the list, so the inventory keeps the items that are not owned.
template <class Item> std::vector<std::shared_ptr<Item>> Owned(std::vector<std::shared_ptr<Item>> items) {
    std::erase_if(items, [](const auto& item) { return !item->Owned(); });
    return items;
}

// A null asset on either side is sent as "none", so a first choice or a cleared slot still makes a
// full event.
void SendChange(const char* eventId, const Engine::DataAsset* from, const Engine::DataAsset* to) {
    SendEvent(eventId,
              {{"from", from ? from->Name() : std::string("none")}, {"to", to ? to->Name() : std::string("none")}});
}

// Shared by the three chest events, so that a chest can be followed by the same keys from receipt
// to opening.
Parameters ChestKeys(const ChestDataItem& chest) {
    return {{"ChestId", chest.GetUniqueId()},
            {"ChestName", chest.Data()->Name()},
            {"ChestType", EnumName(chest.Type())},
            {"ChestLeague", chest.league}};
}

/// Cards of one kind, "Name_quantity" joined by "-"; an unknown item leaves its place empty.
template <class Data, class Cards> std::string CardsText(const App::Table<Data>& all, const Cards& cards) {
    std::string text;
    for (size_t index = 0; index < cards.size(); ++index) {
        // Goes by position, unlike `Joined`. Five of "Rifle", an unknown item and two of "Pistol"
        // give "Rifle_5--Pistol_2", where the double "-" marks the gap.
        if (index > 0) text += "-";
        if (const Ref<Data> data = all.ValueOr(cards[index].itemId))
            text += fmt::format("{}_{}", data->Info().name, cards[index].quantity);
    }
    return text;
}

// Slot 0 empty and slot 1 holding "Wood" of league 2, unlocking with 90.7 seconds left, gives
// "1_Wood_2_unlocking_90".
std::string SlotsText(const User::ChestInventory& chests) {
    std::string text;
    for (int slot = 0; slot < User::ChestInventory::MaxChestSlots(); ++slot) {
        const auto chest = chests.GetChestFromSlot(slot);
        // Empty slots are skipped, which is why each entry starts with its slot number.
        if (!chest) continue;
        // `CanOpen` is asked first, so a chest that is ready reads "unlocked" whatever
        // `IsUnlocking` says.
        const char* state = chest->CanOpen() ? "unlocked" : chest->IsUnlocking() ? "unlocking" : "locked";
        if (!text.empty()) text += "-";
        // The cast cuts off the fraction of a second.
        text += fmt::format("{}_{}_{}_{}_{}", slot, NameOf(*chest), chest->league, state,
                            static_cast<int64_t>(chest->RemainingTimeToUnlock().TotalSeconds()));
    }
    return text.empty() ? "empty" : text;
}

/// The keys of one kind of item: its id, name, part, part id and part level.
struct UpgradeKeys {
    // Filled by position in the calls below, so a changed order here would silently swap keys in
    // the events.
    const char *id, *name, *part, *partId, *partLevel;
};

// `Step` has to be named by the caller, as it cannot be deduced from the base reference; `Item`
// follows from the pointer.
template <class Step, class Item>
void SendUpgrade(const char* eventId, const UpgradeKeys& keys, const UpgradeStep& step, const Item* item) {
    // Nothing for a step of another kind of item.
    const auto* upgrade = dynamic_cast<const Step*>(&step);
    // The cast gives null for another kind of step, and the event is then dropped without a log
    // line.
    if (!upgrade || !item) return;
    // The level is the item's level for that part when this runs, so calling before or after the
    // upgrade is applied changes the value sent.
    SendEvent(eventId, {{keys.id, item->GetUniqueId()},
                        {keys.name, NameOf(*item)},
                        {keys.part, EnumName(upgrade->part)},
                        {keys.partId, upgrade->GetUniqueId()},
                        {keys.partLevel, item->GetCurrentLevel(upgrade->part)}});
}

} // namespace

void PlayerInventory() {
    // Sent ahead of the profile test, so it goes out even when no inventory event can follow.
    SendEvent("BeforePlayerInventory");
    const auto profile = App::IsValid() ? App::PrivateUser() : nullptr;
    if (!profile) return;
    const User::PlayerInventory& inventory = profile->Inventory();
    Parameters parameters{{"PublicId", profile->PublicId()},         {"HardCurrency", profile->HardCurrency()},
                          {"SoftCurrency", profile->SoftCurrency()}, {"UserTrophies", profile->Trophies()},
                          {"UserLevel", profile->Level()},           {"UserLevelXp", profile->Xp()},
                          {"UserRankScore", profile->Score()},       {"UserRank", profile->Rank()},
                          {"UserLeague", profile->League()}};
    if (const auto settings = GameSettings::Data()) {
        // -1 stands for a setting that has no value, which keeps it apart from a real 0.
        parameters.Set("Quality", settings->Quality().value_or(-1));
        parameters.Set("Fps", settings->FrameRate().value_or(-1));
    }
    const User::ChestInventory& chests = profile->GetChestInventory();
    parameters.Set("ChestSlots", SlotsText(chests));
    const auto& daily = chests.GetDailyChest();
    // Two accumulated, 5 unlock points and 60.9 seconds left give "2_5_60". Without a daily chest
    // the key is still sent, with an empty text.
    parameters.Set("DailyChest", daily
                                     ? fmt::format("{}_{}_{}", daily->CurrentAccumulated(), daily->currentUnlockPoints,
                                                   static_cast<int64_t>(daily->RemainingTimeToUnlock().TotalSeconds()))
                                     : std::string{});
    const auto& free = chests.GetFreeChest();
    // Has two parts and not three: the accumulated count and the whole seconds left.
    parameters.Set("FreeChest", free ? fmt::format("{}_{}", free->CurrentAccumulated(),
                                                   static_cast<int64_t>(free->RemainingTimeToUnlock().TotalSeconds()))
                                     : std::string{});
    // Pairs the name with the amount of cards, where `level` below pairs it with the item's level.
    const auto cards = [](const auto& item) { return fmt::format("{}_{}", NameOf(*item), item->Amount()); };
    const auto level = [](const auto& item) { return NameAndLevel(item); };
    // Filtered once and used for both the cards and the levels, so the two texts list the same
    // items in the same order.
    const auto weapons = Owned(inventory.GetAllWeapons());
    const auto characters = Owned(inventory.GetAllCharacters());
    const auto consumables = Owned(inventory.GetAllConsumables());
    parameters.Set("WeaponCards", Joined(weapons, cards));
    parameters.Set("CharacterCards", Joined(characters, cards));
    parameters.Set("Consumables", Joined(consumables, cards));
    parameters.Set("AllCharactersLevel", Joined(characters, level));
    parameters.Set("AllWeaponsLevel", Joined(weapons, level));
    parameters.Set("AllConsumablesLevel", Joined(consumables, level));
    // The empty second argument puts nothing before the character's pair.
    parameters.Set("Loadouts", LoadoutsText(profile->GetLoadouts(), ""));
    SendEvent("PlayerInventory", parameters);
}

void CharacterChanged(const Engine::DataAsset* from, const Engine::DataAsset* to) {
    // The event is named "Selected", not "Changed" as the function is; the weapon event below does
    // the same, the consumable ones do not.
    SendChange("CharacterSelected", from, to);
}

void WeaponChanged(const Engine::DataAsset* from, const Engine::DataAsset* to) {
    SendChange("WeaponSelected", from, to);
}

void OffensiveConsumableChanged(const Engine::DataAsset* from, const Engine::DataAsset* to) {
    SendChange("OffensiveConsumableChanged", from, to);
}

void DefensiveConsumableChanged(const Engine::DataAsset* from, const Engine::DataAsset* to) {
    SendChange("DefensiveConsumableChanged", from, to);
}

void EquipWeapon(const WeaponDataItem* weapon) {
    // Unequipping, seen here as a null weapon, sends nothing.
    if (weapon) SendEvent("EquipWeapon", {{"WeaponId", weapon->GetUniqueId()}, {"WeaponName", NameOf(*weapon)}});
}

void EquipItemInLoadout(UniqueId itemId, const std::string& name, int loadout, const std::string& slot) {
    // An empty name becomes "Nothing", while the id is sent as given.
    SendEvent("EquipItemInLoadout", {{"ItemId", itemId},
                                     {"ItemName", name.empty() ? std::string("Nothing") : name},
                                     {"Loadout", loadout},
                                     {"Slot", slot}});
}

void UpgradeWeapon(const UpgradeStep& upgrade, const WeaponDataItem& weapon) {
    // The key names must stand in the order of `UpgradeKeys`: id, name, part, part id, part level.
    SendUpgrade<WeaponUpgradeLevel>(
        "UpgradeWeapon", {"WeaponId", "WeaponName", "WeaponPart", "WeaponPartId", "WeaponPartLevel"}, upgrade, &weapon);
}

void UpgradeConsumable(const UpgradeStep& upgrade, const ConsumableDataItem& consumable) {
    SendUpgrade<ConsumableUpgradeLevel>(
        "UpgradeConsumable",
        {"ConsumableId", "ConsumableName", "ConsumablePart", "ConsumablePartId", "ConsumablePartLevel"}, upgrade,
        &consumable);
}

void UpgradeCharacter(const UpgradeStep& upgrade, const CharacterDataItem& character) {
    SendUpgrade<CharacterUpgradeLevel>(
        "UpgradeCharacter", {"CharacterId", "CharacterName", "CharacterPart", "CharacterPartId", "CharacterPartLevel"},
        upgrade, &character);
}

void OpenRanking() {
    // The prefix is part of the event's name, unlike other one-time events, which carry only the
    // flag.
    SendEvent("OneTime_OpenRanking", {}, OneTime);
}

void OpenWeaponTab() {
    SendEvent("OneTime_OpenWeaponTab", {}, OneTime);
}

void OpenSkillTab() {
    SendEvent("OneTime_OpenSkillTab", {}, OneTime);
}

void OpenSkinTab() {
    SendEvent("OneTime_OpenSkinTab", {}, OneTime);
}

void OpenConsumableTab() {
    SendEvent("OneTime_OpenConsumableTab", {}, OneTime);
}

void EnterHomeScreen() {
    // The count is raised after it is read, so the first visit sends 0 and the second 1.
    SendEvent("EnterHomeScreen", {{"Count", GetState().homeCount++}});
}

void EnterLoadout() {
    SendEvent("EnterLoadout", {{"Count", GetState().loadoutCount++}});
}

void EnterUpgrades(const std::string& kind) {
    // One counter serves all kinds: a visit for one kind and then one for another send 0 and 1,
    // not 0 twice.
    SendEvent("EnterUpgrades", {{"Count", GetState().upgradeCount++}, {"Type", kind}});
}

void ResetMenuCounts() {
    State& state = GetState();
    // The next visit to any of the three screens sends 0 again.
    state.homeCount = state.loadoutCount = state.upgradeCount = 0;
}

void ChestReceived(const ChestDataItem& chest) {
    SendEvent("ChestReceived", ChestKeys(chest));
}

void StartUnlockingChest(const ChestDataItem& chest) {
    SendEvent("StartUnlockingChest", ChestKeys(chest));
}

// A null reward still sends the event, with the chest's keys alone.
void OpenChest(const ChestDataItem& chest, const Reward* reward) {
    Parameters parameters = ChestKeys(chest);
    if (reward) {
        // Currencies are sent even at zero, while an empty card list below leaves its key out.
        parameters.Set("HardCurrency", reward->Hard());
        parameters.Set("SoftCurrency", reward->Soft());
        // The names come from the tables of `App`; without it the card keys are missing but the
        // currencies stay.
        if (App::IsValid()) {
            if (!reward->weapons.empty())
                parameters.Set("WeaponCards", CardsText(App::GetAllWeaponsData(), reward->weapons));
            if (!reward->characters.empty())
                parameters.Set("CharacterCards", CardsText(App::GetAllCharactersData(), reward->characters));
            if (!reward->consumables.empty())
                parameters.Set("Consumables", CardsText(App::GetAllConsumablesData(), reward->consumables));
        }
    }
    SendEvent("OpenChest", parameters);
}

} // namespace Analytics
