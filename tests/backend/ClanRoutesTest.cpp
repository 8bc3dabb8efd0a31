/*
 * Plays several accounts against one running back end and checks what the clan, squad, sign-in and
 * ranking routes answer, push and refuse. A test usually logs players in through Ranked, founds a
 * clan with Found and lets the others join by applying. Actions go through Call, refusals are read
 * as codes through ErrorOf, and what other members hear is awaited with AwaitPush. What a player
 * holds comes from the profile of a login or Reload, which InSync also reads, so that profile has
 * to be current before a route that checks the balance. Tests of the weekly chest move the back
 * end's clock as well.
 */
#include "backend/server/Refusal.h"
#include "base/JsonMapping.h"
#include "data/Calibration.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "server/api/Routes.h"
#include "support/TestBackend.h"

#include <gmock/gmock.h>

using Routes = MetagameRoutes;

namespace {

// One flag sets both allowApplication and autoJoin: an open clan takes an applicant at once,
// without anyone approving, which is how most tests here fill a clan.
Json Settings(const std::string& name, bool open = true, bool horizontal = true) {
    return Json::Object(
        {{"name", name},
         {"description", "We play at night"},
         {"allowApplication", open},
         {"autoJoin", open},
         {"closed", false},
         {"country", "pt"},
         {"requiredElo", 0},
         {"badge", Json::Object({{"icon", 2}, {"colors", Json::Array({0.2, 0.7})}, {"isHorizontal", horizontal}})}});
}

// The hash is the exclusive or of the two balances: 100 soft and 10 hard give 110. It is worked
// out from the profile the test holds, so after anything that pays or charges the player, reload
// or log in again before calling this.
Json InSync(const TestPlayer& player) {
    const Json& balances = player.profile["player"];
    return Json::Object({{"stateHash", balances["softCurrency"].AsInt() ^ balances["hardCurrency"].AsInt()}});
}

// The key is a parameter because the routes name the same thing differently: an invitation wants
// InviteePublicID, a removal PlayerPublicID.
Json Target(const char* key, const TestPlayer& player) {
    return Json::Object({{key, ToJson(player.id)}});
}

/// Inviting needs a rank; each player here has one, and a name.
struct ClanRoutes : testing::Test {
    // The score is granted behind the player's back, so the same account logs in a second time by
    // its token, and the player returned has a profile that includes the new name and score.
    std::unique_ptr<TestPlayer> Ranked(const char* name) {
        auto player = backend.LogIn();
        player->Call(Routes::UpdateNameRoute, Json::Object({{"name", name}}));
        backend.Admin("grant " + player->id.ToString() + " score 2000");
        return backend.LogIn(player->token);
    }

    // Returns only the clan part of the answer; its publicId is what the other routes take as the
    // clan's id.
    Json Found(TestPlayer& founder, const std::string& name, bool open = true) {
        return founder.Call(Routes::CreateClanRoute, Settings(name, open))["clan"];
    }

    // GoogleTest builds a new fixture for each test, so no clan, name or clock setting carries
    // over. The tests rely on it: several found a clan of the same name, and one expects empty
    // rankings at first.
    TestBackend backend;
};

} // namespace

