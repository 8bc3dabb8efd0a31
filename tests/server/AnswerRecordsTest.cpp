/*
 * Turns back-end answers in JSON into records and those into profiles and offers, and checks what
 * becomes of unknown ids, missing parts and malformed values. Unknown content is dropped or left
 * empty while the rest is kept, but a value of the wrong form makes the whole read throw. Other
 * tests check that written records read back unchanged and that logged answers hide their secrets.
 */
#include "base/JsonMapping.h"
#include "data/Calibration.h"
#include "data/items/ChestDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/store/OfferItem.h"
#include "data/user/OfferProfile.h"
#include "data/user/PrivateProfile.h"
#include "data/user/PublicProfile.h"
#include "platform/PluginCalls.h"
#include "platform/plugins/AnalyticsStandIns.h"
#include "server/api/DedicatedServerHandlerClient.h"
#include "server/api/GetOffersResponse.h"
#include "server/api/UserProfileResponse.h"

using namespace HandlerResponses;
using namespace testing;

namespace {

/// Reads an answer in which "<weapon/carbine>" stands for that key's id.
template <class Record> Record Read(std::string text) {
    // Comes before the parsing, so that the game's packaged data is in place when items are looked
    // up.
    Calibration::InjectPackaged();
    // Replaces one placeholder per turn until no bracket is left. For "<clan>" the length is 6
    // with both brackets, and the key between them is 4 long.
    for (size_t open = text.find('<'); open != text.npos; open = text.find('<')) {
        const size_t length = text.find('>') - open + 1;
        text.replace(open, length, ContentKey::IdOf(text.substr(open + 1, length - 2)).ToString());
    }
    return FromJson<Record>(Json::Parse(text));
}

// Mixes good entries with nulls, unknown ids, a ten-digit fraction of a second and a time with an
// offset, so one answer covers both how values are read and what is skipped.
const char* const Login = R"({
    "player": {
        "name": "Player", "softCurrency": 1500, "hardCurrency": 30, "elo": 1000, "league": 2, "clanId": "<clan>",
        "vipExpiration": "2999-01-01T00:00:00.1234567890Z", "updatedAt": "2019-03-05T23:30:00-02:00",
        "stats": {"Wins": 4, "maxElo": 900},
        "loadouts": [{"character": {"itemId": "<hero/rockets>"}, "consumables": [null, {"itemId": "<unknown>"}],
                      "weapons": [{"itemId": "<weapon/carbine>", "metadata": {"parts": {"master": 2}}}]}]},
    "clan": {"name": "Owls", "level": 2},
    "weapons": [{"itemId": "<weapon/carbine>", "quantity": 12, "metadata": {"isOwned": true, "parts": {"master": 3}}},
                {"itemId": "<unknown>"}],
    "chestSlots": {
        "dailyChest": {"id": "<chest/gold>", "unlockPoints": 6},
        "chests": [{"id": "<chest/wooden>", "lockedUntil": null}, {"id": "<unknown>"}, {"id": "<chest/gold>", "league": 1}],
        "pendingChests": [{"id": "<chest/elite>"}, {"id": "<unknown>"}, {"id": "<chest/elite>"}]}
})";

TEST(AnswerRecords, ALoginBuildsThePrivateProfile) {
    const auto profile = Read<UserProfileResponse>(Login).CreatePrivateProfile();
    // The private profile does not take over the name, although the answer carries one; the public
    // profile below does.
    EXPECT_EQ(profile->Nickname(), "");
    EXPECT_EQ(profile->ClanName(), "Owls");
    EXPECT_EQ(profile->StateHash(), 1474);
    EXPECT_EQ(profile->BattleStats().wins, 4);
    EXPECT_EQ(profile->BattleStats().MaxElo(), 900);
    // 23:30 at two hours behind UTC is 01:30 on the next day, so the date is the 6th and not the
    // 5th.
    EXPECT_EQ(profile->VictorySoftRewardDate(), DateTime(2019, 3, 6));

    const auto carbine = profile->Inventory().GetItem<WeaponDataItem>(ContentKey::IdOf("weapon/carbine"));
    // The level comes from the weapon list's master part, 3, and not from the loadout's 2.
    EXPECT_EQ(std::pair(carbine->Amount(), carbine->GetCurrentLevel()), std::pair(12, 3));
    // The answer does not mention this weapon; the inventory still has an item for it, marked as
    // not owned.
    EXPECT_FALSE(profile->Inventory().GetItem(ContentKey::IdOf("weapon/railgun"))->Owned());
    // The loadout points to the inventory's own carbine, and the place that the answer leaves out
    // is null.
    EXPECT_THAT(profile->GetLoadouts().at(0)->weapons, ElementsAre(carbine, nullptr));
    // A null entry and an unknown item end up alike, each keeping its place.
    EXPECT_THAT(profile->GetLoadouts().at(0)->consumables, ElementsAre(nullptr, nullptr));

    const User::ChestInventory& chests = profile->GetChestInventory();
    // The unknown chest leaves its slot empty instead of moving the next one up, so the gold chest
    // is still in slot 2.
    EXPECT_TRUE(chests.IsChestSlotEmpty(1));
    EXPECT_EQ(Require(chests.GetChestFromSlot(2)).league, 1);
    const ChestDataItem& daily = Require(chests.GetDailyChest());
    // The daily chest's record names no league, so it gets the player's, 2.
    EXPECT_EQ(std::tuple(daily.Type(), daily.league, daily.currentUnlockPoints), std::tuple(ChestType::Daily, 2, 6));
    EXPECT_EQ(chests.GetFreeChest(), nullptr);
    // Of three pending chests the unknown one is dropped, and the two equal ones count separately.
    EXPECT_EQ(chests.GetPendingChests().Count(), 2);
}

