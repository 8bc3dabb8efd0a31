/*
 * Drives a match server inside the test process through a scripted wire: a test queues what peers
 * send, steps frames, then reads what was sent to each peer and which connections were closed.
 * StartMatch seats two humans among bots, and most tests then put leavers, latecomers, bad input,
 * falls or slow links to the running match, checking both the wire and the server's own objects.
 * The last test stands apart: it starts the server program itself and judges it by its exit code
 * and log.
 */
#include "base/Fields.h"
#include "base/Files.h"
#include "combat/consumables/ConsumableControllerBase.h"
#include "combat/ultimates/UltimateManager.h"
#include "combat/weapons/WeaponManager.h"
#include "data/items/WeaponDataItem.h"
#include "engine/scene/Scenes.h"
#include "engine/system/ChildProcess.h"
#include "hud/chat/InGameChatManager.h"
#include "match/manager/MatchEndInfoMessage.h"
#include "match/markers/LevelGlobals.h"
#include "match/modes/GameModeController.h"
#include "match/modes/GameModeData.h"
#include "match/network/NetworkMessageList.h"
#include "player/controller/PlayerController.h"
#include "player/health/Health.h"
#include "support/EngineTest.h"
#include "support/InProcessMatch.h"

#include <gmock/gmock.h>

using namespace Engine;
using namespace Constants::NetworkMessages;
using testing::Contains;
using testing::ElementsAre;

namespace {

class MatchServer : public testing::Test {
protected:
    using Reply = NetworkResponseMessage<NetworkUserProfile>;

    void SetUp() override {
        ASSERT_TRUE(StartWithoutBackend());
        server.emplace(GameMode::Conquest);
    }

    ScriptedWire& Wire() { return server->wire; }
    Ref<PlayerController> Join(PeerId peer, const std::string& name, const std::string& team) {
        return server->Join(peer, name, team)->GetComponent<PlayerController>();
    }
    void Leave(PeerId peer) {
        // This is the peer's own closing, as the server would hear of it. It is queued as an
        // incoming event, so frames have to pass before the server has dealt with it.
        Wire().incoming.push_back({ScriptedWire::Kind::Closed, peer});
        StepFrames(3);
    }
    /// Ana on team A as peer 1, Bia on team B as peer 2, and six bots.
    void StartMatch() {
        ana = Join(1, "Ana", "A");
        // The lower-case letter has to be taken for team B as well.
        bia = Join(2, "Bia", "b");
        ASSERT_TRUE(StepUntil(MatchManager::MatchRunning));
    }
    static std::vector<std::string> Nicks(Team team) {
        std::vector<std::string> nicks;
        for (const Ref<PlayerController> player : MatchManager::GetPlayersByTeam(team))
            nicks.push_back(player->UserProfile()->UserNick());
        return nicks;
    }

