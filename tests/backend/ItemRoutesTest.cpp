/*
 * Drives the back end's item, upgrade, loadout, chest and query routes as logged-in players and
 * checks both the answers and the profile that is stored afterwards. Each test starts its own
 * TestBackend, prepares the player through admin commands where it needs to, and then sends JSON
 * bodies built by the small helpers. Results are read back by reloading the profile, in places
 * through the inventory model built from it, so a change has to reach the back end to be seen.
 */
#include "base/JsonMapping.h"
#include "data/Calibration.h"
#include "data/ContentKey.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PrivateProfile.h"
#include "server/api/Routes.h"
#include "server/api/UserProfileResponse.h"
#include "support/TestBackend.h"

#include <gmock/gmock.h>

using Routes = MetagameRoutes;

namespace {

Json IdOf(const char* key) {
    return ToJson(ContentKey::IdOf(key));
}

Json Item(const char* key) {
    return Json::Object({{"itemId", IdOf(key)}});
}

// A well-formed order whose upgradeId is freshly generated, so it matches no upgrade the item
// really offers. UpgradeTwice sends a real step's id instead.
Json Upgrade(const char* key) {
    return Json::Object({{"upgradeId", ToJson(UniqueId::Generate())}, {"itemId", IdOf(key)}, {"partName", "master"}});
}

// Each call reloads the profile and builds a new model, so a model obtained earlier does not show
// what later calls changed.
std::shared_ptr<User::PrivateProfile> ModelOf(TestPlayer& player) {
    Calibration::InjectPackaged();
    return FromJson<HandlerResponses::UserProfileResponse>(player.Reload()).CreatePrivateProfile();
}

// The key must name an item in the player's inventory, because the lookup's result is used
// directly.
template <class Item> int LevelOf(TestPlayer& player, const char* key) {
    return ModelOf(player)->Inventory().GetItem<Item>(ContentKey::IdOf(key))->GetCurrentLevel();
}

/// Buys the item's next level, then the same level again.
template <class Item> void UpgradeTwice(TestPlayer& player, const char* route, const char* key) {
    // Read once, before either purchase, so that both calls carry the same upgrade id. After the
    // first succeeds, that id no longer names the next step.
    const auto step = ModelOf(player)->Inventory().GetItem<Item>(ContentKey::IdOf(key))->GetNextPartUpgrade();
    // A failure here leaves only this helper; the calling test goes on to its next item.
    ASSERT_TRUE(step) << key;
    const Json order = Json::Object({{"upgradeId", ToJson(step->id)}, {"itemId", IdOf(key)}, {"partName", "master"}});
    EXPECT_EQ(player.ErrorOf(route, order), "") << key;
    EXPECT_EQ(player.ErrorOf(route, order), "ZRV-400") << key;
    // If the step leads to level 2, the item must now be at 2; a repeat that was refused but still
    // applied would show 3.
    EXPECT_EQ(LevelOf<Item>(player, key), step->level) << key;
}

} // namespace

TEST(Backend, SellsHeroAndPowerUpLevelsOnce) {
    TestBackend backend;
    // Only the token is kept, and logging in with it after the grants returns to the same player.
    const UniqueId token = backend.LogIn()->token;
    for (const char* gift : {"hero/earthquake 50", "consumable/grenade 50", "soft 50000"})
        backend.Admin(std::string("grant all ") + gift);
    const auto player = backend.LogIn(token);
    UpgradeTwice<CharacterDataItem>(*player, Routes::BuyCharacterUpgradeRoute, "hero/earthquake");
    UpgradeTwice<ConsumableDataItem>(*player, Routes::BuyConsumableUpgradeRoute, "consumable/grenade");
}

TEST(Backend, KeepsAWeaponSeenAndEquipped) {
    TestBackend backend;
    const UniqueId token = backend.LogIn()->token;
    backend.Admin("grant all weapon/railgun 1");
    const auto player = backend.LogIn(token);
    const auto railgun = [&] {
        return ModelOf(*player)->Inventory().GetItem<WeaponDataItem>(ContentKey::IdOf("weapon/railgun"));
    };
    // Without this starting state, the expectations after the two calls could hold even if the
    // routes did nothing.
    ASSERT_TRUE(railgun()->IsNew() && !railgun()->Equipped());

    player->Call(Routes::VisualizeItemRoute, Item("weapon/railgun"));
    player->Call(Routes::EquipWeaponRoute, Item("weapon/railgun"));
    EXPECT_FALSE(railgun()->IsNew());
    EXPECT_TRUE(railgun()->Equipped());
    const Json loadout = player->Call(Routes::OptimizeLoadoutRoute, Json::Object({{"LoadoutPosition", 0}}))["loadout"];
    // What the answer shows is what the next login reads.
    EXPECT_EQ(loadout, player->Reload()["player"]["loadouts"].Items().at(0));
}

