/*
 * Plays chests, quests, skips, the season's end and rankings through the routes of a running back
 * end, with operator commands setting the scene. A test compares the error code of each refused
 * request, then often reloads the profile to show that the refusal changed nothing. Commands that
 * change a player are mostly followed by a new login with the same token, which gives a connection
 * that starts from the changed state. Expected prices come from the model or the game's rules, so
 * they follow the packaged calibration.
 */
#include "backend/server/Refusal.h"
#include "base/JsonMapping.h"
#include "data/Calibration.h"
#include "data/ContentKey.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "data/items/ChestDataItem.h"
#include "data/user/PrivateProfile.h"
#include "server/api/Responses.h"
#include "server/api/Routes.h"
#include "server/api/UserProfileResponse.h"
#include "support/TestBackend.h"

#include <gmock/gmock.h>

using Routes = MetagameRoutes;

namespace {

// Each call reloads the profile and builds a new model from it. A model taken earlier does not
// follow later requests, so a test that compares before and after must take both.
std::shared_ptr<User::PrivateProfile> ModelOf(TestPlayer& player) {
    Calibration::InjectPackaged();
    return FromJson<HandlerResponses::UserProfileResponse>(player.Reload()).CreatePrivateProfile();
}

// Without a price the member is left out of the body altogether, which is not the same request as
// a price of 0.
Json Slot(int slot, std::optional<int> gems = std::nullopt) {
    Json body = Json::Object({{"slot", slot}});
    if (gems) body.Set("gems", *gems);
    return body;
}

// The body of a match result with a single line, in which the player itself is the winner.
Json Won(const TestPlayer& player, const std::string& matchId) {
    const Json line =
        Json::Object({{"playerPublicId", ToJson(player.id)}, {"winner", true}, {"scoreDelta", 10}, {"kills", 4}});
    return Json::Object(
        {{"players", Json::Array({line})}, {"matchId", matchId}, {"gameMode", "TeamDeathMatch"}, {"tie", false}});
}

/// A player past the tutorial, whose quests have begun.
std::unique_ptr<TestPlayer> QuestingPlayer(const TestBackend& backend) {
    // The first login makes the player, so that the commands for "all" have someone to act on.
    // Only its token is kept; the player returned comes from a second login, after the tutorial is
    // skipped and the gems are granted.
    const UniqueId token = backend.LogIn()->token;
    backend.Admin("skip-tutorial all");
    backend.Admin("grant all hard 100");
    return backend.LogIn(token);
}

} // namespace

// One steel chest lies in slot 0, and its unlocking is started before the refusals are tried. A
// chest still locked answers 403, an empty slot 404, and a wrong price or stale state 400. Only
// the exact price then opens it.
TEST(ProgressionRoutes, RefuseAChestOpenedTooEarlyTwiceOrAtAWrongPrice) {
    TestBackend backend;
    const UniqueId token = backend.LogIn()->token;
    backend.Admin("grant all chest/steel 1");
    backend.Admin("grant all hard 500");
    const auto player = backend.LogIn(token);

    EXPECT_EQ(player->ErrorOf(Routes::OpenChestSlotRoute, Slot(0)), "ZRV-403");
    EXPECT_EQ(player->ErrorOf(Routes::StartUnlockingChestSlotRoute, Slot(3)), "ZRV-404");
    EXPECT_EQ(player->ErrorOf(Routes::StartUnlockingChestSlotRoute, Slot(0)), "");
    // Taken after the unlocking has started, so that the comparison below covers the refused
    // requests alone.
    const Json before = player->Reload();
    const int price = ModelOf(*player)->GetChestInventory().GetChestFromSlot(0)->UnlockNowCost();
    // Keeps half the price a real offer rather than zero: a price of 3 would be tried as 1 and as
    // 6, both wrong.
    ASSERT_GT(price, 2);

    const std::tuple<const char*, Json, const char*> cases[] = {
        {Routes::OpenChestSlotRoute, Slot(0), "ZRV-403"},
        {Routes::UnlockChestSlotRoute, Slot(0, price / 2), "ZRV-400"},
        {Routes::UnlockChestSlotRoute, Slot(0, price * 2), "ZRV-400"},
        {Routes::UnlockChestSlotRoute, Slot(9, price), "ZRV-400"},
        {Routes::UnlockChestSlotRoute, Json::Object({{"slot", 0}, {"gems", price}, {"stateHash", -1}}), "ZRV-400"},
        {Routes::OpenDailyChestRoute, Json::Object(), "ZRV-403"},
        {Routes::ApplyAdsReduceTimeRoute, Slot(1), "ZRV-404"},
    };
    for (const auto& [route, body, code] : cases)
        EXPECT_EQ(player->ErrorOf(route, body), code) << route << " " << body.ToString();
    EXPECT_EQ(player->Reload(), before);

    const Json opened = player->CallInSync(Routes::UnlockChestSlotRoute, Slot(0, price));
    EXPECT_GE(opened["reward"]["currency"]["soft"].AsInt(), 1);
    // The slot is empty now, so the price that was right a moment ago finds no chest to pay for.
    EXPECT_EQ(player->ErrorOf(Routes::UnlockChestSlotRoute, Slot(0, price)), "ZRV-404");
    const auto after = ModelOf(*player);
    // The chest may itself hold gems, so they are added back: from 530 gems, a price of 30 and 2
    // gems in the chest would leave 502.
    EXPECT_EQ(after->HardCurrency(),
              before["player"]["hardCurrency"].AsInt() - price + opened["reward"]["currency"]["hard"].AsInt());
    EXPECT_TRUE(after->GetChestInventory().IsChestSlotEmpty(0));
}

