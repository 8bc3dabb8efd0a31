/*
 * Runs the real server and client in one process and checks what crosses between a server object
 * and the client's copy of it. NetProbe notes its hooks, calls and state reads in one shared list,
 * so the order of lines across both sides can be asserted. A typical test spawns a player, clears
 * that list, acts on the server's probe, calls Exchange to let the traffic settle, and then
 * compares the list.
 */
#include "base/Fields.h"
#include "engine/assets/Resources.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkedComponent.h"
#include "engine/scene/FrameLoop.h"
#include "support/EngineTest.h"

using namespace Engine;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Filled by the server's probes and the client's copies alike, and emptied in SetUp. Tests that
// spawn a player first clear it again, since the spawn itself leaves lines here.
std::vector<std::string> heard;

class NetProbe final : public NetworkedComponent {
    ENGINE_COMPONENT(NetProbe)

public:
    int value = 0;

    // Prefixes the line with the role of the object that speaks, which is what tells the server's
    // probe from its copy in the same process.
    void Note(std::string_view what) const {
        heard.push_back(fmt::format("{} {}", IsServer() ? "server" : IsClient() ? "client" : "offline", what));
    }
    void RpcSay(const std::string& text, int number, Vector3 place) {
        Note(fmt::format("{} {} {}", text, number, place.z));
    }
    // Sets the value without marking the state dirty, so a command by itself asks for no update.
    void CmdSet(int newValue) { value = newValue; }

    // Differs from the initial 0, so a 7 read elsewhere proves that this hook ran before the state
    // was written.
    void OnServerStarted() override { value = 7; }
    void OnClientStarted() override { Note("OnClientStarted"); }
    void OnLocalPlayerStarted() override { Note("OnLocalPlayerStarted"); }
    void OnStarted() override {
        if (IsClient()) Note("OnStarted");
    }
    // Runs on the server's probe and on the client's copy. The call is made before the note, yet
    // on the server the note is heard first, because the call has to travel.
    void OnDestroyed() override {
        CallClients<&NetProbe::RpcSay>("farewell", -1, Vector3{0, 0, 2});
        Note("OnDestroyed");
    }
    void WriteSyncState(NetworkWriter& writer, bool) override { writer.Write(value); }
    // Must read back exactly what WriteSyncState wrote, here one int whether the state is initial
    // or an update.
    void ReadSyncState(NetworkReader& reader, bool initial) override {
        reader.Read(value);
        Note(fmt::format("{} {}", initial ? "initial" : "update", value));
    }
    // So long that the frames run by Exchange do not use it up; a test passes it on purpose with
    // FrameLoop::Step.
    float SyncInterval() const override { return 1000; }
};

DESCRIBE(NetProbe, ADDED_BY_CODE)

/// Both roles in one process, over real sockets.
class Replication : public testing::Test, public Tracked {
protected:
    void SetUp() override {
        UseContent({{"probe.yaml", "{name: Probe, NetworkIdentity: {}, NetProbe: {}}"}});
        heard.clear();
        manager = Spawn<NetworkManager>();
        // Subscribed before the roles start, so that the first opening is not missed. A later peer
        // replaces the stored connection, which OnlyTheOwnerCommandsAndOnlyByCommands relies on.
        server.Connected.Add(this, [this](const ConnectionPtr& opened) { connection = opened; });
        client.Disconnected.Add(this, [this] { ++closings; });
        ASSERT_TRUE(manager->StartServer());
        manager->StartClient();
        // The two sides learn of the connection at different moments, so both are awaited.
        ASSERT_TRUE(StepUntilReal([&] { return connection && client.IsConnected(); }));
    }

    /// Returns once all that was sent either way on the first channel has been handled.
    void Exchange() {
        constexpr int16_t Echo = 1;
        bool back = false;
        // Registered anew on each call, because the client's handler sets a local of this call.
        server.Handle<EmptyMessage>(Echo,
                                    [](const ConnectionPtr& sender, EmptyMessage echo) { sender->Send(Echo, echo); });
        client.Handle<EmptyMessage>(Echo, [&](EmptyMessage) { back = true; });
        // Lets pending states and spawns leave before the echo is asked for. The answer then
        // queues behind them on the same ordered channel, so its arrival shows that they were
        // handled.
        StepFrames();
        client.Send(Echo, EmptyMessage{});
        ASSERT_TRUE(StepUntilReal([&] { return back; }));
        StepFrames();
    }