// Follows one clan from founding to its end. The steps build on each other: Boris has to be
// promoted before the founder leaves, and Cyril has to be free of his own clan before he is
// invited.
TEST_F(ClanRoutes, AClanIsFoundedJoinedRunAndLeft) {
    const auto ana = Ranked("Anaïs"), bo = Ranked("Boris"), cy = Ranked("Cyril");
    const Json clan = Found(*ana, "Night Owls");
    // The country was sent as "pt" and comes back in capitals.
    EXPECT_EQ(clan["metadata"]["country"], "PT");
    EXPECT_EQ(clan["metadata"]["badge"]["isHorizontal"], true);
    // A second clan with the flag turned off shows that the badge's direction is stored as sent
    // and isn't just a constant true.
    EXPECT_EQ(cy->Call(Routes::CreateClanRoute,
                       Settings("Stacked Owls", true, false))["clan"]["metadata"]["badge"]["isHorizontal"],
              false);
    // Cyril has to leave: a player who has a clan can't be invited to another. It also ends his
    // clan, whose name would match the search for "owl" below, where the first hit has to be the
    // Night Owls.
    cy->Call(Routes::LeaveClanRoute);
    EXPECT_EQ(clan["owner"]["name"], "Anaïs");
    // The profile gives the rank as a number, 5 for the commander, while the roster further down
    // gives it as text.
    EXPECT_EQ(ana->Reload()["clan"]["level"], 5);

    // Part of a name is enough and capitals don't matter: "owl" finds "Night Owls".
    EXPECT_EQ(bo->Call(Routes::SearchClansRoute, Json::Object({{"Name", "owl"}}))["clans"].Items().at(0)["id"],
              clan["publicId"]);
    EXPECT_TRUE(
        bo->Call(Routes::ApplyForMembershipRoute, Json::Object({{"clanId", clan["publicId"]}}))["approved"].AsBool());
    ana->AwaitPush(Routes::ClanChangedPushRoute);
    EXPECT_EQ(ana->Call(Routes::InviteToClanRoute, Target("InviteePublicID", *cy))["code"], "200");
    EXPECT_EQ(cy->AwaitPush(Routes::InviteToClanPushRoute)["publicId"], clan["publicId"]);
    // The invitation is kept in the profile besides being pushed, so a player who missed the push
    // still finds it.
    EXPECT_EQ(cy->Reload()["clan"]["pendingInvites"].Size(), 1u);
    cy->Call(Routes::ApproveDenyMembershipInvitationRoute,
             Json::Object({{"ClanID", clan["publicId"]}, {"Action", "approve"}}));

    ana->Call(Routes::PromoteDemoteRoute, Json::Object({{"PlayerPublicID", ToJson(bo->id)}, {"Action", "promote"}}));
    bo->AwaitPush(Routes::PromoteDemotePushRoute);
    ana->Call(Routes::MessageClanRoute, Json::Object({{"Title", "Tonight"}, {"Message", "Chest run at nine"}}));
    EXPECT_EQ(cy->AwaitPush(Routes::MessageClanPushRoute)["senderName"], "Anaïs");
    ana->Call(Routes::DeleteMembershipRoute, Target("PlayerPublicID", *cy));
    cy->AwaitPush(Routes::DeleteMembershipPushRoute);
    // A player without a clan has the empty id here, not a missing field.
    EXPECT_TRUE(cy->Reload()["player"]["clanId"] == ToJson(UniqueId::Empty));

    // Two are left, Anaïs and Boris, since Cyril was put out. The founder comes first, so index 1
    // is Boris with his new rank.
    const Json roster = ana->Call(Routes::GetClanRoute, Json::Object({{"ClanID", clan["publicId"]}}))["clan"]["roster"];
    ASSERT_EQ(roster.Size(), 2u);
    EXPECT_EQ(roster.Items().at(1)["level"], "seniorMember");
    EXPECT_EQ(bo->Reload()["clan"]["messages"].Items().at(0)["title"], "Tonight");

    // The commander who leaves hands the clan to the next in rank.
    ana->Call(Routes::LeaveClanRoute);
    // Awaiting the push first makes sure the handover has been announced before Boris's profile is
    // read.
    bo->AwaitPush(Routes::LeaveClanPushRoute);
    EXPECT_EQ(bo->Reload()["clan"]["level"], 5);
    bo->Call(Routes::LeaveClanRoute);
    // With its last member gone the clan is gone too: the route answers with a null clan, not with
    // an error.
    EXPECT_TRUE(ana->Call(Routes::GetClanRoute, Json::Object({{"ClanID", clan["publicId"]}}))["clan"].IsNull());
}

// A newcomer reaches clans in the first session: at the first rank she may found one, and another join it.
TEST_F(ClanRoutes, ANewcomerMayFoundAClanAndAnotherJoinIt) {
    const auto founder = backend.LogIn(), joiner = backend.LogIn();
    const Json clan = Found(*founder, "Rookies");
    ASSERT_FALSE(clan.IsNull());
    EXPECT_TRUE(joiner->Call(Routes::ApplyForMembershipRoute, Json::Object({{"clanId", clan["publicId"]}}))["approved"]
                    .AsBool());
    EXPECT_EQ(joiner->Reload()["player"]["clanId"], clan["publicId"]);
}