    // Optional because it can be built only after StartWithoutBackend has succeeded in SetUp.
    std::optional<ScriptedMatchServer> server;
    // Empty until StartMatch has run; tests that do not call it must not use them.
    Ref<PlayerController> ana, bia;
};

TEST_F(MatchServer, LoadsOnceForAllWhoArriveMeanwhile) {
    int loads = 0;
    MatchManager::Instance()->MatchFinishedLoading.Add([&loads] { ++loads; });
    // The first arrival sets off the loading and leaves before any reply; the second comes while
    // it is still going on. The loading must neither stop with the peer that caused it nor start
    // again for the next one.
    server->BeginAdmission(1, server->AnswerFor("Ana", "A"));
    Leave(1);
    server->BeginAdmission(2, server->AnswerFor("Bia", "B"));
    ASSERT_TRUE(StepUntil([&] { return !Wire().sent[2].empty(); }));

    const Reply reply = Wire().SentTo<Reply>(2, CmdClientConnect).at(0);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(reply.matchId, MatchManager::Instance()->MatchId());
    EXPECT_EQ(reply.gameMode, GameMode::Conquest);
    EXPECT_EQ(reply.data.UserTeam(), Team::B);
    EXPECT_EQ(reply.data.UserPrivateRemoteId(), "");
}

TEST_F(MatchServer, ClosesOnABadRoomAndStillAdmitsOthers) {
    // A freshly generated id belongs to no map, and purple below is no team. Each is enough to
    // have the connection closed without a reply.
    const auto unknownMap = server->AnswerFor("Eva", "A");
    unknownMap->roomInfo->mapName = UniqueId::Generate();
    server->BeginAdmission(5, unknownMap);
    server->BeginAdmission(6, server->AnswerFor("Ivo", "purple"));
    EXPECT_THAT(Wire().closed, ElementsAre(5, 6));
    EXPECT_TRUE(Wire().sent.empty());
    EXPECT_TRUE(Join(1, "Ana", "A"));
}

// On a match server the bots fight with their ultimates and consumables, as a human would.
TEST_F(MatchServer, BotsUseTheirUltimatesAndConsumables) {
    StartMatch();
    // A bot that dies loses its charge, and one that lives through a whole charge is rare in a short match: the bots'
    // ultimates are kept charged, and it is up to each bot to choose its moment.
    bool ultimate = false, consumable = false;
    // Looks once at all bots and keeps what it has seen: both flags stay set, since an ultimate or
    // a consumable seen now may be gone by the next look, a tenth of a second later.
    const auto look = [&] {
        for (const Ref<PlayerController> player : MatchManager::GetAllPlayers()) {
            if (!player || !player->IsBot()) continue;
            UltimateManager& manager = *player->GetUltimateManager();
            ultimate = ultimate || manager.UsingUltimate();
            // Adding a whole cooldown fills the charge at once, however much of it was there. It
            // is done after the check above and only when the ultimate cannot be activated yet.
            if (!manager.CanActivate()) manager.AddUltimateTime(manager.UltimateCoolDownTime());
        }
        for (const Ref<ConsumableControllerBase> used : Scenes::FindComponents<ConsumableControllerBase>()) {
            const Ref<PlayerController> owner = used->GetOwner();
            consumable = consumable || (owner && owner->IsBot());
        }
        return ultimate && consumable;
    };
    while (MatchManager::MatchRunning() && !look()) StepSeconds(0.1);
    EXPECT_TRUE(ultimate) << "no bot used its ultimate";
    EXPECT_TRUE(consumable) << "no bot used a consumable";
}

TEST_F(MatchServer, ALateHumanTakesTheSeatOfOneBot) {
    StartMatch();
    Join(3, "Caio", "A");
    // Two humans and six bots were four a side. Caio makes a fifth on team A unless a bot gives
    // way, and team B must not change.
    EXPECT_EQ(Nicks(Team::A).size(), 4u);
    EXPECT_EQ(Nicks(Team::B).size(), 4u);
    EXPECT_EQ(Wire().SentTo<ServerStateMesssage>(3, CmdServerState).at(0).serverState, MatchState::Running);
}

TEST_F(MatchServer, ALeaverIsStoodInForAndKeepsTheirRecord) {
    StartMatch();
    // Held to compare with the profile after each return: score, kills and the rest live on in it,
    // so a rejoining player must get this one back and not a new one.
    const NetworkUserProfilePtr record = ana->UserProfile();
    Leave(1);
    EXPECT_THAT(Nicks(Team::A), Contains("BOT Ana"));

    // The room's team counts for new players only.
    EXPECT_EQ(Join(3, "Ana", "B")->UserProfile(), record);
    EXPECT_THAT(Nicks(Team::A), testing::AllOf(testing::SizeIs(4), Contains("Ana"), testing::Not(Contains("BOT Ana"))));
    EXPECT_TRUE(Wire().SentTo<Reply>(3, CmdClientConnect).at(0).data.isReconnected);

    // A second connection takes over from the first, with no bot in between.
    EXPECT_EQ(Join(4, "Ana", "A")->UserProfile(), record);
    // Only closings by the server are listed here. Peer 1 hung up by itself and so is absent,
    // while peer 3 was put out by peer 4.
    EXPECT_THAT(Wire().closed, ElementsAre(3));
    EXPECT_EQ(MatchManager::GetAllPlayers().size(), 8u);
    EXPECT_TRUE(MatchManager::GetDisconnectedPlayersDuringMatch().empty());
}

TEST_F(MatchServer, RanksALeaverThenRefusesAllUntilItHasRestarted) {
    StartMatch();
    const NetworkUserProfilePtr leaver = ana->UserProfile();
    // High enough to put Ana first in the ranking, though she is gone when the match ends. Her
    // team wins below, so her trophies must rise.
    leaver->score = 9000;
    Leave(1);
    server->Open(3);
    // Peer 3 asks for a match that is not the one being played and is refused with a code of its
    // own. It stays connected and asks again after the end, when the reason is the restart.
    Wire().ReceiveMessage(3, CmdClientConnect,
                          NetworkClientConnectMessage{UniqueId::Generate().ToString(), "an earlier match"});
    StepFrames();

    MatchEndInfoMessage result;
    MatchManager::Instance()->GetObjective()->MatchEnded.Add(
        [&result](const MatchEndInfoMessage& message) { result = message; });
    MatchManager::Instance()->GetObjective()->WinTeamA();
    ASSERT_TRUE(StepUntil(MatchManager::HasMatchEnded));
    EXPECT_EQ(result.ranking.at(0).userId, leaver->UserId());
    EXPECT_GT(result.ranking.at(0).trophiesDelta, 0);

    Wire().ReceiveMessage(3, CmdClientConnect, NetworkClientConnectMessage{UniqueId::Generate().ToString(), ""});
    StepFrames();
    // Replies are kept in the order of sending, so the first answers the request made during the
    // match and the second the one made after it.
    const std::vector<Reply> refusals = Wire().SentTo<Reply>(3, CmdClientConnect);
    EXPECT_EQ(refusals.at(0).errorCode, MultiplayerManager::ErrorMatchEndedOffline);
    EXPECT_EQ(refusals.at(1).errorCode, MultiplayerManager::ErrorServerRestarting);

    StepSeconds(3.1);
    EXPECT_EQ(MatchManager::State(), MatchState::Lobby);
    EXPECT_EQ(MultiplayerManager::Instance()->PlayerCount(), 0);
    EXPECT_TRUE(Scenes::FindComponents<PlayerController>().empty());
}

// Trophies move only in the ranked mode; a mode list without one still ends and reports its matches.
TEST_F(MatchServer, EndsAMatchThoughNoModeIsRanked) {
    StartMatch();
    MatchManager& matches = *MatchManager::Instance();
    // The list of modes is reached through the reflected fields, by name. The type in the cast
    // below must be exactly that of the field, as nothing checks it.
    const auto field = std::ranges::find(TypeOf<MatchManager>().fields, "gameModes", &FieldInfo::name);
    ASSERT_NE(field, TypeOf<MatchManager>().fields.end());
    auto& modes = *static_cast<std::vector<Ref<GameModeData>>*>(field->In(static_cast<void*>(&matches)));
    std::erase_if(modes, [](const Ref<GameModeData>& mode) { return mode->GetGameType() == GameType::Ranked; });
    ASSERT_FALSE(matches.RankedMode());

    matches.GetObjective()->WinTeamA();
    ASSERT_TRUE(StepUntil(MatchManager::HasMatchEnded));
    EXPECT_EQ(ana->UserProfile()->trophyDelta, 0);
    EXPECT_NE(ana->UserProfile()->trueEloDelta, 0) << "the hidden rating still moves";
}

TEST_F(MatchServer, RelaysQuickChatToItsAudienceWithinTheLimit) {
    constexpr uint32_t forTeam = 0, forAll = 4, unknown = 99;
    StartMatch();
    // Seven messages go in. Index 99 is dropped and does not count towards the limit of five; the
    // team message and the first four for all pass, and the last is over the limit. Ana therefore
    // gets 5 and Bia, on the other team, 4.
    for (const uint32_t index : {unknown, forTeam, forAll, forAll, forAll, forAll, forAll})
        Wire().ReceiveMessage(1, CmdClientSendChatMessage, index);
    StepFrames();

    using Chat = InGameChatManager::ChatMessageToClients;
    EXPECT_EQ(Wire().SentTo<Chat>(1, MsgReceiveChatMessage).size(), 5u);
    const std::vector<Chat> heardByEnemy = Wire().SentTo<Chat>(2, MsgReceiveChatMessage);
    ASSERT_EQ(heardByEnemy.size(), 4u);
    EXPECT_EQ(heardByEnemy[0].playerId.value, ana->NetworkObjectId());
}

TEST_F(MatchServer, PlaysOnAmongHostileClients) {
    using Inputs = NetworkMessageList<UserInput>;
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    StartMatch();
    for (const PeerId peer : {1, 2}) Wire().ReceiveMessage(peer, CmdClientSpawnNow, 0);
    StepSeconds(0.5);

    // Before admission.
    for (const PeerId peer : {7, 8}) server->Open(peer);
    // Peers 7 and 8 have a connection but were never admitted, so there is no player that these
    // messages could act on.
    Wire().ReceiveMessage(7, CmdClientInputs, Inputs(std::vector{UserInput{.Tick = 1}}));
    for (const int16_t id : {CmdClientChangeLoadOut, CmdClientSpawnNow, CmdClientSendChatMessage})
        Wire().ReceiveMessage(7, id, 0);
    Wire().Receive(7, PacketKind::RequestPlayer);
    Wire().ReceiveMessage(8, CmdClientConnect, NetworkClientConnectMessage{"not an id", ""});

    // After it.
    Wire().ReceiveMessage(
        1, CmdClientInputs,
        Inputs(std::vector{UserInput{.Tick = 1, .InputDirection = {nan, 1}},
                           UserInput{.Tick = 2, .AimDelta = {Math::Infinity, 0}},
                           UserInput{.Tick = 3, .InputDirection = {3e38f, 3e38f}, .AimDelta = {3e38f, -3e38f}}}));
    // The body is a count alone: it claims over two thousand million inputs and brings none.
    Wire().ReceiveMessage(1, CmdClientInputs, std::numeric_limits<int32_t>::max());
    for (const int index : {-1, 99, std::numeric_limits<int>::min()})
        for (const int16_t id : {CmdClientChangeLoadOut, CmdClientSpawnNow}) Wire().ReceiveMessage(1, id, index);
    // Peer 1, already playing as Ana, now claims to be Bia. The count of two players below shows
    // that nobody was replaced or added.
    Wire().ReceiveMessage(1, CmdClientConnect,
                          NetworkClientConnectMessage{ScriptedMatchServer::PublicIdOf("Bia").ToString(), ""});
    Wire().ReceiveMessage(1, CmdReceiveCheat);
    StepSeconds(1);

    // Bad input closes a connection only before admission: peer 1 sent plenty of it and is still
    // there.
    EXPECT_THAT(Wire().closed, ElementsAre(7, 8));
    EXPECT_TRUE(MatchManager::MatchRunning());
    EXPECT_EQ(MultiplayerManager::Instance()->PlayerCount(), 2);
    EXPECT_EQ(ana->SelectedLoadoutIndexIndex(), 0);
    // NaN and infinity would stay in a position for good once added to it. The 3e38 is finite, but
    // its square is beyond the largest float, about 3.4e38, so taking a length could bring
    // infinity back in.
    EXPECT_TRUE(ana->GetObject().Position().IsFinite() && ana->ShootPoint()->Forward().IsFinite());
}

// A fall is told to the one who fell and to whoever hurt them before, as a kill would be, but nobody earns it.
TEST_F(MatchServer, TellsOfAFallAsOfADeath) {
    using Inputs = NetworkMessageList<UserInput>;
    StartMatch();
    for (const PeerId peer : {1, 2}) Wire().ReceiveMessage(peer, CmdClientSpawnNow, 0);
    ASSERT_TRUE(StepUntil([&] { return ana->IsInitialized() && bia->IsInitialized(); }));
    ana->FinishSafeSpawn();
    // This makes Bia the one who hurt Ana before the fall. The safe spawn is ended first, and she
    // is told of the fall only if the hit counts.
    ana->GetHealth()->TakeDamage(10, bia->Identity(), Vector3::Zero, false);

    // One unit below the height at which a fall kills.
    ana->ForceState({.Position = ana->GetObject().Position().WithY(LevelGlobals::KillHeight() - 1)});
    Wire().ReceiveMessage(1, CmdClientInputs, Inputs(std::vector{UserInput{.Tick = 1'000'000}}));
    StepFrames(2);
    ASSERT_FALSE(ana->IsAlive());
    const auto told = Wire().SentTo<Health::WhoDidMsg>(1, EliminatedMsgId);
    // Exactly one, although two frames were stepped: a fall must not be told again on the next
    // frame.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].whoId.value, 0u) << "nobody is behind a fall";
    const auto hurtHer = Wire().SentTo<Health::WhoDidMsg>(2, EliminationMsgId);
    ASSERT_EQ(hurtHer.size(), 1u);
    EXPECT_EQ(hurtHer[0].whoId.value, ana->NetworkObjectId());
    EXPECT_EQ(bia->UserProfile()->kills, 0);
    EXPECT_EQ(ana->UserProfile()->deaths, 1);
}

// A reload ends early by the round trip, so that the news of it arrives on time; a slow link, or acknowledgements held
// back, never make it shorter than that by more than a few hundred milliseconds.
TEST_F(MatchServer, AReloadEndsEarlyByTheRoundTripWithinALimit) {
    using Inputs = NetworkMessageList<UserInput>;
    StartMatch();
    Wire().ReceiveMessage(1, CmdClientSpawnNow, 0);
    ASSERT_TRUE(StepUntil([&] { return ana->IsInitialized(); }));
    const WeaponManager& weapons = *ana->GetWeaponManager();
    const float reloadTime = weapons.CurrentWeapon()->CurrentAttributes().reloadTime;
    // Shared by all three rounds below, so that tick numbers keep rising from one to the next.
    int tick = 0;
    const auto play = [&](bool fire) {
        Wire().ReceiveMessage(1, CmdClientInputs, Inputs(std::vector{UserInput{.Tick = ++tick, .Fire = fire}}));
        StepFrames();
    };
    // The round trip is in milliseconds, the gain in seconds. With a reload of 2 s, 200 ms would
    // end it after 1.8 s, and 3000 ms after 1.7 s, as the gain stops at 0.3 s.
    for (const auto [roundTrip, early] : {std::pair{0, 0.0f}, {200, 0.2f}, {3000, 0.3f}}) {
        SCOPED_TRACE(roundTrip);
        Wire().roundTrips[1] = roundTrip;
        // Holding the trigger empties the clip, which starts the reload. The limit of 500 steps
        // keeps a weapon that never reloads from hanging the test.
        for (int step = 0; step < 500 && !weapons.Reloading(); ++step) play(true);
        ASSERT_TRUE(weapons.Reloading());
        int steps = 0;
        // The trigger is released here, and each step is one frame, so the steps counted give the
        // length of the reload.
        for (; steps < 500 && weapons.Reloading(); ++steps) play(false);
        EXPECT_NEAR(steps * TestFrameSeconds, reloadTime - early, 2 * TestFrameSeconds);
    }
}

TEST_F(MatchServer, RefusesACommandForAnothersPlayer) {
    StartMatch();
    for (const PeerId peer : {1, 2}) Wire().ReceiveMessage(peer, CmdClientSpawnNow, 0);
    StepSeconds(0.5);
    const auto command = [this](PeerId sender, Ref<PlayerController> target) {
        const std::vector<Ref<NetworkedComponent>> parts = target->GetComponents<NetworkedComponent>();
        // A call names its component by its place among the networked components of the object, so
        // the index is looked up, not written down as a number.
        const auto index = static_cast<uint8_t>(std::ranges::find(parts, target) - parts.begin());
        const uint32_t call =
            RemoteCalls::Call<&PlayerController::CmdUseConsumable>::id<RemoteCalls::Direction::ToServer>;
        Wire().Receive(sender, PacketKind::Call, NetworkId{target->NetworkObjectId()}, index, call, NetworkId{0});
        StepFrames();
    };
    // The packet is well formed and its target exists; the sender not owning that player is the
    // only thing wrong with it.
    command(1, bia);
    EXPECT_TRUE(WasLogged("an object that it does not own"));
}

} // namespace

