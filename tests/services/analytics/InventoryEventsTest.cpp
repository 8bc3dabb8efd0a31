#include "services/analytics/InventoryEvents.h"

#include "data/items/WeaponDataItem.h"
#include "data/user/PrivateProfile.h"
#include "platform/PluginCalls.h"
#include "platform/plugins/AnalyticsStandIns.h"
#include "support/OfflineMenu.h"

#include <gmock/gmock.h>

namespace {

/// The parameters of the last event of that name.
Json LastEvent(std::string_view name) {
    Json found;
    for (const std::string& call : CallsTo<Platform::AnalyticsStandIn>("LogEvent")) {
        const Json event = Json::Parse(call);
        if (event.At(0).AsText() == name) found = event.At(1);
    }
    return found;
}

using InventoryEvents = OfflineMenu;

TEST_F(InventoryEvents, TheSnapshotListsWhatThePlayerOwns) {
    User::PrivateProfile& profile = *App::PrivateUser();
    for (int slot = 0; slot < User::ChestInventory::MaxChestSlots(); ++slot)
        profile.GetChestInventory().RemoveChestFromSlot(slot);
    Analytics::PlayerInventory();

    const Json snapshot = LastEvent("PlayerInventory");
    EXPECT_EQ(snapshot["ChestSlots"], "empty");
    EXPECT_EQ(snapshot["PublicId"], profile.PublicId().ToString());
    const auto owned = std::ranges::count_if(profile.Inventory().GetAllWeapons(), &BaseItem::Owned);
    ASSERT_GT(owned, 0);
    EXPECT_EQ(std::ranges::count(snapshot["AllWeaponsLevel"].AsText(), '-'), owned - 1);
    EXPECT_THAT(snapshot["Loadouts"].AsText(), testing::StartsWith("-Loadout0-"));
}

} // namespace