// Anaïs leads the Night Owls with Boris and Cyril as plain members, Dinah leads a clan closed to
// applications, Evelyn has a rank but no clan, and the rookie has neither.
TEST_F(ClanRoutes, RefusesEachActionToAPlayerWithoutTheRight) {
    const auto ana = Ranked("Anaïs"), bo = Ranked("Boris"), cy = Ranked("Cyril"), di = Ranked("Dinah");
    const auto eve = Ranked("Evelyn");
    const auto rookie = backend.LogIn();
    const Json clan = Found(*ana, "Night Owls");
    const Json closed = Found(*di, "Closed Doors", false);
    const Json& clanId = clan["publicId"];
    bo->Call(Routes::ApplyForMembershipRoute, Json::Object({{"clanId", clanId}}));
    cy->Call(Routes::ApplyForMembershipRoute, Json::Object({{"clanId", clanId}}));
    const Json promote = Json::Object({{"PlayerPublicID", ToJson(cy->id)}, {"Action", "promote"}});
    const Json message = Json::Object({{"Title", "Hi"}, {"Message", "All"}});

    // A missing right is answered with ZRV-403. The last row differs: Evelyn is free to found a
    // clan, so only the name is left to object to, two letters between blanks, and that is a bad
    // request, ZRV-400.
    const std::tuple<TestPlayer*, const char*, Json, const char*> cases[] = {
        {bo.get(), Routes::CreateClanRoute, Settings("Second"), "ZRV-403"},
        {di.get(), Routes::CreateClanRoute, Settings("night owls"), "ZRV-403"},
        {ana.get(), Routes::ApplyForMembershipRoute, Json::Object({{"clanId", closed["publicId"]}}), "ZRV-403"},
        {bo.get(), Routes::UpdateClanRoute, Settings("Night Owls"), "ZRV-403"},
        {bo.get(), Routes::PromoteDemoteRoute, promote, "ZRV-403"},
        {bo.get(), Routes::DeleteMembershipRoute, Target("PlayerPublicID", *cy), "ZRV-403"},
        {cy.get(), Routes::DeleteMembershipRoute, Target("PlayerPublicID", *ana), "ZRV-403"},
        {ana.get(), Routes::DeleteMembershipRoute, Target("PlayerPublicID", *di), "ZRV-403"},
        {bo.get(), Routes::InviteToClanRoute, Target("InviteePublicID", *rookie), "ZRV-403"},
        {ana.get(), Routes::InviteToClanRoute, Target("InviteePublicID", *di), "ZRV-403"},
        {bo.get(), Routes::MessageClanRoute, message, "ZRV-403"},
        {rookie.get(), Routes::MessageClanRoute, message, "ZRV-403"},
        {rookie.get(), Routes::LeaveClanRoute, Json::Object(), "ZRV-403"},
        {rookie.get(), Routes::ApproveDenyMembershipInvitationRoute,
         Json::Object({{"ClanID", clanId}, {"Action", "approve"}}), "ZRV-403"},
        {bo.get(), Routes::OpenClanChestRoute, InSync(*bo), "ZRV-403"},
        {eve.get(), Routes::CreateClanRoute, Settings(" ab "), "ZRV-400"},
    };
    // The rows share one back end and are independent only because each is refused. If one went
    // through, later rows would start from a changed clan, so look at the first failure first.
    for (const auto& [player, route, body, code] : cases)
        EXPECT_EQ(player->ErrorOf(route, body), code) << route << " " << body.ToString();

    // A message is allowed once in a cooldown.
    ana->Call(Routes::MessageClanRoute, message);
    EXPECT_EQ(ana->ErrorOf(Routes::MessageClanRoute, message), "ZRV-403");
    // An error code alone doesn't prove that nothing happened. Three members, none of them a
    // senior, show that the refused removals and promotions left the clan as it was.
    const Json roster = ana->Call(Routes::GetClanRoute, Json::Object({{"ClanID", clanId}}))["clan"]["roster"];
    EXPECT_EQ(roster.Size(), 3u);
    for (const Json& member : roster.Items()) EXPECT_NE(member["level"], "seniorMember");
}