TEST(ProgressionRoutes, CountNoQuestFromTheDevicesOwnMatchesAndRefuseASecondClaim) {
    TestBackend backend;
    auto player = QuestingPlayer(backend);
    const Json first = player->Call(Routes::GetQuestsRoute);
    ASSERT_EQ(first["quests"].Size(), 1u);
    const Json questId = first["quests"].At(0)["id"];
    EXPECT_EQ(player->ErrorOf(Routes::ClaimQuestRoute, Json::Object({{"questId", questId}})), "ZRV-403");

    // Six wins, each with a match id of its own, so that none can be passed over as a repeat of
    // another; the quest still has to stand at 0 points.
    for (const char* match : {"a", "b", "c", "d", "e", "f"}) player->Call(Routes::SendMatchEnded, Won(*player, match));
    EXPECT_EQ(player->Call(Routes::GetQuestsRoute)["quests"].At(0)["questPoints"].AsInt(), 0);
    EXPECT_EQ(player->ErrorOf(Routes::ClaimQuestRoute, Json::Object({{"questId", questId}})), "ZRV-403");

    // The operator completes the quests instead, and the new login continues as the same player
    // with the same quest id.
    backend.Admin("quests-done all");
    player = backend.LogIn(player->token);
    const Json played = player->Call(Routes::GetQuestsRoute);
    const Json claim = Json::Object({{"questId", questId}});
    ASSERT_GE(played["quests"].At(0)["questPoints"].AsInt(), 1);
    const Json claimed = player->CallInSync(Routes::ClaimQuestRoute, claim);
    EXPECT_TRUE(claimed["quests"].At(0)["id"].AsText().empty() || claimed["quests"].At(0)["id"] == ToJson(UniqueId()));
    // The claimed quest's place stays in the list, locked until a given time, instead of
    // disappearing.
    EXPECT_TRUE(claimed["quests"].At(0).Contains("lockedUntil"));

    const Json before = player->Reload();
    // The id no longer names a quest of this player, hence 404 and not 403. The unchanged profile
    // shows that the reward was not paid twice.
    EXPECT_EQ(player->ErrorOf(Routes::ClaimQuestRoute, claim), "ZRV-404");
    EXPECT_EQ(player->Reload(), before);
    EXPECT_GT(player->Call(Routes::GetQuestsRoute)["unlockPoints"].AsInt(), 0);
}

