/*
 * Checks the back end from outside: each test starts its own as a process, logs players in and
 * compares answers, refusal codes and stored state. Players' requests go through TestPlayer,
 * operators' commands through Admin. What an account holds is judged after a reload or a new
 * login, often by turning the answer into the profile model that a client would use. Commands for
 * `all` need the account to exist, so tests log in once to create it, run the commands, then log
 * in again with the same token.
 */
#include "backend/server/Refusal.h"
#include "base/Files.h"
#include "base/JsonMapping.h"
#include "base/Text.h"
#include "data/Calibration.h"
#include "data/ContentKey.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "data/items/ChestDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/store/StorePackData.h"
#include "data/user/PrivateProfile.h"
#include "engine/system/ChildProcess.h"
#include "platform/native/Wire.h"
#include "server/api/Routes.h"
#include "server/api/UserProfileResponse.h"
#include "support/EngineTest.h"
#include "support/TestBackend.h"

#include <gmock/gmock.h>
#include <thread>

using Routes = MetagameRoutes;

namespace {

Json IdOf(const char* key) {
    return ToJson(ContentKey::IdOf(key));
}

/// The model that a client would build from a new login.
std::shared_ptr<User::PrivateProfile> ModelOf(TestPlayer& player) {
    // The calibration goes in before the answer is turned into a profile; keep that order.
    Calibration::InjectPackaged();
    return FromJson<HandlerResponses::UserProfileResponse>(player.Reload()).CreatePrivateProfile();
}

Json OwnMatch(const Json& player, const char* matchId, int score = 50) {
    // The rating change of 999 and the three kills are claims that the back end must not believe:
    // the test of paid matches expects rating and kills to stay as they were.
    const Json line = Json::Object(
        {{"playerPublicId", player}, {"winner", true}, {"eloDelta", 999}, {"scoreDelta", score}, {"kills", 3}});
    return Json::Object(
        {{"players", Json::Array({line})}, {"matchId", matchId}, {"gameMode", "TeamDeathMatch"}, {"tie", false}});
}

} // namespace

TEST(Backend, KeepsAnAccountThroughAKillAndStoresNoToken) {
    TestBackend backend;
    const auto first = backend.LogIn();
    // The name mixes a non-ASCII letter with quote and comment signs of SQL, and must come back
    // unchanged.
    first->Call(Routes::UpdateNameRoute, Json::Object({{"name", "Zoë'); --"}}));
    // A kill gives no chance to save on exit, so the rename, already answered, must have reached
    // the disk by then.
    backend.Process().Kill();
    backend.Restart();

    const auto again = backend.LogIn(first->token);
    EXPECT_EQ(again->id, first->id);
    EXPECT_EQ(again->profile["player"]["name"], "Zoë'); --");
    EXPECT_TRUE(ModelOf(*again)->GetLoadouts().at(0)->IsValid());
    EXPECT_THROW(backend.LogIn(UniqueId::Generate()), Backend::Refusal);
    // The back end is running during the search, so a file that cannot be read counts as empty
    // instead of ending the test.
    for (const auto& file : std::filesystem::recursive_directory_iterator(backend.DataFolder()))
        EXPECT_THAT(Files::TryRead(file).value_or(""), testing::Not(testing::HasSubstr(first->token.ToString())))
            << file;
}

TEST(Backend, ASecondLoginEndsTheFirstAndASecondBackEndIsRefused) {
    TestBackend backend;
    const auto first = backend.LogIn();
    const auto second = backend.LogIn(first->token);
    // Waiting for the push makes sure that the first login has really ended; without it the reload
    // below could still be served.
    first->AwaitPush(Platform::Wire::KickRoute);
    EXPECT_THROW(first->Reload(), Error);

    // The rival gets the data folder that is already in use. It must exit by itself with code 1,
    // and the running back end must still answer afterwards.
    Engine::ChildProcess rival({.program = Files::ProgramFolder() / "gravik-backend",
                                .arguments = {"--data-dir", backend.DataFolder()},
                                .outputFile = TestFolder() / "rival.log"});
    EXPECT_EQ(rival.WaitForExit(std::chrono::seconds(30)), 1);
    EXPECT_THAT(Files::Read(TestFolder() / "rival.log"), testing::HasSubstr("Another back end is using"));
    second->Reload();
}

