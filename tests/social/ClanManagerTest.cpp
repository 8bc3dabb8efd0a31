/*
 * Tests how the clan manager turns server answers and pushes into squad, member and invitation
 * state. The fixture connects a client to a test server, signs a player in and adds the
 * application states, the event hub and the manager as components. A test sends a push or answers
 * a fetch, the manager updates its data and raises events, and the fixture collects their names in
 * one shared list. That list is compared in order, so both the choice of events and their sequence
 * are fixed.
 */
#include "social/ClanManager.h"

#include "base/JsonMapping.h"
#include "core/FiniteStateMachine.h"
#include "data/EventHub.h"
#include "data/SignedInPlayer.h"
#include "server/ConnectedClient.h"

namespace {

using Constants::AppState;
using testing::ElementsAre;
using Routes = MetagameHandlerClient;

struct AppStates final : Framework::FiniteStateMachine<AppState> {
    ENGINE_COMPONENT(AppStates)
};
DESCRIBE(AppStates, ADDED_BY_CODE)

struct Clans : ConnectedClient, SignedInPlayer {
    /// The player is in a clan, on the home screen, and the server has answered that there are no squads.
    void SetUp() override {
        // Comes first because the app, client and server used below belong to this base.
        ConnectedClient::SetUp();
        states = app->AddComponent<AppStates>();
        hub = app->AddComponent<EventHub>();
        clans = app->AddComponent<ClanManager>();
        // Lets the new components start before the state changes and the events are registered.
        StepFrames();
        states->GoToState(AppState::Home);
        player->SetClanId(Id("clan"));
        hub->RegisterEvents();
        // Answers the squad fetch that is pending by now. The listeners are added after it, so the
        // recorded names do not include this first refresh.
        AnswerSquads({});

        for (const auto& [event, name] : {std::pair{&clans->EventSquadCreated, "created"},
                                          {&clans->EventJoinedSquad, "joined"},
                                          {&clans->EventLeftSquad, "left"},
                                          {&clans->EventSquadChangedGameMode, "mode"},
                                          {&clans->EventSquadStatus, "status"},
                                          {&clans->EventGenericSquadUpdate, "update"}})
            event->Add([this, name] { heard.emplace_back(name); });
        // Recorded apart from the others, since its name depends on whether the player has a squad
        // at the moment it is raised.
        clans->EventUpdateLocalPlayerSquad.Add(
            [this] { heard.emplace_back(clans->LocalPlayerSquad() ? "local" : "no local"); });
    }

    // Needs a squad request on its way, as it answers the next one the server receives. It returns
    // once the manager has announced the refreshed list, so the caller can check the squads at
    // once.
    void AnswerSquads(std::vector<Json> squads) {
        bool refreshed = false;
        const Tracked listener;
        clans->EventUpdateLocalPlayerSquad.Add(&listener, [&] { refreshed = true; });
        server.Answer(server.NextRequest(), Json::Object({{"squads", Json::Array(std::move(squads))}}));
        EXPECT_TRUE(server.Until([&] { return refreshed; }));
    }

    /// The events that the push raised.
    std::vector<std::string> Push(const char* route, Json body = Json::Object()) {
        bool arrived = false;
        const Tracked listener;
        client->EventPushReceived.Add(&listener, [&] { arrived = true; });
        // Cleared just before sending, so the result holds the events of this push alone. The
        // names stay in the list until the next push clears them.
        heard.clear();
        server.Push(route, std::move(body));
        EXPECT_TRUE(server.Until([&] { return arrived; }));
        return heard;
    }

    // Uses the same squad id in every call, so pushes made from it one after another describe
    // changes to a single squad.
    static Json Squad(const std::vector<UniqueId>& members, GameType type = GameType::Casual,
                      std::string status = "idle") {
        Clan::Squad squad{.squadId = Id("squad"), .matchType = type, .status = std::move(status)};
        for (const UniqueId member : members) squad.members.push_back({.publicId = member});
        return ToJson(squad);
    }