namespace {

/// Moves the back end's clock to some minutes past the next midnight of that weekday.
void MoveClockTo(const TestBackend& backend, int weekday) {
    // The command moves the clock by a number of seconds and ends its reply with the new time.
    // Moving it by one second is thus a way to read it: the time is what follows the last blank.
    const std::string said = backend.Admin("clock 1");
    const DateTime now = DateTime::TryParseIso(said.substr(said.rfind(' ') + 1)).value();
    // The ten minutes keep the clock clear of the turn of the day. From a Wednesday at 15:00 to
    // Friday is 33 hours and 10 minutes, so the command sent is "clock 119400".
    const DateTime next = GameInfo::GameClan::ClanChest::NextStartOf(weekday, now).AddMinutes(10);
    backend.Admin("clock " + std::to_string(static_cast<int>((next - now).TotalSeconds())));
}

// A result with a single line, in which the player reports their own win; only the match id and
// the kills vary.
Json OwnMatch(const TestPlayer& player, const char* matchId, int kills) {
    const Json line = Json::Object({{"playerPublicId", ToJson(player.id)},
                                    {"winner", true},
                                    {"eloDelta", 10},
                                    {"scoreDelta", 50},
                                    {"kills", kills}});
    return Json::Object(
        {{"players", Json::Array({line})}, {"matchId", matchId}, {"gameMode", "TeamDeathMatch"}, {"tie", false}});
}

} // namespace

// Goes through one week of the chest: kills on a contribution day, opening on the collect day, and
// an empty count when contributions start again. Days and kill numbers come from the rules, so the
// test follows them when they change.
TEST_F(ClanRoutes, KillsOnContributionDaysFillAChestThatEachContributorOpensOnce) {
    Calibration::InjectPackaged();
    const auto& chest = GameCatalog::Rules().clan.chest;
    // The clock is moved before anyone logs in, so that the clan is founded and the kills are
    // counted on a contribution day.
    MoveClockTo(backend, chest.contributionStartDay);
    auto ana = Ranked("Anaïs"), bo = Ranked("Boris");
    const Json clanId = Found(*ana, "Night Owls")["publicId"];
    bo->Call(Routes::ApplyForMembershipRoute, Json::Object({{"clanId", clanId}}));

    // The kills of a match on the player's own device are the player's word alone: they count for nothing.
    ana->Call(Routes::SendMatchEnded, OwnMatch(*ana, "m1", 7));
    // Adds exactly the kills of the first step, so the total below also proves that the match was
    // left out: were the step 100, counting its 7 kills would give 107.
    backend.Admin("clan-kills " + ana->id.ToString() + " " + std::to_string(chest.requiredKills.at(0)));
    const Json counted = ana->Call(Routes::GetClanRoute, Json::Object({{"ClanID", clanId}}))["clan"]["clanChest"];
    EXPECT_EQ(counted["totalKills"], chest.requiredKills.at(0));
    EXPECT_EQ(counted["members"].Size(), 2u) << "every member is listed, with no kills if need be";
    // The match may have changed the balances. With a fresh hash, the day is the reason left for
    // the refusal.
    ana->Reload();
    EXPECT_EQ(ana->ErrorOf(Routes::OpenClanChestRoute, InSync(*ana)), "ZRV-403") << "not before the collect day";

    MoveClockTo(backend, chest.collectRewardStartDay);
    ana = backend.LogIn(ana->token);
    bo = backend.LogIn(bo->token);
    const Json opened = ana->Call(Routes::OpenClanChestRoute, InSync(*ana));
    const int soft = opened["reward"]["currency"]["soft"].AsInt();
    EXPECT_GT(soft, 0);
    // This profile dates from the login before the chest was opened, so it still holds the balance
    // without the reward.
    const int before = ana->profile["player"]["softCurrency"].AsInt();
    EXPECT_EQ(ana->Reload()["player"]["softCurrency"].AsInt(), before + soft);
    EXPECT_EQ(ana->ErrorOf(Routes::OpenClanChestRoute, InSync(*ana)), "ZRV-403") << "only once";
    // Boris is listed among the chest's members, but with no kills; being in the clan isn't enough
    // to open it.
    EXPECT_EQ(bo->ErrorOf(Routes::OpenClanChestRoute, InSync(*bo)), "ZRV-403") << "only those who took part";

    // The week turns at the next contribution day.
    MoveClockTo(backend, chest.contributionStartDay);
    ana = backend.LogIn(ana->token);
    EXPECT_EQ(ana->Call(Routes::GetClanRoute, Json::Object({{"ClanID", clanId}}))["clan"]["clanChest"]["totalKills"],
              0);
}