// Only the back end's test build holds a request at its commit, and then only the next one on that route: the players'
// program refuses the switch at start and has no operator's command for it.
TEST(Backend, OnlyTheTestBuildHoldsARequestAtItsCommit) {
    Engine::ChildProcess refused({.program = Files::ProgramFolder() / "gravik-backend",
                                  .arguments = {"--data-dir", TestFolder() / "refused", "--test-hooks"},
                                  .outputFile = TestFolder() / "refused.log"});
    EXPECT_EQ(refused.WaitForExit(std::chrono::seconds(30)), 2);
    EXPECT_THAT(Files::Read(TestFolder() / "refused.log"),
                testing::HasSubstr("--test-hooks is for the back end's test"));
    // A back end started without the hooks does not know the command either.
    EXPECT_THAT([] { TestBackend().Admin("hold-at-commit metagame.name 100"); }, testing::Throws<Backend::Refusal>());

    // The last argument starts this one with the hooks, which HoldAtCommit needs.
    const TestBackend backend(0, {}, true);
    const auto player = backend.LogIn();
    const auto rename = [&](const char* name) {
        player->Call(Routes::UpdateNameRoute, Json::Object({{"name", name}}));
    };
    backend.HoldAtCommit(Routes::UpdateNameRoute, std::chrono::milliseconds(200));
    // The call blocks until it is answered, so it runs on its own thread while this one watches
    // for the two points of the hold.
    std::thread held(rename, "Held");
    backend.WaitUntilHeld(Routes::UpdateNameRoute, "before");
    backend.WaitUntilHeld(Routes::UpdateNameRoute, "after");
    // Both threads use the same player, so the held call must be over before the next rename.
    held.join();
    rename("Again");
    EXPECT_EQ(player->Reload()["player"]["name"], "Again");
    const std::vector<std::string> lines = Text::Split(Files::Read(backend.LogFile()), '\n');
    // One held request logs two such lines, one before its commit and one after. Four would mean
    // that the second rename was held as well.
    EXPECT_EQ(std::ranges::count_if(lines, [](const std::string& line) { return Text::Contains(line, "Holding "); }), 2)
        << "a later request was held too";
}