    static Ref<NetProbe> MakeProbe() {
        // A position and rotation unlike the defaults, so that a pose lost on the way would show.
        return Instantiate(Resources::Load<NetProbe>("probe"), {1, 2, 3}, Quaternion::Euler(0, 90, 0));
    }
    // Finds the client's object with the same network id. The client must already have received
    // it, as the result of the lookup is used unchecked.
    Ref<NetProbe> CopyOf(Ref<NetProbe> probe) {
        return client.Find(probe->NetworkObjectId())->GetComponent<NetProbe>();
    }

    // Returns the server's probe once the client has its copy, so CopyOf may be called right away.
    Ref<NetProbe> SpawnPlayer() {
        const Ref<NetProbe> probe = MakeProbe();
        client.DeclareReady();
        server.SpawnPlayer(probe->GetObject(), connection);
        Exchange();
        return probe;
    }

    NetworkServer& server = NetworkServer::Main();
    NetworkClient& client = NetworkClient::Main();
    Ref<NetworkManager> manager;
    ConnectionPtr connection;
    int closings = 0;
};

} // namespace

TEST_F(Replication, ObjectsComeOnlyOnceReadyWithTheirPoseAndStateBeforeTheHooks) {
    const Ref<NetProbe> probe = MakeProbe();
    server.SpawnPlayer(probe->GetObject(), connection);
    Exchange();
    // The player was spawned for a client that is not ready, so nothing may reach it yet.
    EXPECT_THAT(heard, IsEmpty());

    client.DeclareReady();
    Exchange();
    EXPECT_THAT(heard, ElementsAre("client initial 7", "client OnClientStarted", "client OnLocalPlayerStarted",
                                   "client OnStarted"));
    EXPECT_EQ(CopyOf(probe)->GetObject().Position(), Vector3(1, 2, 3));
    EXPECT_NEAR(CopyOf(probe)->GetObject().EulerAngles().y, 90, 0.01);
}

// The 8 goes out at once; the 9 comes within the interval and is held back, not lost. One interval
// later it is sent, and the second interval adds nothing because the state is no longer dirty.
TEST_F(Replication, StateGoesOnlyWhenDirtyAndAtMostOnceAnInterval) {
    const Ref<NetProbe> probe = SpawnPlayer();
    heard.clear();
    for (const int value : {8, 9}) {
        probe->value = value;
        probe->MarkDirty();
        Exchange();
    }
    EXPECT_THAT(heard, ElementsAre("client update 8"));
    for (int interval = 0; interval < 2; ++interval) {
        FrameLoop::Step(probe->SyncInterval());
        Exchange();
    }
    EXPECT_THAT(heard, ElementsAre("client update 8", "client update 9"));
}

TEST_F(Replication, ACallFromTheDestroyHookArrivesBeforeTheCopyEnds) {
    const Ref<NetProbe> probe = SpawnPlayer();
    heard.clear();
    Destroy(probe->GetObject());
    Exchange();
    EXPECT_THAT(heard, ElementsAre("server OnDestroyed", "client farewell -1 2", "client OnDestroyed"));
}

TEST_F(Replication, OnlyTheOwnerCommandsAndOnlyByCommands) {
    using Set = RemoteCalls::Call<&NetProbe::CmdSet>;
    using Say = RemoteCalls::Call<&NetProbe::RpcSay>;
    const Ref<NetProbe> own = SpawnPlayer();
    CopyOf(own)->CallServer<&NetProbe::CmdSet>(5);
    Exchange();
    EXPECT_EQ(own->value, 5);

    // A bare transport peer with no NetworkClient behind it, so packets can be built by hand that
    // the client would not send.
    const auto intruder = Transport::Connect("127.0.0.1", server.Port());
    ASSERT_TRUE(StepUntilReal([&] { return intruder->Poll().has_value(); }));
    // Sends one packet and waits for the reason to be logged. The intruder is polled on each try
    // to keep its side of the link running.
    const auto expectDropped = [&](const NetworkWriter& packet, std::string_view reason) {
        intruder->Send(1, Channel::Reliable, packet.Bytes());
        EXPECT_TRUE(StepUntilReal([&] { return intruder->Poll(), WasLogged(reason); })) << reason;
    };
    const auto call = [](Ref<NetProbe> target, uint8_t index, uint32_t id, auto... arguments) {
        return MakePacket(PacketKind::Call, NetworkId{target->NetworkObjectId()}, index, id, arguments...);
    };
    constexpr auto Up = RemoteCalls::Direction::ToServer, Down = RemoteCalls::Direction::ToClients;
    expectDropped(call(own, 0, Set::id<Up>, uint8_t{6}), "does not own");
    EXPECT_EQ(own->value, 5);

    const Ref<NetProbe> intruders = MakeProbe();
    // The connection is by now the intruder's, since its opening replaced the stored one. It owns
    // this probe, so the refusals of calls below come from checks other than ownership.
    server.SpawnPlayer(intruders->GetObject(), connection);
    expectDropped(call(intruders, 0, Say::id<Down>, "hi", uint8_t{1}, Vector3{}), "unknown call");
    expectDropped(call(intruders, 9, Set::id<Up>, uint8_t{6}), "no such component");
    expectDropped(call(intruders, 0, Set::id<Up>), "ends too soon");
    expectDropped(MakePacket(PacketKind::Despawn, NetworkId{1}), "may not send");
    expectDropped(MakePacket(PacketKind::Message, int16_t{99}), "message 99 has no handler");
    // Still the value from OnServerStarted: none of the refused calls ran.
    EXPECT_EQ(intruders->value, 7);
}