// Five clanmates for four places: the fifth meets the full squad but still hears of it and sees it
// listed. The outsider is in no clan.
TEST_F(ClanRoutes, SquadsOfClanmatesAreAnnouncedToTheWholeClanAndHoldFour) {
    std::vector<std::unique_ptr<TestPlayer>> clan;
    for (const char* name : {"Anaïs", "Boris", "Cyril", "Dinah", "Evelyn"}) clan.push_back(Ranked(name));
    const Json clanId = Found(*clan[0], "Night Owls")["publicId"];
    for (size_t index = 1; index < clan.size(); ++index)
        clan[index]->Call(Routes::ApplyForMembershipRoute, Json::Object({{"clanId", clanId}}));
    const auto outsider = Ranked("Fabio");

    const Json squad =
        clan[0]->Call(Routes::CreateSquadRoute, Json::Object({{"ClanID", clanId}, {"MatchType", "Casual"}}));
    const Json& squadId = squad["squadId"];
    EXPECT_EQ(clan[0]->AwaitPush(Routes::UpdateSquadPushRoute)["squadId"], squadId) << "the actor hears it too";
    // The first push comes from the creation, when the squad holds only its creator.
    EXPECT_EQ(clan[1]->AwaitPush(Routes::UpdateSquadPushRoute)["members"].Size(), 1u);
    // Indexes 1 to 3 join the creator and fill the four places.
    for (size_t index = 1; index < 4; ++index)
        clan[index]->Call(Routes::JoinSquadRoute, Json::Object({{"SquadID", squadId}}));
    // The two codes tell the cases apart: a clanmate finds the squad full, ZRV-500, while the
    // outsider lacks the right, ZRV-403, although the squad is just as full for him.
    EXPECT_EQ(clan[4]->ErrorOf(Routes::JoinSquadRoute, Json::Object({{"SquadID", squadId}})), "ZRV-500");
    EXPECT_EQ(outsider->ErrorOf(Routes::JoinSquadRoute, Json::Object({{"SquadID", squadId}})), "ZRV-403");
    EXPECT_EQ(outsider->ErrorOf(Routes::GetClanSquadsRoute, Json::Object({{"ClanID", clanId}})), "ZRV-403");
    const Json listed = clan[4]->Call(Routes::GetClanSquadsRoute, Json::Object({{"ClanID", clanId}}))["squads"];
    ASSERT_EQ(listed.Size(), 1u);
    EXPECT_EQ(listed.Items().at(0)["members"].Size(), 4u);

    for (size_t index = 0; index < 4; ++index)
        clan[index]->Call(Routes::LeaveSquadRoute, Json::Object({{"SquadID", squadId}}));
    // A squad that everyone has left disappears from the list instead of staying there empty.
    EXPECT_EQ(clan[4]->Call(Routes::GetClanSquadsRoute, Json::Object({{"ClanID", clanId}}))["squads"].Size(), 0u);
}

TEST_F(ClanRoutes, OnlyTheLeaderOfAReadySquadStartsItsSearch) {
    const auto ana = Ranked("Anaïs"), bo = Ranked("Boris"), outsider = Ranked("Fabio");
    const Json clanId = Found(*ana, "Night Owls")["publicId"];
    bo->Call(Routes::ApplyForMembershipRoute, Json::Object({{"clanId", clanId}}));
    const Json squadId =
        ana->Call(Routes::CreateSquadRoute, Json::Object({{"ClanID", clanId}, {"MatchType", "Casual"}}))["squadId"];
    bo->Call(Routes::JoinSquadRoute, Json::Object({{"SquadID", squadId}}));
    // Gives the error code of a search, or an empty text when it is accepted. The body needs the
    // balance hash as well as the squad.
    const auto search = [&](TestPlayer& player, const char* route) {
        Json body = InSync(player);
        body.Set("SquadID", squadId);
        return player.ErrorOf(route, body);
    };
    // Boris joined after the leader, so he is at index 1.
    const auto statusOfBo = [](const Json& squad) { return squad["members"].Items().at(1)["status"]; };
    // Three players are logged in, but only the two of this clan are counted.
    EXPECT_EQ(ana->Call(Routes::GetMemberOnlineRoute)["count"], 2);
    EXPECT_EQ(outsider->ErrorOf(Routes::GetMemberOnlineRoute), "ZRV-403");

    EXPECT_EQ(search(*ana, Routes::FindCasualSquadMatchRoute), "ZRV-403") << "Boris is not ready";
    const Json ready = bo->Call(Routes::SetSquadMemberReadyRoute);
    const Json changed =
        ana->Call(Routes::ChangeSquadGameModeRoute, Json::Object({{"SquadID", squadId}, {"MatchType", "Ranked"}}));
    // Compares the two states with each other, so the test doesn't depend on how a status is
    // written.
    EXPECT_NE(statusOfBo(ready), statusOfBo(changed)) << "a new mode asks everyone again";
    EXPECT_EQ(changed["matchType"], "Ranked");
    EXPECT_EQ(outsider->ErrorOf(Routes::ChangeSquadGameModeRoute,
                                Json::Object({{"SquadID", squadId}, {"MatchType", "Casual"}})),
              "ZRV-403");
    EXPECT_EQ(outsider->ErrorOf(Routes::SetSquadMemberReadyRoute), "ZRV-403");

    // The new mode took back his readiness. Without this second call both searches below could be
    // refused because of him, and the first would prove nothing about the leader.
    bo->Call(Routes::SetSquadMemberReadyRoute);
    EXPECT_EQ(search(*bo, Routes::FindSquadMatchRoute), "ZRV-403") << "only the leader searches";
    // Anaïs never set herself ready: the search waits for the other members, not for the leader.
    EXPECT_EQ(search(*ana, Routes::FindCasualSquadMatchRoute), "");
}