TEST(Backend, RefusesBadRequestsAndChangesNothing) {
    TestBackend backend;
    const auto player = backend.LogIn(), other = backend.LogIn();
    // Copies from before the bad requests, compared with fresh reloads at the end, for the sender
    // and for the player that some requests name.
    const Json before = player->profile, othersBefore = other->profile;
    const auto equip = [](Json item, Json loadout, Json slot) {
        return Json::Object({{"itemId", item}, {"loadout", loadout}, {"slot", slot}});
    };

    // Its log quotes a route cut short, which must not split a character.
    const std::string longRoute = std::string(79, 'a') + "\u00e9";
    // Each case is a route, a body and the expected code. QLT-404 means that the players' door
    // does not serve the route, which includes match servers' reports and operators' commands; the
    // ZRV codes come from routes that it does serve. The long route has 79 letters and then a
    // character of two bytes, so a cut after 80 bytes would fall inside that character.
    const std::tuple<const char*, Json, const char*> cases[] = {
        {"metagame.nothing", Json::Object(), "QLT-404"},
        {longRoute.c_str(), Json::Object(), "QLT-404"},
        {MatchServerRoutes::MatchEndedRoute, OwnMatch(ToJson(player->id), "m"), "QLT-404"},
        {MatchServerRoutes::AdvertiseAddressRoute,
         Json::Object({{"port", 1}, {"host", "127.0.0.1"}, {"advertisedPort", 2}}), "QLT-404"},
        {"grant", Json::Object({{"arguments", Json::Array({"all", "soft", "5"})}}), "QLT-404"},
        {Routes::UpdateNameRoute, Json::Object({{"name", 7}}), "ZRV-400"},
        {Routes::UpdateNameRoute, Json::Array(), "ZRV-400"},
        {Routes::UpdateNameRoute, Json::Object({{"name", std::string(17, 'x')}}), "ZRV-400"},
        // A right-to-left override, a zero-width space and a directional isolate would make a name show another.
        {Routes::UpdateNameRoute, Json::Object({{"name", "Mod\u202Erotare"}}), "ZRV-400"},
        {Routes::UpdateNameRoute, Json::Object({{"name", "Mode\u200Brator"}}), "ZRV-400"},
        {Routes::UpdateNameRoute, Json::Object({{"name", "\u2066Moderator\u2069"}}), "ZRV-400"},
        {Routes::FinishTutorialStepRoute, Json::Object({{"step", ""}}), "ZRV-400"},
        {Routes::SendMatchEnded, OwnMatch(ToJson(other->id), "m"), "ZRV-403"},
        {Routes::SendMatchEnded, OwnMatch(ToJson(player->id), "m", -5), "ZRV-400"},
        {Routes::FindCasualMatchRoute, Json::Object({{"stateHash", -1}}), "ZRV-400"},
        {Routes::FindMatchRoute, Json::Object(), "ZRV-403"},
        {Routes::EquipItemLoadoutRoute, equip(IdOf("weapon/carbine"), -1, "PrimaryWeapon"), "ZRV-400"},
        {Routes::EquipItemLoadoutRoute, equip(IdOf("weapon/carbine"), 0, "Character"), "ZRV-400"},
        {Routes::EquipItemLoadoutRoute, equip(IdOf("weapon/carbine"), 0, 77), "ZRV-400"},
        {Routes::EquipItemLoadoutRoute, equip(IdOf("weapon/pump-shotgun"), 0, "PrimaryWeapon"), "ZRV-400"},
        {Routes::BuyPackRoute, Json::Object({{"packId", IdOf("pack/offer-gift")}}), "ZRV-403"},
        {"chat-ban", Json::Object({{"arguments", Json::Array({"all", "24"})}}), "QLT-404"},
        {Routes::ReportAbuseRoute, Json::Object({{"offenderPublicId", ToJson(UniqueId::Generate())}}), "ZRV-404"},
        {Routes::ReportAbuseRoute, Json::Object({{"offenderPublicId", ToJson(other->id)}, {"reason", "rude"}}),
         "ZRV-400"},
        {Routes::ReportAbuseRoute, Json::Object({{"offenderPublicId", ToJson(other->id)}, {"metadata", 5}}), "ZRV-400"},
    };
    // All cases go through one player, so a refusal must also leave it able to send the next.
    for (const auto& [route, body, code] : cases)
        EXPECT_EQ(player->ErrorOf(route, body), code) << route << " " << body.ToString();
    // An empty list shows that none of the refused abuse reports was stored.
    EXPECT_EQ(backend.Admin("chat-reports"), "");
    EXPECT_EQ(player->Reload(), before);
    EXPECT_EQ(other->Reload(), othersBefore);

    // This client connects without logging in, so even a route that exists must be refused.
    Backend::BlockingClient stranger(backend.Address("game"), backend.Authority());
    EXPECT_THAT([&] { stranger.Call(Routes::CurrentMatchRoute); },
                testing::ThrowsMessage<Backend::Refusal>("Log in first"));
    // Only the all-zero token asks for a new account; a token nobody was given is refused.
    EXPECT_THAT([&] { backend.LogIn(UniqueId::Generate()); },
                testing::ThrowsMessage<Backend::Refusal>("The token is unknown"));
}

// A route that the client knows and the back end does not would fail only when a player first reaches that screen; a
// match server's route must answer at its own door, and only there.
TEST(Backend, ServesEveryRouteAtItsOwnDoor) {
    TestBackend backend;
    const auto player = backend.LogIn();
    // Match servers have a separate address, and this connection has not identified itself as one
    // of them.
    Backend::BlockingClient server(backend.MatchServersDoor(), backend.Authority());
    for (const auto& [route, kind] : GameServerRoutes) {
        // Every test logs in, and a second login here would end this one.
        if (kind == RouteKind::Push || route == std::string_view(Routes::AuthenticateUserRoute)) continue;
        // The body is not a valid one for most routes. Only the code matters here: anything but
        // QLT-404 proves that the route is known.
        const std::string atPlayers = player->ErrorOf(route);
        if (kind == RouteKind::Request) {
            EXPECT_NE(atPlayers, "QLT-404") << route;
            continue;
        }
        EXPECT_EQ(atPlayers, "QLT-404") << route;
        // ZRV-403 rather than QLT-404 shows that the route exists at this door, though this caller
        // may not use it.
        EXPECT_THAT([&] { server.Call(route, Json::Object()); },
                    testing::Throws<Backend::Refusal>(testing::Property(&Backend::Refusal::Code, "ZRV-403")))
            << route;
    }
}

