// Which states the server sends, when, and in what order, on a scripted wire.
#include "base/Fields.h"
#include "engine/assets/Resources.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/NetworkedComponent.h"
#include "support/EngineTest.h"
#include "support/ScriptedWire.h"

using namespace Engine;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class SentProbe : public NetworkedComponent {
    ENGINE_COMPONENT(SentProbe)

public:
    int value = 0;
    /// Marked as this one's state is written.
    Ref<SentProbe> marks;

    // Assigning value directly would not cause a send; the mark does.
    void Set(int newValue) {
        value = newValue;
        MarkDirty();
    }
    void WriteSyncState(NetworkWriter& writer, bool) override {
        writer.Write(value);
        // Marks the other probe in the middle of a send, and does so again whenever this state is
        // written.
        if (marks) marks->MarkDirty();
    }
    float SyncInterval() const override { return 0.1f; }
};

// Differs from its base in the channel alone. It stands second in pair.yaml, which makes it
// component 1 of its object.
class UnreliableProbe final : public SentProbe {
    ENGINE_COMPONENT(UnreliableProbe)

public:
    Channel SyncChannel() const override { return Channel::Unreliable; }
};

DESCRIBE(SentProbe, ADDED_BY_CODE)
DESCRIBE(UnreliableProbe, ADDED_BY_CODE)

/// A server with one ready player, peer 1, and objects of two probes each.
class StateSend : public testing::Test {
protected:
    static constexpr PeerId Player = 1;

    // Plays the player by script: the opening and the Ready packet wait on the wire, and the
    // frames that follow let the server handle both.
    void SetUp() override {
        UseContent({{"pair.yaml", "{name: Pair, NetworkIdentity: {}, SentProbe: {}, UnreliableProbe: {}}"}});
        server.Start(wire.MakeTransport());
        wire.incoming.push_back({ScriptedWire::Kind::Opened, Player});
        wire.Receive(Player, PacketKind::Ready);
        StepFrames();
    }
    // The server outlives the fixture, while its transport works on the fixture's wire, so it is
    // stopped before the wire is destroyed.
    void TearDown() override { server.Stop(); }

    struct Pair {
        Ref<SentProbe> reliable;
        Ref<UnreliableProbe> unreliable;
    };
    Pair SpawnPair(const std::function<void(Pair&)>& beforeSpawn = {}) {
        const Ref<SceneObject> object = Instantiate(Resources::Load<SceneObject>("pair"));
        Pair pair{object->GetComponent<SentProbe>(), object->GetComponent<UnreliableProbe>()};
        // Runs while the object exists but the server has not been told of it.
        if (beforeSpawn) beforeSpawn(pair);
        server.Spawn(object);
        // The right side of an assignment is evaluated first, so the size does not yet count this
        // entry: the first pair gets 'A' + 0, the second 'B'.
        names[pair.reliable->NetworkObjectId()] = std::string(1, static_cast<char>('A' + names.size()));
        return pair;
    }

    /// The states sent since the last look, as "A0=8" (the object, the component's index, the value), with "!" after
    /// one sent reliably from the unreliable probe.
    std::vector<std::string> StatesSent() {
        std::vector<std::string> states;
        const std::vector<ScriptedWire::Bytes>& packets = wire.sent[Player];
        for (size_t i = 0; i < packets.size(); ++i) {
            NetworkReader reader(packets[i]);
            // Other packets, such as those of spawns, are passed over.
            if (reader.ReadByte() != static_cast<uint8_t>(PacketKind::State)) continue;
            const std::string& object = names[reader.Read<NetworkId>().value];
            const uint8_t index = reader.ReadByte();
            // Read only to get past it to the value.
            reader.ReadPacked();
            const bool resent = index == 1 && wire.channels[Player][i] == Channel::Reliable;
            states.push_back(fmt::format("{}{}={}{}", object, index, reader.Read<int>(), resent ? "!" : ""));
        }
        // Cleared together, because the channel at an index belongs to the packet at the same
        // index. Tests also call this function just to discard what the spawn sent.
        wire.sent.clear();
        wire.channels.clear();
        return states;
    }

    NetworkServer& server = NetworkServer::Main();
    ScriptedWire wire;
    std::map<uint32_t, std::string> names;
};

} // namespace

// 8 goes at once, 9 waits until 0.1 seconds have passed, and after that nothing is left to send.
TEST_F(StateSend, AChangeRightAfterASendGoesOutOnceTheIntervalAllows) {
    const Pair a = SpawnPair();
    StepFrames();
    StatesSent();

    a.reliable->Set(8);
    StepFrames();
    EXPECT_THAT(StatesSent(), ElementsAre("A0=8"));
    a.reliable->Set(9);
    StepFrames();
    EXPECT_THAT(StatesSent(), IsEmpty());
    StepSeconds(0.1);
    EXPECT_THAT(StatesSent(), ElementsAre("A0=9"));
    StepSeconds(0.5);
    EXPECT_THAT(StatesSent(), IsEmpty());
}

TEST_F(StateSend, StatesGoInTheOrderOfSpawningAndOfComponentsWhateverTheOrderOfChanges) {
    const Pair a = SpawnPair(), b = SpawnPair(), c = SpawnPair();
    StepFrames();
    StatesSent();

    c.unreliable->Set(6);
    b.unreliable->Set(4);
    // Destroyed with a change still pending, which must neither be sent nor disturb the others.
    Destroy(c.reliable->GetObject());
    a.unreliable->Set(2);
    b.reliable->Set(3);
    a.reliable->Set(1);
    StepFrames();
    EXPECT_THAT(StatesSent(), ElementsAre("A0=1", "A1=2", "B0=3", "B1=4"));
}

TEST_F(StateSend, AStateMarkedWhileOthersAreWrittenGoesInThisSendOnlyIfItsTurnIsStillToCome) {
    const Pair a = SpawnPair(), b = SpawnPair();
    StepFrames();
    StatesSent();

    a.unreliable->marks = b.reliable;
    b.unreliable->marks = a.reliable;
    a.unreliable->Set(1);
    b.unreliable->Set(2);
    StepFrames();
    // Writing A1 marks B0, whose turn is still ahead, so it goes in this send with its untouched
    // 0. Writing B1 marks A0, whose turn has passed, so it waits for the next.
    EXPECT_THAT(StatesSent(), ElementsAre("A1=1", "B0=0", "B1=2"));
    StepFrames();
    EXPECT_THAT(StatesSent(), ElementsAre("A0=0"));
}

TEST_F(StateSend, AStateMarkedBeforeTheSpawnGoesOutAfterIt) {
    // The usual discarding of earlier states is left out here, since the state sent after the
    // spawn is the one looked for.
    SpawnPair([](Pair& pair) { pair.reliable->Set(5); });
    StepFrames();
    EXPECT_THAT(StatesSent(), ElementsAre("A0=5"));
}

// An unreliable packet may be lost, and without a further change nothing would make up for it. The
// 7 is therefore repeated reliably, here after two quiet steps of 0.1 seconds, and then not again.
TEST_F(StateSend, TheLastUnreliableStateGoesAgainReliablyOnceChangesStop) {
    const Pair a = SpawnPair();
    StepFrames();
    StatesSent();

    a.unreliable->Set(7);
    StepFrames();
    EXPECT_THAT(StatesSent(), ElementsAre("A1=7"));
    StepSeconds(0.1);
    EXPECT_THAT(StatesSent(), IsEmpty());
    StepSeconds(0.1);
    EXPECT_THAT(StatesSent(), ElementsAre("A1=7!"));
    StepSeconds(0.5);
    EXPECT_THAT(StatesSent(), IsEmpty());
}