TEST(Backend, ANewPlayersStartingItemsAreNotMarkedNew) {
    TestBackend backend;
    const auto player = backend.LogIn();
    const auto model = ModelOf(*player);
    int owned = 0;
    // Generic because the three lists hold different item types; they all add to the same count.
    const auto check = [&](const auto& items) {
        for (const auto& item : items)
            if (item->Owned()) {
                ++owned;
                EXPECT_FALSE(item->IsNew()) << item->GetUniqueId().ToString();
            }
    };
    const auto& inventory = model->Inventory();
    check(inventory.GetAllWeapons());
    check(inventory.GetAllCharacters());
    check(inventory.GetAllConsumables());
    // Among them one that no loadout holds.
    EXPECT_FALSE(model->Inventory().GetItem(ContentKey::IdOf("weapon/scout-rifle"))->Equipped());
    // Guards against an empty pass: with nothing owned, the loops above would check nothing. At
    // least six items are needed.
    EXPECT_GT(owned, 5);
}

TEST(Backend, RefusesItemChestAndQueryRoutesWithoutChangingTheProfile) {
    TestBackend backend;
    const auto player = backend.LogIn();
    const Json before = player->profile;
    // One random id serves as the skin, the chest and the offer that do not exist.
    const Json nobody = ToJson(UniqueId::Generate());

    // Each row holds a route, a body and the code expected. Malformed values and orders that
    // cannot be met give 400, while an unknown chest, offer or file name gives 404.
    const std::tuple<const char*, Json, const char*> cases[] = {
        {Routes::GetPublicProfileRoute, Json::Object({{"publicId", "not an id"}}), "ZRV-400"},
        {Routes::VisualizeItemRoute, Json::Object(), "ZRV-400"},
        {Routes::EquipWeaponRoute, Item("weapon/railgun"), "ZRV-400"},
        {Routes::EquipSkinOnItemRoute, Json::Object({{"itemId", IdOf("weapon/carbine")}, {"skinId", nobody}}),
         "ZRV-400"},
        {Routes::BuyCharacterUpgradeRoute, Upgrade("hero/earthquake"), "ZRV-400"},
        {Routes::BuyConsumableUpgradeRoute, Upgrade("consumable/grenade"), "ZRV-400"},
        {Routes::OptimizeLoadoutRoute, Json::Object({{"LoadoutPosition", 9}}), "ZRV-400"},
        {Routes::OpenPendingChestRoute, Json::Object({{"chestId", nobody}}), "ZRV-404"},
        {Routes::OpenQuestChestRoute, Json::Object(), "ZRV-403"},
        {Routes::DismissOneTimeOfferRoute, Json::Object({{"offerId", nobody}}), "ZRV-404"},
        {Routes::GetTopLocallRoute, Json::Object({{"pageSize", "ten"}}), "ZRV-400"},
        {Routes::GetMetagameHashRoute, Json::Object({{"fileName", "../private/players.db"}}), "ZRV-404"},
    };
    for (const auto& [route, body, code] : cases)
        EXPECT_EQ(player->ErrorOf(route, body), code) << route << " " << body.ToString();
    // Compared once after all the rows, with the profile from login, so a refusal that still
    // changed something fails here.
    EXPECT_EQ(player->Reload(), before);
}

TEST(Backend, AnswersTheQueriesOfANewPlayer) {
    TestBackend backend;
    const auto player = backend.LogIn(), other = backend.LogIn();
    other->Call(Routes::UpdateNameRoute, Json::Object({{"name", "Other"}}));

    const Json theirs = player->Call(Routes::GetPublicProfileRoute, Json::Object({{"publicId", ToJson(other->id)}}));
    EXPECT_EQ(theirs["response"]["player"]["name"], "Other");
    // Another player's profile must carry the default id in place of the access token.
    EXPECT_EQ(theirs["response"]["player"]["accessToken"], ToJson(UniqueId()));
    // Bots have no record here; the client reads the null as no profile rather than as a failure.
    EXPECT_TRUE(player->Call(Routes::GetPublicProfileRoute, Json::Object({{"publicId", ToJson(UniqueId::Generate())}}))
                    .At("response")
                    .IsNull());
    EXPECT_TRUE(player->Call(Routes::GetMetagameHashRoute, Json::Object({{"fileName", "weapons"}}))["hash"].IsText());
    // An empty error means the route answered; the contents are not checked. The number 10 is
    // accepted where the text "ten" is refused above.
    for (const char* route : {Routes::GetTopLocallRoute, Routes::GetTopClansGlobalRoute, Routes::GetTopClansLocalRoute})
        EXPECT_EQ(player->ErrorOf(route, Json::Object({{"pageSize", 10}})), "") << route;
    for (const char* route :
         {Routes::AuthorizeChatRoute, Routes::ViewAllPrimaryAndSecondaryOffersRoute, Routes::GetRecommendedClansRoute})
        EXPECT_EQ(player->ErrorOf(route), "") << route;
    // The id asked for is a player's, not an offer's, and the route must still answer without an
    // error.
    EXPECT_EQ(player->ErrorOf(Routes::ViewOffersRoute, Json::Object({{"offerIDs", Json::Array({ToJson(other->id)})}})),
              "");
}