TEST(Backend, ABrokenFrameClosesOnlyItsOwnConnection) {
    TestBackend backend;
    const auto bystander = backend.LogIn();
    // Three kinds of damage: bytes that are no proper frame, a frame whose JSON breaks off, and a
    // frame whose JSON is an array instead of an object.
    for (const std::string& bytes :
         {std::string("\x7F\xFF\xFF\xFF"), Platform::Wire::Frame("{\"id\":"), Platform::Wire::Frame("[1]")}) {
        // A new login for each kind, because the previous sender's connection is closed.
        const auto sender = backend.LogIn();
        sender->SendRaw(bytes);
        // Sending raw bytes reports nothing by itself; the closed connection shows at the next
        // request.
        EXPECT_THAT([&] { sender->Reload(); }, testing::ThrowsMessage<Error>(testing::HasSubstr("connection")));
        bystander->Reload();
    }
}

TEST(Backend, SellsAnUpgradeOnceAtTheClientsPrice) {
    TestBackend backend;
    const UniqueId token = backend.LogIn()->token;
    backend.Admin("grant all weapon/carbine 50");
    backend.Admin("grant all soft 5000");
    const auto player = backend.LogIn(token);

    const auto model = ModelOf(*player);
    // Read from the client's model before buying, so the level and both costs compared below are
    // those a player would have been shown.
    const auto step = model->Inventory().GetItem<WeaponDataItem>(ContentKey::IdOf("weapon/carbine"))->GetNextUpgrade();
    const Json order =
        Json::Object({{"upgradeId", ToJson(step->id)}, {"itemId", IdOf("weapon/carbine")}, {"partName", "master"}});
    EXPECT_EQ(player->ErrorOf(Routes::BuyWeaponUpgradeRoute, order), "");
    // The identical order is refused the second time, because that step has already been bought.
    EXPECT_EQ(player->ErrorOf(Routes::BuyWeaponUpgradeRoute, order), "ZRV-400");

    const auto after = ModelOf(*player);
    const auto carbine = after->Inventory().GetItem<WeaponDataItem>(ContentKey::IdOf("weapon/carbine"));
    EXPECT_EQ(carbine->GetCurrentLevel(), step->level);
    // 51 is the 50 granted plus the one that a new account owns.
    EXPECT_EQ(carbine->Amount(), 51 - *step->buyInfo.itemCurrencyCost);
    // The upgrade's experience may bring a level's prize, which the client grants itself too.
    model->Buy(*step);
    // Buy adds what the upgrade brings but leaves the price in the wallet, so the price is
    // subtracted here.
    EXPECT_EQ(after->SoftCurrency(), model->SoftCurrency() - *step->buyInfo.softCurrencyCost);
}

TEST(Backend, FillsABoughtLoadoutOnlyWithSpareItems) {
    TestBackend backend;
    const UniqueId token = backend.LogIn()->token;
    // The hero and the shotgun are the spare items, one of each; the currencies are there to pay
    // for the pack.
    for (const char* gift : {"hero/earthquake 1", "weapon/pump-shotgun 1", "soft 5000", "hard 5000"})
        backend.Admin(std::string("grant all ") + gift);
    const auto player = backend.LogIn(token);
    Calibration::InjectPackaged();
    // Takes the first loadout pack in the catalogue, whichever it is; the catalogue must hold at
    // least one.
    const auto pack = std::ranges::find(GameCatalog::Get().Packs(), StorePackData::PackCategory::Loadout,
                                        [](auto any) { return any->Category(); });

    player->CallInSync(Routes::BuyPackRoute, Json::Object({{"packId", ToJson((*pack)->GetUniqueId())}}));
    // Positions count from 0, so 1 is the loadout just bought.
    player->Call(Routes::AutoequipLoadoutRoute, Json::Object({{"LoadoutPosition", 1}}));
    const auto loadout = ModelOf(*player)->GetLoadouts().at(1);
    EXPECT_TRUE(loadout->ContainsItem(ContentKey::IdOf("hero/earthquake")) &&
                loadout->ContainsItem(ContentKey::IdOf("weapon/pump-shotgun")));
    // Nothing else is spare: the other items are in use in the first loadout, so these slots stay
    // empty rather than share them.
    EXPECT_FALSE(loadout->weapons.at(1) || loadout->consumables.at(0));
}