// The price must match the state of the free skip: while one is available only 0 is accepted, and
// once it is used only the full cost is.
TEST(ProgressionRoutes, SkipFreeOncePerCooldownAndRefuseAWrongPrice) {
    TestBackend backend;
    const auto player = QuestingPlayer(backend);
    Calibration::InjectPackaged();
    const int cost = GameCatalog::Rules().quests.skipHardCurrencyCost;
    // Asks for the quests anew at each call, because a skip replaces the quest and an id kept from
    // before would be out of date.
    const auto skip = [&](int gems) {
        const Json id = player->Call(Routes::GetQuestsRoute)["quests"].At(0)["id"];
        return Json::Object({{"questId", id}, {"hardCurrency", gems}});
    };
    EXPECT_EQ(player->ErrorOf(Routes::SkipQuestRoute, skip(cost)), "ZRV-400");
    EXPECT_EQ(player->ErrorOf(Routes::SkipQuestRoute, skip(0)), "");
    // The skipped quest's successor has not come yet, so there is nothing to skip at any price.
    EXPECT_EQ(player->ErrorOf(Routes::SkipQuestRoute, skip(0)), "ZRV-404");

    // Moves the clock by just the wait between quests. That brings a new quest but not yet another
    // free skip, so 0 is refused below and the cost accepted.
    backend.Admin("clock " + std::to_string(GameCatalog::Rules().quests.cooldownBetweenQuests));
    const Json before = player->Reload();
    EXPECT_EQ(player->ErrorOf(Routes::SkipQuestRoute, skip(0)), "ZRV-400");
    EXPECT_EQ(player->Reload(), before);
    EXPECT_EQ(player->ErrorOf(Routes::SkipQuestRoute, skip(cost)), "");
    EXPECT_EQ(ModelOf(*player)->HardCurrency(), before["player"]["hardCurrency"].AsInt() - cost);
}

TEST(ProgressionRoutes, ResetATrophyHoardOnceWithItsPeakLeaguesChest) {
    TestBackend backend;
    const UniqueId token = backend.LogIn()->token;
    backend.Admin("grant all trophies 2101");
    const auto player = backend.LogIn(token);
    EXPECT_EQ(player->ErrorOf(Routes::OpenSeasonResetChestRoute), "ZRV-403");

    backend.Admin("end-season");
    const auto again = backend.LogIn(token);
    const Json accepted = again->CallInSync(Routes::OpenSeasonResetChestRoute);
    EXPECT_GE(accepted["reward"]["currency"]["soft"].AsInt(), 1);
    EXPECT_FALSE(accepted["seasonReset"]["lastSeason"]["canClaimReward"].AsBool());
    const Json after = again->Reload();
    // Half of what exceeds 1800 is taken, in whole numbers: 2101 - 1800 = 301, half of it is 150,
    // and 1951 trophies remain.
    EXPECT_EQ(after["player"]["elo"], 2101 - (2101 - 1800) / 2);
    EXPECT_EQ(again->ErrorOf(Routes::OpenSeasonResetChestRoute), "ZRV-403");
    EXPECT_EQ(again->Reload(), after);

    // Last season's ranking keeps the 2101 trophies from before the reset, and this back end has
    // only the one player to list.
    const Json last = again->Call(Routes::GetTopPlayersLastSeasonRoute, Json::Object({{"pageSize", 3}}));
    ASSERT_EQ(last["ranking"].Size(), 1u);
    EXPECT_EQ(last["ranking"].At(0)["elo"], 2101);
    EXPECT_EQ(again->ErrorOf(Routes::GetTopGlobalRoute, Json::Object({{"pageSize", 0}})), "ZRV-400");
}

/// A ranking page reads its players without saving them: what they change later, and what a request changes after
/// reading them, must still show.
TEST(ProgressionRoutes, ARankingShowsWhatItsPlayersChangedSince) {
    TestBackend backend;
    const auto reader = backend.LogIn();
    const auto other = backend.LogIn();
    const Json page = Json::Object({{"pageSize", 10}});
    // Finds a player by id in a newly requested page, since names may change between calls. The
    // request is the reader's own, so the reader is both the one asking and one of those listed.
    const auto nameOf = [&](const TestPlayer& player) {
        const Json answer = reader->Call(Routes::GetTopGlobalRoute, page);
        for (const Json& entry : answer["ranking"].Items())
            if (entry["publicId"] == ToJson(player.id)) return entry["name"].AsText();
        return std::string("(not listed)");
    };
    // This first look matters beyond its result: it makes the ranking read both players before
    // either is renamed.
    const std::string before = nameOf(*other);
    EXPECT_NE(before, "(not listed)");
    EXPECT_EQ(nameOf(*reader), reader->Reload()["player"]["name"].AsText());

    other->Call(Routes::UpdateNameRoute, Json::Object({{"name", "Renamed"}}));
    EXPECT_EQ(nameOf(*other), "Renamed");
    reader->Call(Routes::UpdateNameRoute, Json::Object({{"name", "Reader"}}));
    EXPECT_EQ(nameOf(*reader), "Reader");
    // A new login shows that the name reached the player's own profile and not just the ranking.
    EXPECT_EQ(backend.LogIn(other->token)->profile["player"]["name"], "Renamed");
}
