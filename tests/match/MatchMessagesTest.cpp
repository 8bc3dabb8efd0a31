/*
 * Pins down the bytes that match messages are written as and what a reader accepts, then checks
 * the rule for starting a match and the closing of a room. BytesOf and Read are the two directions
 * of the wire, so a test can compare exact bytes, send a message through both, or hand the reader
 * a forged packet.
 */
#include "match/manager/MatchEndInfoMessage.h"
#include "match/manager/MatchmakingComm.h"
#include "match/network/MultiplayerManager.h"
#include "match/network/NetworkMessageList.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

using Bytes = std::vector<uint8_t>;

template <class... Values> Bytes BytesOf(const Values&... values) {
    NetworkWriter writer;
    writer.Write(values...);
    return {writer.Bytes().begin(), writer.Bytes().end()};
}

template <class Message> Message Read(const Bytes& bytes) {
    return NetworkReader(bytes).Read<Message>();
}

TEST(MatchMessages, HaveTheirWireForms) {
    // With an error code set, the code goes out alone, without the data.
    EXPECT_EQ(BytesOf(NetworkResponseMessage<NetworkStringMessage>{.data = {"Ended"}, .errorCode = 3}), (Bytes{3, 0}));
    // Low byte first: 4.5f is 0x40900000, so it ends in 0x90, 0x40. The countdown carries its
    // time, while Running below is the state alone.
    EXPECT_EQ(BytesOf(ServerStateMesssage{MatchState::Countdown, 4.5f}), (Bytes{1, 0, 0, 0, 0x90, 0x40}));
    EXPECT_EQ(BytesOf(ServerStateMesssage{MatchState::Running, 4.5f}), (Bytes{2, 0}));
    EXPECT_EQ(BytesOf(NetworkClientConnectMessage{"a", "", "t"}), (Bytes{1, 0, 'a', 0, 0, 1, 0, 't'}));
    EXPECT_EQ(BytesOf(MatchEndInfoMessage(Team::A, 3, 1, {})),
              (Bytes{1, 0, 'A', 0, 0, 0x40, 0x40, 0, 0, 0x80, 0x3F, 0, 0}));
    EXPECT_THROW(Read<ServerStateMesssage>({9, 0}), MalformedPacket);
}

TEST(MatchMessages, AListKeepsTwentyAndDistrustsItsCount) {
    using List = NetworkMessageList<int16_t>;
    EXPECT_EQ(Read<List>(BytesOf(List(std::vector<int16_t>(23, 7)))).Count(), 20);
    EXPECT_TRUE(WasLogged("MAX BUFFER REACHED"));

    // A count of 25 in four bytes, then 25 elements of two bytes each: all are really there, yet
    // 20 are kept.
    Bytes tooMany = BytesOf(25);
    tooMany.resize(4 + 25 * 2);
    EXPECT_EQ(Read<List>(tooMany).Count(), 20);
    EXPECT_EQ(Read<List>(BytesOf(0)).Count(), 0);
    EXPECT_EQ(Read<List>(BytesOf(-5)).Count(), 0);
    EXPECT_THROW(Read<List>(BytesOf(2'000'000'000, 1)), MalformedPacket);
}

TEST(MatchMessages, TheRankingSurvivesTheWire) {
    MatchEndInfoMessage sent;
    sent.ranking = {{"7|abc|def", 350, -12, 0.5f, 3, 2, true}, {"8|"}};
    const auto received = Read<MatchEndInfoMessage>(BytesOf(sent));

    EXPECT_EQ(received.victoriousTeam, Team::None);
    EXPECT_EQ(BytesOf(received), BytesOf(sent));
    EXPECT_EQ(received.ranking.at(0).trophiesDelta, -12);
    EXPECT_EQ(received.ranking.at(0).UserPublicRemoteId(), "abc");
    EXPECT_EQ(received.ranking.at(1).UserPublicRemoteId(), "");
}

TEST(MatchStartRule, WaitsLongerForFewerPlayers) {
    const MultiplayerManager::StartRule rule{
        .minPlayersToStart = 4, .minTimeWaitForPlayers = 10, .maxTimeWaitForPlayers = 30};
    // The waits must be exceeded, not just reached: 9 players do not start at 10, but 4 do at
    // 10.1, and 3, below the minimum, at 30.1. A full 10 of 10 start at once.
    const struct {
        int players;
        float waited;
        bool starts;
    } cases[] = {{10, 0, true}, {9, 10, false}, {4, 10.1f, true}, {3, 30, false}, {3, 30.1f, true}};
    for (const auto& [players, waited, starts] : cases)
        EXPECT_EQ(rule.IsMet(players, 10, waited), starts) << players << " after " << waited;
}

TEST(MatchRoomService, ARoomClosesOnlyOnceItsMatchIsOver) {
    EXPECT_EQ(MatchmakingComm::GetRoomMetadata("Terminated"), R"({"region":"eu","status":"Terminated"})");
    const Ref<MatchmakingComm> room = Spawn<MatchmakingComm>();
    room->StartRoutine(room->RegisterRoomProcess());
    room->StartRoutine(room->StartMatchProcess());
    room->RequestTermination();
    StepSeconds(25);
    EXPECT_TRUE(WasLogged("[Cantrev] Terminating"));
    EXPECT_FALSE(WasLogged("Terminate Room"));

    // The request alone did not close the room in 25 seconds; registering it again does.
    room->StartRoutine(room->RegisterRoomProcess());
    EXPECT_TRUE(WasLogged("Terminate Room"));
}

} // namespace
