/*
 * Checks the inventory, loadout and currency events against the profile of an offline menu. The
 * fixture supplies a signed-in profile with items; the tests call the analytics functions on it
 * and read the resulting parameters back from the recorded plug-in calls. Expected values are
 * worked out from the profile instead of being fixed, so the packaged items may change.
 */
#include "services/analytics/InventoryEvents.h"

#include "data/items/UpgradeStep.h"
#include "data/items/WeaponDataItem.h"
#include "data/store/Purchasing.h"
#include "data/user/PrivateProfile.h"
#include "platform/PluginCalls.h"
#include "platform/plugins/AnalyticsStandIns.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/AnalyticsState.h"
#include "services/analytics/StoreEvents.h"
#include "support/OfflineMenu.h"

#include <gmock/gmock.h>

namespace {

/// The parameters of the last event of that name.
Json LastEvent(std::string_view name) {
    // Later matches overwrite earlier ones, so the whole list is read; without a match the result
    // is a default Json.
    Json found;
    for (const std::string& call : CallsTo<Platform::AnalyticsStandIn>("LogEvent")) {
        const Json event = Json::Parse(call);
        if (event.At(0).AsText() == name) found = event.At(1);
    }
    return found;
}

// Keeps the order in which the parameters were sent, which the last test compares.
std::vector<std::string> KeysOf(const Json& parameters) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : parameters.Members()) keys.push_back(key);
    return keys;
}

using InventoryEvents = OfflineMenu;

TEST_F(InventoryEvents, TheSnapshotListsWhatThePlayerOwns) {
    User::PrivateProfile& profile = *App::PrivateUser();
    // Clears the chests first, so that the snapshot's text for them is known.
    for (int slot = 0; slot < User::ChestInventory::MaxChestSlots(); ++slot)
        profile.GetChestInventory().RemoveChestFromSlot(slot);
    Analytics::PlayerInventory();

    const Json snapshot = LastEvent("PlayerInventory");
    EXPECT_EQ(snapshot["ChestSlots"], "empty");
    EXPECT_EQ(snapshot["PublicId"], profile.PublicId().ToString());
    const auto owned = std::ranges::count_if(profile.Inventory().GetAllWeapons(), &BaseItem::Owned);
    // Guards the count below: the levels are joined by dashes, so three weapons give two dashes,
    // and no weapons would give minus one.
    ASSERT_GT(owned, 0);
    EXPECT_EQ(std::ranges::count(snapshot["AllWeaponsLevel"].AsText(), '-'), owned - 1);
    EXPECT_THAT(snapshot["Loadouts"].AsText(), testing::StartsWith("-Loadout0-"));
}

TEST_F(InventoryEvents, TheMatchStartPutsOneDashMoreBeforeEachCharacter) {
    const User::Loadouts& loadouts = App::PrivateUser()->GetLoadouts();
    ASSERT_FALSE(loadouts.empty());
    const std::string snapshot = Analytics::LoadoutsText(loadouts, ""), start = Analytics::LoadoutsText(loadouts, "-");
    // Each loadout is its number, a character with a level, then exactly four parts whose level
    // may be missing.
    EXPECT_THAT(snapshot, testing::MatchesRegex("(-Loadout[0-9]+-[A-Za-z]+_[0-9]+(-[A-Za-z]+(_[0-9]+)?){4})+"));
    std::string widened = snapshot;
    // Builds the expected text from the snapshot by doubling the dash after the loadout number:
    // "-Loadout0-Ana_3" becomes "-Loadout0--Ana_3". Searching on from at + 1 keeps the loop from
    // finding the same loadout again.
    for (size_t at = widened.find("-Loadout"); at != std::string::npos; at = widened.find("-Loadout", at + 1))
        widened.insert(widened.find('-', at + 1), "-");
    EXPECT_EQ(start, widened);
}

} // namespace

namespace {

TEST_F(InventoryEvents, CurrencyEventsNameTheirKeysInTheirOrder) {
    const auto weapons = App::PrivateUser()->Inventory().GetAllWeapons();
    const auto upgradable =
        std::ranges::find_if(weapons, [](const auto& weapon) { return weapon->GetNextUpgrade() != nullptr; });
    // An item with a next upgrade is required because that upgrade is dereferenced for the
    // purchase below.
    ASSERT_NE(upgradable, weapons.end());
    const auto& weapon = *upgradable;
    // Sets the context for the currency event that follows, so it must come before it and be
    // cleared after it.
    Analytics::SetupCurrencyItemVar("WeaponUpgrade", "Rifle|scope|2");
    Analytics::CardsCurrencyVar(weapon->GetUniqueId(), -2);
    Analytics::ClearCurrencyItemVar();
    Analytics::LogItemPurchased(*weapon->GetNextUpgrade(), Purchasing::Currency::Soft);

    using testing::ElementsAre;
    EXPECT_THAT(KeysOf(LastEvent("CardsCurrencyVar")),
                ElementsAre("ItemName", "BalanceAfter", "Delta", "Source", "Kind", "ItemBought"));
    // The balance is the amount the profile holds now; the delta of -2 is not subtracted from it.
    EXPECT_EQ(LastEvent("CardsCurrencyVar")["BalanceAfter"], ToText(weapon->Amount()));
    EXPECT_THAT(KeysOf(LastEvent("BuyItem")), ElementsAre("Currency", "Kind", "Price", "ItemId"));
}

} // namespace