TEST(Backend, AnOperatorEquipsAnItemOnlyWhereItFits) {
    TestBackend backend;
    const UniqueId token = backend.LogIn()->token;
    // A consumable does not fit the character slot. The check on the character below shows that
    // this failed command left it in place.
    EXPECT_THROW(backend.Admin("equip all consumable/sentry Character"), Error);
    backend.Admin("equip all consumable/sentry PowerUp1");
    const auto player = backend.LogIn(token);

    const auto model = ModelOf(*player);
    const auto loadout = model->GetLoadouts().at(0);
    EXPECT_TRUE(loadout->IsEquippedInSlot(ContentKey::IdOf("consumable/sentry"), User::LoadoutSlots::PowerUp1));
    // The account was never granted the sentry; equipping it by command also makes it owned.
    EXPECT_TRUE(model->Inventory().GetItem(ContentKey::IdOf("consumable/sentry"))->Owned());
    EXPECT_TRUE(loadout->character) << "the failed command changed the loadout";
    // The item that gave way must lose its equipped mark too.
    EXPECT_FALSE(model->Inventory().GetItem(ContentKey::IdOf("consumable/grenade"))->Equipped());
}

TEST(Backend, AnOperatorFillsFurtherLoadoutsInTurn) {
    TestBackend backend;
    const UniqueId token = backend.LogIn()->token;
    // A new account has one loadout, and a command may only add the next in turn, so 3 is refused
    // until 2 exists.
    EXPECT_THROW(backend.Admin("equip-in all 3 hero/laser Character"), Error) << "the second is missing";
    EXPECT_THROW(backend.Admin("equip-in all 4 hero/laser Character"), Error) << "past the most a player may have";
    backend.Admin("equip-in all 2 hero/laser Character");
    backend.Admin("equip-in all 3 hero/poison Character");
    // The command counts loadouts from 1 and the list from 0, so this one replaces the laser at
    // index 1 and adds no fourth loadout.
    backend.Admin("equip-in all 2 hero/chain Character");

    const auto loadouts = ModelOf(*backend.LogIn(token))->GetLoadouts();
    ASSERT_EQ(loadouts.size(), 3u);
    EXPECT_FALSE(loadouts.at(0)->ContainsItem(ContentKey::IdOf("hero/chain")));
    EXPECT_TRUE(loadouts.at(1)->ContainsItem(ContentKey::IdOf("hero/chain")));
    EXPECT_TRUE(loadouts.at(2)->ContainsItem(ContentKey::IdOf("hero/poison")));
    EXPECT_TRUE(loadouts.at(2)->weapons.at(0)) << "a new loadout starts from the first, weapons and all";
}

// A connection that floods the back end is answered "too many" until it slows down; another is served meanwhile.
TEST(Backend, RequestsOfAConnectionAreLimitedAndOthersAreServed) {
    TestBackend backend;
    const auto flooder = backend.LogIn(), bystander = backend.LogIn();
    std::string frames;
    // Builds 300 requests into one burst of bytes, ids 1000 to 1299, sent without waiting for any
    // answer.
    for (int id = 1'000; id < 1'300; ++id)
        frames += Platform::Wire::Frame(
            Json::Object({{"id", id}, {"route", Routes::GetQuestsRoute}, {"body", Json::Object()}}).ToString());
    flooder->SendRaw(frames);
    // Asked without a balance, which would log in again first.
    EXPECT_EQ(flooder->ErrorOf(Routes::GetQuestsRoute, Json()), "ZRV-429");
    EXPECT_EQ(bystander->ErrorOf(Routes::GetQuestsRoute, Json()), "");

    // The answer that ends the wait is the one judged: each refused ask costs from the budget too, so asking once more
    // straight after a first served one could be refused again.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Starts as the refusal so that the loop is entered. If the deadline passes, it still holds
    // the refusal and the check after the loop fails instead of hanging.
    std::string error = "ZRV-429";
    while (error == "ZRV-429" && std::chrono::steady_clock::now() < deadline) {
        // The pause lets the budget recover faster than these asks spend it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        error = flooder->ErrorOf(Routes::GetQuestsRoute, Json());
    }
    EXPECT_EQ(error, "") << "a connection that waits is served again";
}