TEST(MatchServerProgram, RefusesAnAdvertisedAddressThatIsNoHostAndPortAndNeedsACredential) {
    const std::filesystem::path credential = TestFolder() / "credential";
    Files::WriteAtomically(credential, "secret", Files::Access::OwnerOnly);
    const std::vector<std::string> common = {"--backend", TestFolder().string(), "--services", "127.0.0.1:1"};
    int run = 0;
    // Runs the program with the common options in front of the given ones and returns its log.
    // Each run writes a log of its own, so text from an earlier refusal cannot satisfy a later
    // check.
    const auto refusal = [&](std::vector<std::string> options) {
        options.insert(options.begin(), common.begin(), common.end());
        const std::filesystem::path log = TestFolder() / ("match-server-" + std::to_string(++run) + ".log");
        ChildProcess server({.program = Files::ProgramFolder() / "gravik-match-server",
                             .arguments = std::move(options),
                             .outputFile = log});
        // A server that accepted the options would go on running, so the wait is bounded.
        EXPECT_EQ(server.WaitForExit(std::chrono::seconds(30)), 2);
        return Files::Read(log);
    };
    // In turn: no port, no host, port 0, one past the highest port 65535, a letter after the
    // digits, and an empty port.
    for (const char* advertised : {"relay", ":7777", "relay:0", "relay:65536", "relay:77x", "relay:"})
        EXPECT_THAT(refusal({"--credential", credential.string(), "--advertise", advertised}),
                    testing::HasSubstr("HOST:PORT"))
            << advertised;
    // The address is valid this time, so the refusal can only be about the credential that was
    // left out.
    EXPECT_THAT(refusal({"--advertise", "relay:7777"}), testing::HasSubstr("--credential"));
}