// One put out of the clan, or leaving it, could otherwise still set ready and be seated with the squad.
TEST_F(ClanRoutes, AMemberWhoIsKickedOrLeavesTheClanLeavesTheSquad) {
    const auto ana = Ranked("Anaïs"), bo = Ranked("Boris"), cy = Ranked("Cyra");
    const Json clanId = Found(*ana, "Night Owls")["publicId"];
    const Json squadId =
        ana->Call(Routes::CreateSquadRoute, Json::Object({{"ClanID", clanId}, {"MatchType", "Casual"}}))["squadId"];
    // The clan comes first, since a squad takes only clanmates.
    for (TestPlayer* member : {bo.get(), cy.get()}) {
        member->Call(Routes::ApplyForMembershipRoute, Json::Object({{"clanId", clanId}}));
        member->Call(Routes::JoinSquadRoute, Json::Object({{"SquadID", squadId}}));
    }
    // Reads the squad as the clan sees it. If there isn't exactly one squad the count is 0, so a
    // squad that vanished shows up as a wrong number and not as a failed access.
    const auto members = [&] {
        const Json squads = ana->Call(Routes::GetClanSquadsRoute, Json::Object({{"ClanID", clanId}}))["squads"];
        return squads.Size() == 1 ? squads.At(0)["members"].Size() : 0;
    };
    ASSERT_EQ(members(), 3u);

    // Asked without a balance, so that no new login takes anyone out of the squad on the way.
    const auto setReady = [](TestPlayer& player) { return player.ErrorOf(Routes::SetSquadMemberReadyRoute, Json()); };
    // No squad route is called for Boris here, nor for Cyra below: losing the clan is what takes
    // them out, and the count falls from 3 to 2 to 1.
    ana->Call(Routes::DeleteMembershipRoute, Target("PlayerPublicID", *bo));
    EXPECT_EQ(members(), 2u);
    EXPECT_EQ(setReady(*bo), "ZRV-403");
    cy->Call(Routes::LeaveClanRoute);
    EXPECT_EQ(members(), 1u);
    EXPECT_EQ(setReady(*cy), "ZRV-403");
    EXPECT_EQ(setReady(*ana), "") << "the leader's squad stands";
}

// Each refusal has its own code: 445 for a sign-in no account is linked to, 447 for one that
// belongs to another account, 446 for an account that already has one, 444 for a wrong token and
// 449 for a missing one.
TEST_F(ClanRoutes, ASignInIsLinkedToOneGameAccountWhichItFindsAgain) {
    const auto ana = backend.LogIn(), bo = backend.LogIn();
    const auto sign = [](const char* id, const char* token) {
        return Json::Object({{"providerId", id}, {"providerToken", token}});
    };
    EXPECT_EQ(ana->ErrorOf(Routes::GetPlayerWithFacebookIDRoute, sign("sn-1", "t1")), "ZRV-445");
    ana->Call(Routes::LinkFacebookAccountRoute, sign("sn-1", "t1"));
    EXPECT_EQ(bo->ErrorOf(Routes::LinkFacebookAccountRoute, sign("sn-1", "t1")), "ZRV-447");
    EXPECT_EQ(ana->ErrorOf(Routes::LinkFacebookAccountRoute, sign("sn-2", "t2")), "ZRV-446");
    EXPECT_EQ(bo->ErrorOf(Routes::GetPlayerWithFacebookIDRoute, sign("sn-1", "forged")), "ZRV-444");
    EXPECT_EQ(bo->ErrorOf(Routes::GetPlayerWithFacebookIDRoute, Json::Object({{"providerId", "sn-1"}})), "ZRV-449");
    // The same id and token, known to one service, are unknown to the other: links are kept apart
    // by service.
    EXPECT_EQ(bo->ErrorOf(Routes::GetPlayerWithGooglePlayIDRoute, sign("sn-1", "t1")), "ZRV-445") << "per service";

    // The token handed out logs in as the linked account.
    const Json found = bo->Call(Routes::GetPlayerWithFacebookIDRoute, sign("sn-1", "t1"))["response"];
    EXPECT_EQ(found["publicId"], ToJson(ana->id));
    // Boris asked, yet the login leads to Anaïs's account: this is how a player gets an account
    // back on another device.
    EXPECT_EQ(backend.LogIn(FromJson<UniqueId>(found["accessToken"]))->id, ana->id);
}