// Reports are kept in the database: each is small, each player files a few a day, and moderators read them by page.
TEST(Backend, AbuseReportsAreBoundedAndReadByPage) {
    TestBackend backend;
    const auto offender = backend.LogIn();
    const auto report = [&](TestPlayer& reporter, Json metadata) {
        return reporter.ErrorOf(Routes::ReportAbuseRoute, Json::Object({{"offenderPublicId", ToJson(offender->id)},
                                                                        {"reason", "harassmentOrStalking"},
                                                                        {"metadata", std::move(metadata)},
                                                                        {"stateHash", 0}}));
    };
    const auto huge = Json::Object({{"message", std::string(1'000'000, 'x')}});
    const auto small = Json::Object({{"message", "buy gems at my site"}});
    std::vector<std::unique_ptr<TestPlayer>> reporters;
    reporters.reserve(3);
    for (int count = 0; count < 3; ++count) reporters.push_back(backend.LogIn());
    // A report of a million characters is refused and does not count towards the day: the same
    // player still files twenty below.
    EXPECT_EQ(report(*reporters[0], huge), "ZRV-400");
    // Three players with twenty reports each make 60, enough for a full page and a part of the
    // next.
    for (const auto& reporter : reporters)
        for (int count = 0; count < 20; ++count) ASSERT_EQ(report(*reporter, small), "");
    EXPECT_EQ(report(*reporters[0], small), "ZRV-403") << "a day's reports are a score";

    const std::vector<std::string> first = Text::Split(backend.Admin("chat-reports"), '\n');
    // 50 reports, one to a line, and a last line that says how to go on.
    ASSERT_EQ(first.size(), 51u);
    EXPECT_THAT(first[0], testing::HasSubstr("buy gems at my site"));
    EXPECT_EQ(first.back(), "(50 of 60 reports; chat-reports 2 shows the next)");
    // The remaining 10 reports, without a closing line, since no page follows. Page 3 is empty,
    // while page 0 is refused because pages count from 1.
    EXPECT_EQ(Text::Split(backend.Admin("chat-reports 2"), '\n').size(), 10u);
    EXPECT_EQ(backend.Admin("chat-reports 3"), "");
    EXPECT_THROW(backend.Admin("chat-reports 0"), Backend::Refusal);

    // Moves the back end's clock on by one day.
    backend.Admin("clock 86400");
    EXPECT_EQ(report(*backend.LogIn(reporters[0]->token), small), "") << "and the next day's are new";
}

// Names are not unique: a command that names a player by a name that two share changes neither of them.
TEST(Backend, AnOperatorCommandRefusesANameThatSeveralPlayersShare) {
    TestBackend backend;
    const auto first = backend.LogIn(), second = backend.LogIn();
    for (TestPlayer* player : {first.get(), second.get()})
        player->Call(Routes::UpdateNameRoute, Json::Object({{"name", "Moderator"}}));
    EXPECT_THAT([&] { backend.Admin("grant Moderator hard 1000"); },
                testing::ThrowsMessage<Backend::Refusal>(testing::HasSubstr("2 players are named \"Moderator\"")));
    // Even a command that only reads refuses a shared name.
    EXPECT_THAT([&] { backend.Admin("wallet Moderator"); }, testing::Throws<Backend::Refusal>());

    // An id names exactly one player, so this works where the name did not; the first player's
    // balance must stay as it was.
    backend.Admin("grant " + second->id.ToString() + " hard 1000");
    EXPECT_EQ(ModelOf(*backend.LogIn(first->token))->HardCurrency(), first->profile["player"]["hardCurrency"].AsInt());
    EXPECT_THAT(backend.Admin("wallet " + second->id.ToString()), testing::StartsWith("soft "));
    const auto renamed = backend.LogIn(second->token);
    EXPECT_EQ(ModelOf(*renamed)->HardCurrency(), second->profile["player"]["hardCurrency"].AsInt() + 1000);
    // With the second player renamed, only one Moderator is left and the name is accepted again.
    renamed->Call(Routes::UpdateNameRoute, Json::Object({{"name", "Deputy"}}));
    EXPECT_THAT(backend.Admin("wallet Moderator"), testing::StartsWith("soft ")) << "a name that one player has";
}

