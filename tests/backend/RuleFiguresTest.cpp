// What the back end pays and charges, in the figures that the game's balance fixes, written out here by hand
// rather than read from the code that the back end shares with the client: a figure that both sides got wrong the
// same way shows here.
#include "base/JsonMapping.h"
#include "data/Calibration.h"
#include "data/ContentKey.h"
#include "data/GameCatalog.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/ItemData.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PrivateProfile.h"
#include "server/api/Routes.h"
#include "server/api/UserProfileResponse.h"
#include "support/TestBackend.h"

#include <gmock/gmock.h>

using Routes = MetagameRoutes;
using testing::AllOf;
using testing::Ge;
using testing::Le;

namespace {

std::shared_ptr<User::PrivateProfile> ModelOf(TestPlayer& player) {
    Calibration::InjectPackaged();
    return FromJson<HandlerResponses::UserProfileResponse>(player.Reload()).CreatePrivateProfile();
}

int Soft(TestPlayer& player) {
    return player.Reload()["player"]["softCurrency"].AsInt();
}

int Hard(TestPlayer& player) {
    return player.Reload()["player"]["hardCurrency"].AsInt();
}

Json OwnMatch(const TestPlayer& player, const std::string& matchId, bool won) {
    const Json line = Json::Object({{"playerPublicId", ToJson(player.id)}, {"winner", won}, {"kills", 2}});
    return Json::Object(
        {{"players", Json::Array({line})}, {"matchId", matchId}, {"gameMode", "TeamDeathMatch"}, {"tie", false}});
}

/// A player whom the operator has given these.
std::unique_ptr<TestPlayer> PlayerWith(const TestBackend& backend, const std::vector<std::string>& gifts) {
    const UniqueId token = backend.LogIn()->token;
    const std::string id = backend.PlayerIds().back();
    for (const std::string& gift : gifts) backend.Admin("grant " + id + " " + gift);
    return backend.LogIn(token);
}

} // namespace

// A won match pays the victory's coins of the player's league, and a lost one nothing.
TEST(RuleFigures, AVictoryPaysTheCoinsOfThePlayersLeague) {
    struct League {
        /// Trophies that put a new player in it: past its entry, which promotes only when exceeded.
        int trophies;
        int victoryCoins;
    };
    constexpr League Leagues[] = {{0, 20},    {101, 25},  {301, 30},  {601, 35}, {1001, 40},
                                  {1401, 45}, {1801, 50}, {2401, 55}, {3001, 60}};
    TestBackend backend;
    for (size_t league = 0; league < std::size(Leagues); ++league) {
        SCOPED_TRACE(league);
        const auto& [trophies, coins] = Leagues[league];
        const auto player = PlayerWith(backend, trophies > 0 ? std::vector{"trophies " + std::to_string(trophies)}
                                                             : std::vector<std::string>{});
        ASSERT_EQ(player->profile["player"]["league"], static_cast<int>(league));
        const int before = Soft(*player);
        player->Call(Routes::SendMatchEnded, OwnMatch(*player, "lost", false));
        EXPECT_EQ(Soft(*player), before);
        player->Call(Routes::SendMatchEnded, OwnMatch(*player, "won", true));
        EXPECT_EQ(Soft(*player), before + coins);
    }
}