    Ref<AppStates> states;
    Ref<EventHub> hub;
    Ref<ClanManager> clans;
    std::vector<std::string> heard;
};

TEST_F(Clans, EachSquadPushIsAnnouncedByWhatChanged) {
    const UniqueId me = player->PublicId(), bea = Id("bea");
    const auto update = [&](Json squad) { return Push(Routes::UpdateSquadPushRoute, std::move(squad)); };
    std::vector<AppState> entered;
    // Notes the states entered, to show that joining a squad also moves the application to
    // PreBattle.
    hub->OnEnterState.Add([&](AppState, AppState state) { entered.push_back(state); });

    EXPECT_THAT(update(Squad({bea})), ElementsAre("created"));
    // The player's own squad is refreshed before the change is named, so a listener for "joined"
    // already finds it in place.
    EXPECT_THAT(update(Squad({bea, me})), ElementsAre("local", "joined"));
    EXPECT_THAT(entered, ElementsAre(AppState::PreBattle));
    EXPECT_THAT(update(Squad({bea, me})), ElementsAre("local", "update"));
    // From here one property changes at a time: first the game mode, then the status. A push that
    // changes nothing is reported as "update".
    EXPECT_THAT(update(Squad({bea, me}, GameType::Ranked)), ElementsAre("local", "mode"));
    EXPECT_THAT(update(Squad({bea, me}, GameType::Ranked, "searching")), ElementsAre("local", "status"));
    EXPECT_THAT(update(Squad({bea, me}, GameType::Ranked, "")), ElementsAre("local", "status"));
    Json noStatus = Squad({bea, me}, GameType::Ranked);
    noStatus.Take("status");
    EXPECT_THAT(update(noStatus), ElementsAre("local", "status")) << "a missing status is not an empty one";
    // The same body again: missing compared with missing is no change.
    EXPECT_THAT(update(noStatus), ElementsAre("local", "update"));

    // This push carries just the squad's id; the manager sets the status "ingame" by itself.
    Push(Routes::FindSquadMatchPushRoute, Json::Object({{"squadId", Id("squad").ToString()}}));
    EXPECT_EQ(clans->LocalPlayerSquad()->status, "ingame");

    // The player is no longer among the members, so the local squad goes first and "left" follows.
    // The squad itself stays listed until its last member leaves with the next push.
    EXPECT_THAT(update(Squad({bea})), ElementsAre("no local", "left"));
    EXPECT_THAT(update(Squad({})), ElementsAre("left"));
    EXPECT_TRUE(clans->Squads().empty());
    // Even a squad that is already empty is listed when it is new.
    EXPECT_THAT(update(Squad({})), ElementsAre("created"));
    EXPECT_EQ(clans->Squads().size(), 1u);
}

TEST_F(Clans, AMatchHearsNoPushesAndSquadsAreFetchedOnTheWayBack) {
    states->GoToState(AppState::Battle);
    // In battle the push arrives at the client but raises none of the recorded events.
    EXPECT_TRUE(Push(Routes::UpdateSquadPushRoute, Squad({Id("bea")})).empty());
    // Leaving the battle makes the manager fetch the squads anew, which is the request answered on
    // the next line.
    states->GoToState(AppState::Main);
    AnswerSquads({Squad({player->PublicId()})});
    EXPECT_THAT(heard, ElementsAre("created", "local"));

    // Losing the membership clears the local squad, the player's clan id and the squad list
    // together.
    EXPECT_THAT(Push(Routes::DeleteMembershipPushRoute), ElementsAre("no local"));
    EXPECT_TRUE(player->ClanId().IsEmpty());
    EXPECT_TRUE(clans->Squads().empty());
}

TEST_F(Clans, MembersAreOrderedByTrophiesAndFollowPresence) {
    const auto member = [](UniqueId id, const char* name, int trophies) {
        return std::make_shared<Clan::Player>(
            Clan::Player{.publicId = id, .name = name, .elo = trophies, .status = Clan::PlayerStatus::online});
    };
    const auto clan = std::make_shared<Clan::ClanProfile>();
    clan->publicId = player->ClanId();
    // The owner is held outside the roster but must still appear among the clan members.
    clan->owner = member(Id("owner"), "Owner", 50);
    clan->roster = {{Seniority::advisor, member(player->PublicId(), "Ana", 50)},
                    {Seniority::member, member(Id("bea"), "Bea", 90)}};
    clans->FillClanInfo(clan);

    std::vector<std::string> names;
    for (const auto& entry : clans->ClanMembers()) names.push_back(entry.player->name);
    // Bea leads with 90. Ana and Owner tie at 50, and the roster member comes before the owner.
    EXPECT_THAT(names, ElementsAre("Bea", "Ana", "Owner"));
    // The player's own level is taken from the roster entry with the player's id.
    EXPECT_EQ(player->ClanLevel(), Seniority::advisor);

    Push(Routes::ChangePlayerStatusRoute, ToJson(Clan::PlayerStatusResponse{Id("owner"), Clan::PlayerStatus::offline}));
    // All three were created online; the owner going offline leaves two and also stamps the last
    // login.
    EXPECT_EQ(clans->ClanMembersOnlineCount(), 2);
    EXPECT_NE(clan->owner->lastLogin, DateTime::MinValue());

    Push(Routes::MessageClanPushRoute, Json::Object({{"title", "Tonight"}}));
    EXPECT_EQ(player->Messages().at(0).title, "Tonight");
    // The push has an empty body, so the new level does not come from it.
    Push(Routes::PromoteDemotePushRoute);
    EXPECT_EQ(player->ClanLevel(), Seniority::viceCommander);
}

TEST_F(Clans, AClanThatInvitesAgainRenewsItsInvitation) {
    using Invite = HandlerResponses::PendingInvite;
    const auto invite = [&](const char* clan, const char* name) {
        Push(Routes::InviteToClanPushRoute, ToJson(Invite{.name = name, .publicId = Id(clan)}));
    };
    invite("harbour", "Harbour");
    invite("refinery", "Refinery");
    invite("harbour", "Harbour Crew");
    std::vector<std::string> names;
    for (const Invite& each : player->PendingInvites()) names.push_back(each.name);
    // Invitations are told apart by clan id. The third one has the id of the first, so it replaces
    // the name in the first place and adds no third entry.
    EXPECT_THAT(names, ElementsAre("Harbour Crew", "Refinery"));
}

} // namespace