TEST(Backend, PaysAMatchOnTheDeviceOnlyAVictorysCoinsWithinTheDaysLimit) {
    TestBackend backend;
    // Early in a day, so that the day's limits stand while the clock moves on by a match at a time.
    const std::string said = backend.Admin("clock 1");
    // The answer ends with the new time, so the text after its last space is parsed.
    const DateTime now = DateTime::TryParseIso(said.substr(said.rfind(' ') + 1)).value();
    // Moves to ten past midnight of the next day. From 22:00 that is 2 hours 10 minutes, or 7800
    // seconds.
    backend.Admin("clock " +
                  std::to_string(static_cast<int>((now.Date().AddDays(1).AddMinutes(10) - now).TotalSeconds())));
    const auto player = backend.LogIn();
    const auto before = ModelOf(*player);
    // The first league's victory pays 20 coins, twenty times a day.
    constexpr int reward = 20, limit = 20;
    // The same match reported twice is paid once, so the balance grows by 20 and not by 40.
    for (int report = 0; report < 2; ++report)
        player->Call(Routes::SendMatchEnded, OwnMatch(ToJson(player->id), "TutorialMatch1", 1));
    EXPECT_EQ(ModelOf(*player)->SoftCurrency(), before->SoftCurrency() + reward);

    // Reports faster than matches can be played: those that a few banked minutes allow, however many come.
    const auto Forge = [&](int report) {
        player->Call(Routes::SendMatchEnded,
                     OwnMatch(ToJson(player->id), ("forged-" + std::to_string(report)).c_str(), 100'000));
    };
    // Of these fifty, sent with the clock left alone, two are counted. With the tutorial match
    // that makes 3 matches and 3 * 20 = 60 coins.
    for (int report = 0; report < 50; ++report) Forge(report);
    EXPECT_EQ(ModelOf(*player)->SoftCurrency(), before->SoftCurrency() + 3 * reward);
    EXPECT_EQ(ModelOf(*player)->BattleStats().Matches(), 3);
    backend.Admin("clock 30");
    Forge(50);
    EXPECT_EQ(ModelOf(*player)->BattleStats().Matches(), 3) << "half a match's time";

    // A match's time apart, each is counted, within the day's limits.
    for (int report = 51; report < 100; ++report) {
        backend.Admin("clock 60");
        Forge(report);
    }
    const auto after = ModelOf(*player);
    // 20 victories at 20 coins each: 400 in all, the first three included.
    EXPECT_EQ(after->SoftCurrency(), before->SoftCurrency() + limit * reward);
    EXPECT_EQ(after->HardCurrency(), before->HardCurrency());
    EXPECT_EQ(std::tuple(after->Score(), after->Rank(), after->Trophies(), after->TrueElo()),
              std::tuple(before->Score(), before->Rank(), 0, before->TrueElo()));
    const User::BattleStatsProfile& stats = after->BattleStats();
    // The reports claimed wins and kills, yet none of them enters the statistics.
    EXPECT_EQ(std::tuple(stats.wins, stats.losses, stats.kills, stats.deaths), std::tuple(0, 0, 0, 0));
    EXPECT_EQ(stats.Matches(), 40) << "a day's matches on the device count as played, and no more";
    const auto dailyPoints = [](const User::PrivateProfile& profile) {
        const auto& chest = profile.GetChestInventory().GetDailyChest();
        // -1 stands for no daily chest, so the comparison also holds when there is none.
        return chest ? chest->currentUnlockPoints : -1;
    };
    EXPECT_EQ(dailyPoints(*after), dailyPoints(*before));
    // A victory reported by the device brings no chest either.
    EXPECT_TRUE(after->GetChestInventory().IsChestSlotEmpty(0));

    // The next day's limit is a new one.
    backend.Admin("clock 86400");
    const auto tomorrow = backend.LogIn(player->token);
    // A new match id, since a repeated one would not be paid whatever the day.
    tomorrow->Call(Routes::SendMatchEnded, OwnMatch(ToJson(player->id), "TutorialMatch2", 1));
    EXPECT_EQ(ModelOf(*tomorrow)->SoftCurrency(), after->SoftCurrency() + reward);
}