// Opening a chest that has not begun to unlock costs its unlock time at 360 seconds a gem, rounded up, and it holds
// what its row fixes: a steel chest in the first league 60 to 90 coins, no gems, 10 common cards, the whole of its 1.5
// rare ones and a chance of one more, and a chance of one epic and one legendary; in the third league its coins and
// cards rise by 15 % a league, to 78 to 117 coins and 13 common cards.
TEST(RuleFigures, AChestOpenedEarlyCostsItsTimeInGemsAndHoldsItsRow) {
    struct Row {
        int trophies, leastCoins, mostCoins, commons, rares;
    };
    constexpr Row Rows[] = {{0, 60, 90, 10, 1}, {301, 78, 117, 13, 1}};
    constexpr int SteelPrice = 30, Openings = 4;
    TestBackend backend;
    Calibration::InjectPackaged();
    const auto rarityOf = [](const Json& card) {
        const UniqueId id = FromJson<UniqueId>(card["itemId"]);
        for (const auto& item : GameCatalog::Get().CollectibleItems())
            if (item->GetUniqueId() == id) return item->GetRarity();
        ADD_FAILURE() << "a card of no item: " << card.ToString();
        return Rarity::common;
    };
    for (const auto& [trophies, leastCoins, mostCoins, commons, rares] : Rows) {
        SCOPED_TRACE(trophies);
        // A chest holds the row of the league where it was earned.
        std::vector<std::string> gifts{"hard 500", "chest/steel " + std::to_string(Openings)};
        if (trophies > 0) gifts.insert(gifts.begin(), "trophies " + std::to_string(trophies));
        const auto player = PlayerWith(backend, gifts);
        for (int slot = 0; slot < Openings; ++slot) {
            const int gems = Hard(*player);
            EXPECT_EQ(
                player->ErrorOf(Routes::UnlockChestSlotRoute, Json::Object({{"slot", slot}, {"gems", SteelPrice - 1}})),
                "ZRV-400");
            const Json reward =
                player->CallInSync(Routes::UnlockChestSlotRoute, Json::Object({{"slot", slot}, {"gems", SteelPrice}}))
                    .At("reward");
            EXPECT_EQ(Hard(*player), gems - SteelPrice);
            EXPECT_THAT(reward["currency"]["soft"].AsInt(), AllOf(Ge(leastCoins), Le(mostCoins)));
            EXPECT_EQ(reward["currency"]["hard"].AsInt(), 0);
            std::map<Rarity, int> cards;
            for (const char* kind : {"weapons", "characters", "consumables"})
                for (const Json& card : reward[kind].Items()) cards[rarityOf(card)] += card["quantity"].AsInt();
            EXPECT_EQ(cards[Rarity::common], commons);
            EXPECT_THAT(cards[Rarity::rare], AllOf(Ge(rares), Le(rares + 1)));
            EXPECT_THAT(cards[Rarity::epic], Le(1));
            EXPECT_THAT(cards[Rarity::legendary], Le(1));
        }
    }
}

namespace {

struct PricedStep {
    const char* item;
    const char* part;
    /// The level that it brings, its coins and its cards.
    int level, coins, cards;
};

/// Buys the item's next level of that part, and expects it to be the step given, at its price.
template <class Item> void ExpectUpgrade(TestPlayer& player, const char* route, const PricedStep& expected) {
    const UniqueId id = ContentKey::IdOf(expected.item);
    const auto part = FromJson<typename Item::Part>(Json(expected.part));
    const auto model = ModelOf(player);
    const auto item = model->Inventory().template GetItem<Item>(id);
    ASSERT_TRUE(item);
    const auto step = item->GetNextPartUpgrade(part);
    ASSERT_TRUE(step);
    ASSERT_EQ(step->level, expected.level);
    player.CallInSync(
        route, Json::Object({{"upgradeId", ToJson(step->id)}, {"itemId", ToJson(id)}, {"partName", expected.part}}));
    const auto after = ModelOf(player);
    const auto bought = after->Inventory().template GetItem<Item>(id);
    EXPECT_EQ(bought->GetCurrentLevel(part), expected.level);
    EXPECT_EQ(after->SoftCurrency(), model->SoftCurrency() - expected.coins);
    EXPECT_EQ(bought->Amount(), item->Amount() - expected.cards);
}

} // namespace

// Each level of an item costs what the upgrade table fixes, in coins by the level that it brings and in its own cards
// by the steps bought so far. A common item's master part starts at level 0, a rare one's at 1 and an epic one's at 2,
// so that a rarer item pays the coins of the higher levels only, and the fewer cards of the first steps; the other
// parts start at 0 and have a table of their own.
TEST(RuleFigures, AnUpgradeCostsItsStepsCoinsAndCards) {
    TestBackend backend;
    // At the last level, the experience of a weapon's upgrade brings no level's prize.
    const auto player =
        PlayerWith(backend, {"xp 100000", "weapon/carbine 50", "weapon/marksman 50", "weapon/machine-gun 50",
                             "hero/earthquake 50", "consumable/grenade 50", "soft 50000"});
    ASSERT_EQ(player->profile["player"]["level"], 19);
    const PricedStep weapons[] = {
        {"weapon/carbine", "master", 1, 40, 2},   {"weapon/carbine", "master", 2, 100, 5},
        {"weapon/marksman", "master", 2, 100, 2}, {"weapon/machine-gun", "master", 3, 250, 2},
        {"weapon/carbine", "muzzle", 1, 150, 3},  {"weapon/carbine", "muzzle", 2, 600, 10},
    };
    for (const PricedStep& step : weapons) {
        SCOPED_TRACE(std::string(step.item) + " " + step.part + " " + std::to_string(step.level));
        ExpectUpgrade<WeaponDataItem>(*player, Routes::BuyWeaponUpgradeRoute, step);
    }
    ExpectUpgrade<CharacterDataItem>(*player, Routes::BuyCharacterUpgradeRoute,
                                     {"hero/earthquake", "master", 1, 40, 2});
    ExpectUpgrade<ConsumableDataItem>(*player, Routes::BuyConsumableUpgradeRoute,
                                      {"consumable/grenade", "master", 1, 40, 2});
}