TEST(AnswerRecords, APublicProfileTakesItsItemsFromTheLoadouts) {
    const auto profile = Read<UserProfileResponse>(Login).CreatePublicProfile();
    EXPECT_EQ(profile->nickname, "Player");
    EXPECT_TRUE(profile->hasVip);
    // A public profile has no weapon list to go by, so the level is the 2 that the loadout states.
    EXPECT_EQ(Require(profile->loadouts.at(0)->weapons.at(0)).GetCurrentLevel(), 2);
    EXPECT_EQ(profile->loadouts.at(0)->consumables.at(1), nullptr);
}

TEST(AnswerRecords, WhatTheBackEndWritesReadsBackTheSame) {
    // Compares two written forms, since the first read has already settled how each value is
    // written.
    const Json written = ToJson(Read<UserProfileResponse>(Login));
    EXPECT_EQ(ToJson(FromJson<UserProfileResponse>(Json::Parse(written.ToString()))), written);
}

TEST(AnswerRecords, AJoiningPlayersAnswerIsLoggedWithoutTheirSecrets) {
    constexpr UniqueId PrivateId = UniqueId::Parse("0d2c7f4e-5b1a-4c3d-9e8f-112233445566");
    constexpr UniqueId Token = UniqueId::Parse("9a8b7c6d-5e4f-4a3b-8c2d-665544332211");
    UserMatchProfileResponse answer;
    // The two secrets sit at different depths, one in the answer itself and one in the player
    // nested inside it.
    answer.playerPrivateId = PrivateId;
    answer.playerProfile = std::make_shared<UserProfileResponse>();
    answer.playerProfile->player = std::make_shared<UserProfileResponse::Profile>();
    answer.playerProfile->player->accessToken = Token;

    const std::string logged = DedicatedServerHandlerClient::ForLog(answer);
    EXPECT_THAT(logged, Not(HasSubstr(PrivateId.ToString())));
    EXPECT_THAT(logged, Not(HasSubstr(Token.ToString())));
    // The field stays in the log with a mask for its value, so a reader can tell that a token was
    // there.
    EXPECT_THAT(logged, HasSubstr(R"("accessToken":"***")"));
}

TEST(AnswerRecords, AValueThatDoesNotFitFailsTheWholeAnswer) {
    // An empty id, a word in place of a date, and a part name that does not exist.
    for (const char* answer : {R"({"player": {"clanId": ""}})", R"({"player": {"vipExpiration": "soon"}})",
                               R"({"weapons": [{"metadata": {"parts": {"Muzzle": 2}}}]})"}) {
        EXPECT_THROW(Read<UserProfileResponse>(answer), Error) << answer;
    }
    // A response without a player has nothing to build a profile from.
    EXPECT_THROW(UserProfileResponse().CreatePrivateProfile(), Error);
}

TEST(AnswerRecords, SecondaryOffersAreFiveOrNone) {
    const auto offers = [](const std::string& answer) {
        return Read<GetOffersResponse>(answer).CreateOfferProfile()->secondaryOffers;
    };
    const std::string known = R"({"packId": "<pack/offer-gift>", "isNew": true})";
    EXPECT_THAT(offers("{}"), IsEmpty());
    // Seven offers are cut to five.
    EXPECT_THAT(offers(fmt::format(R"({{"secondary": [{0},{0},{0},{0},{0},{0},{0}]}})", known)), SizeIs(5));

    // The unknown pack drops out and the second known one moves up, so indices 0 and 1 have a pack
    // and 2 to 4 are fillers without one.
    const auto padded = offers(fmt::format(R"({{"secondary": [{0}, {{"packId": "<unknown>"}}, {0}]}})", known));
    ASSERT_THAT(padded, SizeIs(5));
    for (int index = 0; index < 5; ++index) {
        EXPECT_EQ(padded[index]->index, index);
        EXPECT_EQ(static_cast<bool>(padded[index]->pack), index < 2);
        // The flag stays off even for the two offers whose answer sets it.
        EXPECT_FALSE(padded[index]->isNew);
    }
}

TEST(AnswerRecords, AnOfferNeedsItsTriggerAndShowsOnlyARealSaving) {
    const auto profile = Read<GetOffersResponse>(R"({
        "primary": [{"packId": "<pack/offer-gift>", "buyInfo": {"valueRatio": 1.0}},
                    {"packId": "<pack/offer-gift>", "buyInfo": {"valueRatio": 1.25}}],
        "oneTime": [{"packId": "<pack/offer-gift>"}, {"packId": "<pack/offer-starter>", "isNew": true}],
        "recurring": [{"packId": "<pack/offer-top-up>"}]
    })")
                             .CreateOfferProfile();

    // A ratio of 1.0 means no saving, so no ratio is kept; 1.25 is kept as it is.
    EXPECT_EQ(profile->mainOffers.at(0)->BuyInfo().valueRatio, std::nullopt);
    EXPECT_EQ(profile->mainOffers.at(1)->BuyInfo().valueRatio, 1.25f);
    // The gift pack has no trigger for a one-time offer and is left out; the starter pack remains.
    ASSERT_THAT(profile->oneTimeOffers, SizeIs(1));
    EXPECT_TRUE(profile->oneTimeOffers[0]->isNew && profile->oneTimeOffers[0]->triggerInfo);
    EXPECT_TRUE(profile->recurringOffers.at(0)->recurringTriggerInfo);
    // Exactly one event is logged, for the offer that was left out.
    EXPECT_THAT(CallsTo<Platform::AnalyticsStandIn>("LogEvent"), ElementsAre(HasSubstr("InvalidOfferGenerated")));
}

} // namespace