TEST_F(ClanRoutes, RankingsNameClansFromTheirRecordsAndLeaveOutPlayersWithoutOne) {
    const auto ana = Ranked("Anaïs"), bo = Ranked("Boris");
    const Json page = Json::Object({{"pageSize", 3}});
    // Two ranked players exist but no clan does, so the clan rankings have to be empty rather than
    // list nameless entries.
    for (const char* route : {Routes::GetTopClansGlobalRoute, Routes::GetTopClansLocalRoute})
        EXPECT_EQ(ana->Call(route, page)["ranking"].Size(), 0u) << route;

    Found(*ana, "Night Owls");
    for (const char* route : {Routes::GetTopClansGlobalRoute, Routes::GetTopClansLocalRoute}) {
        const Json ranking = bo->Call(route, page)["ranking"];
        ASSERT_EQ(ranking.Size(), 1u) << route;
        EXPECT_EQ(ranking.At(0)["name"].AsText(), "Night Owls");
    }
    // The players' rankings name each one's clan, or none.
    const Json players = bo->Call(Routes::GetTopGlobalRoute, page)["ranking"];
    // A player without a clan has an empty clanName, so the field can be read as text for
    // everyone.
    for (const Json& entry : players.Items())
        EXPECT_EQ(entry["clanName"].AsText(), entry["name"].AsText() == "Anaïs" ? "Night Owls" : "")
            << entry["name"].AsText();
}

// The database ranks the clans and the answer reads only the page's records; the caller's own clan comes with its
// place, wherever it stands.
TEST_F(ClanRoutes, ClanRankingsArePagesOfTheDatabasesOrder) {
    const auto ana = Ranked("Anaïs"), bo = Ranked("Boris"), cy = Ranked("Cyra");
    // Founded in the order Boris, Anaïs, Cyra but ranked by trophies as Anaïs 300, Boris 200, Cyra
    // 100, so an answer in the order of founding would fail.
    const std::pair<TestPlayer*, int> founders[] = {{bo.get(), 200}, {ana.get(), 300}, {cy.get(), 100}};
    for (const auto& [founder, trophies] : founders) {
        Found(*founder, founder->profile["player"]["name"].AsText() + "'s Own");
        backend.Admin("grant " + founder->id.ToString() + " trophies " + std::to_string(trophies));
    }
    // Cyra's clan is last, which puts it outside a page of one and shows that it is sent
    // separately.
    const auto last = backend.LogIn(cy->token);
    for (const char* route : {Routes::GetTopClansGlobalRoute, Routes::GetTopClansLocalRoute}) {
        const Json top = last->Call(route, Json::Object({{"pageSize", 1}}));
        ASSERT_EQ(top["ranking"].Size(), 1u) << route;
        EXPECT_EQ(top["ranking"].At(0)["name"], "Anaïs's Own") << route;
        EXPECT_EQ(top["clan"]["name"], "Cyra's Own") << route;
        // Places count from 1, and with a single member the clan's elo is just her 100 trophies;
        // the score of 2000 from Ranked plays no part.
        EXPECT_EQ(top["clan"]["position"], 3) << route;
        EXPECT_EQ(top["clan"]["elo"], 100) << route;
        // A page larger than the ranking returns the three clans there are.
        const Json all = last->Call(route, Json::Object({{"pageSize", 10}}))["ranking"];
        ASSERT_EQ(all.Size(), 3u) << route;
        EXPECT_EQ(all.At(1)["name"], "Boris's Own") << route;
    }
}