TEST_F(Replication, AMessageLargerThanADatagramArrivesBeforeTheClosing) {
    const std::string large(30'000, 'x');
    std::string received;
    client.Handle<std::string>(2, [&](const std::string& text) { received = text; });
    const Ref<NetProbe> player = SpawnPlayer();
    const Ref<NetProbe> copy = CopyOf(player);
    int readInHook = 0;
    // The player must still exist while this hook runs; its 7 is read here, and the object is gone
    // afterwards.
    server.Disconnected.Add(this, [&](const ConnectionPtr&) { readInHook = player->value; });

    connection->Send(2, large);
    // Closes straight after the send, so the large text is still on its way and must be delivered
    // before the closing takes effect.
    connection->Close();
    ASSERT_TRUE(StepUntilReal([&] { return closings == 1; }));
    EXPECT_FALSE(client.LostByTimeout());
    EXPECT_EQ(received, large);
    EXPECT_EQ(readInHook, 7);
    EXPECT_FALSE(player || copy || client.IsRunning());
}

// The handler that runs is kept whole while it replaces itself or stops the role, which forgets every handler.
TEST_F(Replication, AHandlerMayReplaceItselfOrStopTheRoleAsItRuns) {
    SpawnPlayer();
    std::vector<std::string> received;
    // Longer than the usual inline buffer of a string, so the captured copy has memory of its own
    // that would be freed if the running handler were destroyed.
    const std::string kept(64, 'k');
    client.Handle<std::string>(2, [&, kept](const std::string& text) {
        client.Handle<std::string>(2, [&, kept](const std::string& later) {
            received.push_back("second " + later);
            client.Stop();
            received.push_back("still " + kept.substr(0, 1));
        });
        received.push_back("first " + text + " " + kept.substr(0, 1));
    });
    for (const char* text : {"a", "b", "c"}) connection->Send(2, std::string(text));
    ASSERT_TRUE(StepUntilReal([&] { return received.size() >= 3; }));
    // Gives the third message a chance to appear wrongly: the role was stopped while "b" was
    // handled, so "c" must not be.
    StepFrames();
    EXPECT_THAT(received, ElementsAre("first a k", "second b", "still k"));
    EXPECT_FALSE(client.IsRunning());
}

TEST_F(Replication, StoppingTheClientRaisesNothingButAFailedConnectDoes) {
    manager->StopClient();
    // Waits for the server to notice the end, so that a late event would have had time to be
    // counted.
    ASSERT_TRUE(StepUntilReal([&] { return !connection->IsOpen(); }));
    EXPECT_EQ(closings, 0);

    // No connection can be made to this port, so the start fails and is reported through
    // Disconnected.
    manager->SetPort(-1);
    manager->StartClient();
    StepFrames();
    EXPECT_EQ(closings, 1);
}

TEST_F(Replication, ARestartedServerHasItsPortAndNoObjects) {
    const Ref<NetProbe> probe = SpawnPlayer();
    const int port = server.Port();
    manager->StopServer();
    ASSERT_TRUE(manager->StartServer());
    EXPECT_EQ(server.Port(), port);
    ASSERT_TRUE(StepUntilReal([&] { return closings == 1; }));
    EXPECT_FALSE(probe);
}

TEST_F(Replication, OfflineObjectsHaveDistinctIdsAndSendNothing) {
    manager->StopBothRoles();
    const Ref<NetProbe> first = MakeProbe(), second = MakeProbe();
    server.Spawn(first->GetObject());
    first->CallServer<&NetProbe::CmdSet>(5);
    // 0 shows two things: a stopped server did not run OnServerStarted, which would give 7, and
    // the command did not run locally, which would give 5.
    EXPECT_EQ(first->value, 0);
    EXPECT_FALSE(first->IsServer() || first->IsClient() || first->IsLocalPlayer());
    EXPECT_NE(first->NetworkObjectId(), second->NetworkObjectId());
}
