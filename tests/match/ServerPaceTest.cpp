#include "combat/weapons/WeaponManager.h"
#include "core/SynchronizedRandom.h"
#include "data/items/WeaponDataItem.h"
#include "engine/net/RemoteCalls.h"
#include "engine/net/Transport.h"
#include "engine/physics/Colliders.h"
#include "engine/scene/Time.h"
#include "match/network/NetworkMessageList.h"
#include "match/network/NetworkUserProfile.h"
#include "player/controller/PlayerController.h"
#include "player/health/Health.h"
#include "support/EngineTest.h"
#include "support/InProcessMatch.h"
#include "support/LossyLink.h"

#include <gtest/gtest.h>

// A match server on a real socket, and clients written by hand that speak its messages: one plays as the game does,
// the other sends as fast as it likes, numbers its inputs ahead, and picks the ticks that it shoots on.

using namespace Engine;
using namespace Constants::NetworkMessages;

namespace {

constexpr float Step = Time::PhysicsStepLength;

template <auto Method> uint32_t CallId() {
    return RemoteCalls::Call<Method>::template id<RemoteCalls::Direction::ToClients>;
}

/// A client of the match server over UDP on loopback. It keeps the calls made on its own player, and the tick of its
/// latest state.
class HandWrittenClient {
public:
    struct FiredShot {
        float at = 0;
        Vector3 hitPoint;
        bool emptiedTheClip = false;
    };

    explicit HandWrittenClient(int port) : _link(Transport::Connect("127.0.0.1", port)) {}

    template <class... Values> void Send(PacketKind kind, const Values&... values) {
        _link->Send(_peer, Channel::Reliable, MakePacket(kind, values...).Bytes());
        _link->Flush();
    }
    void SendInputs(const std::vector<UserInput>& inputs) {
        for (size_t first = 0; first < inputs.size(); first += NetworkMessageList<UserInput>::MaxBuffer) {
            const auto count = std::min<size_t>(inputs.size() - first, NetworkMessageList<UserInput>::MaxBuffer);
            Send(PacketKind::Message, CmdClientInputs,
                 NetworkMessageList<UserInput>(std::span(inputs).subspan(first, count)));
        }
    }

    void Receive() {
        while (std::optional<TransportEvent> event = _link->Poll()) {
            if (event->kind == TransportEvent::Kind::Opened) _peer = event->peer;
            if (event->kind == TransportEvent::Kind::Received) Read(event->bytes);
        }
    }

    uint32_t player = 0;
    uint8_t playerComponent = 0;
    int32_t serverTick = 0;
    std::optional<int32_t> baseSeed;
    std::vector<FiredShot> shots;
    std::vector<float> reloads;
    /// The times of every call made on its player.
    std::vector<float> calls;

private:
    void Read(const std::vector<uint8_t>& bytes) {
        NetworkReader reader(bytes);
        const auto kind = static_cast<PacketKind>(reader.ReadByte());
        if (kind == PacketKind::Message && reader.ReadInt16() == CmdClientConnect)
            baseSeed = reader.Read<NetworkResponseMessage<NetworkUserProfile>>().data.RandomBaseSeed();
        if ((kind != PacketKind::Call && kind != PacketKind::State) || player == 0 || reader.ReadPacked() != player)
            return;
        const uint8_t component = reader.ReadByte();
        if (kind == PacketKind::State) {
            reader.ReadPacked();
            if (component == playerComponent) serverTick = std::max(serverTick, reader.Read<PlayerState>().Tick);
            return;
        }
        const auto id = reader.Read<uint32_t>();
        const float now = Time::RealNow();
        calls.push_back(now);
        if (id == CallId<&PlayerController::RpcWeaponReloaded>()) reloads.push_back(now);
        if (id != CallId<&PlayerController::RpcFiredWeapon>()) return;
        const auto hitPoint = reader.Read<Vector3>();
        reader.Read<Vector3>();
        shots.push_back({now, hitPoint, reader.ReadBool()});
    }

    std::unique_ptr<Transport> _link;
    PeerId _peer = 0;
};

/// What one client got in a stretch of the match.
struct Figures {
    float callsPerSecond = 0;
    float shotsPerSecond = 0;
    /// The shortest, in seconds, from the shot that emptied the clip to the end of its reload.
    float reloadSeconds = 0;
    /// The mean angle between the aim and where the shots struck, in degrees.
    float spreadDegrees = 0;
};

class ServerPace : public testing::Test {
protected:
    struct Seat {
        std::unique_ptr<HandWrittenClient> client;
        Ref<PlayerController> player;
        int32_t tick = 1000;
    };

    void SetUp() override {
        ASSERT_TRUE(StartWithoutBackend());
        server.emplace(GameMode::Conquest, Transport::Listen("127.0.0.1", 0, 16));
        for (auto [seat, name, team] : {std::tuple{&honest, "Ana", "A"}, {&hostile, "Eve", "B"}})
            ASSERT_TRUE(Join(*seat, name, team)) << name;
        ASSERT_TRUE(StepUntil(MatchManager::MatchRunning));
        for (Seat* seat : {&honest, &hostile}) seat->client->Send(PacketKind::Message, CmdClientSpawnNow, 0);
        ASSERT_TRUE(Frames(10, [&] { return honest.player->IsInitialized() && hostile.player->IsInitialized(); }));

        // High above the arena, where nothing else reaches: a floor to run on and a wall to shoot at.
        AddBlock({0, Floor - 0.5f, 0}, {400, 1, 400});
        AddBlock({0, Floor + 10, Wall}, {400, 20, 1});
    }

    bool Join(Seat& seat, const char* name, const char* team, std::optional<int> port = {}) {
        const size_t known = server->Connections().size();
        seat.client = std::make_unique<HandWrittenClient>(port.value_or(MultiplayerManager::Instance()->Port()));
        // Read here as well, for a seat that `Frames` does not read.
        if (!Frames(5, [&] { return seat.client->Receive(), server->Connections().size() > known; })) return false;
        const PeerId peer = std::prev(server->Connections().end())->first;
        server->Admit(peer, server->AnswerFor(name, team));
        if (!Frames(10, [&] { return seat.client->Receive(), seat.client->baseSeed.has_value(); })) return false;
        seat.client->Send(PacketKind::Ready);
        seat.client->Send(PacketKind::RequestPlayer);
        const ConnectionPtr connection = server->Connections().at(peer);
        if (!Frames(5, [&] { return seat.client->Receive(), bool(connection->Player()); })) return false;
        seat.player = connection->Player()->GetComponent<PlayerController>();
        seat.client->player = seat.player->NetworkObjectId();
        const std::vector<Ref<NetworkedComponent>> parts = seat.player->GetComponents<NetworkedComponent>();
        seat.client->playerComponent = static_cast<uint8_t>(std::ranges::find(parts, seat.player) - parts.begin());
        return true;
    }

    static void AddBlock(Vector3 center, Vector3 size) {
        const Ref<SceneObject> block = SceneObject::Create("Block");
        block->SetPosition(center);
        block->AddComponent<BoxCollider>()->SetSize(size);
    }

    /// Steps frames, each after both clients have read what came, until the condition holds.
    bool Frames(double seconds, const std::function<bool()>& until = [] { return false; }) {
        for (int frame = 0; frame < Math::RoundToInt(seconds / Step); ++frame) {
            for (Seat* seat : {&honest, &hostile})
                if (seat->client) seat->client->Receive();
            if (until()) return true;
            StepFrames();
        }
        return until();
    }

    /// Both play for that long: the honest client as the game does, an input a step and five in each message; the
    /// hostile one as `hostileStep` says, each frame.
    void Play(double seconds, UserInput honestInput, const std::function<std::vector<UserInput>()>& hostileStep) {
        std::vector<UserInput> batch;
        for (int frame = 0; frame < Math::RoundToInt(seconds / Step); ++frame) {
            honestInput.Tick = ++honest.tick;
            batch.push_back(honestInput);
            if (batch.size() == 5) honest.client->SendInputs(std::exchange(batch, {}));
            hostile.client->SendInputs(hostileStep());
            Frames(Step);
        }
    }

    /// Twenty inputs every frame, numbered on from the latest state, so that they never run far ahead of the server.
    std::function<std::vector<UserInput>()> Flood(UserInput input) {
        return [this, input]() mutable {
            std::vector<UserInput> inputs;
            for (int count = 1; count <= 20; ++count) {
                input.Tick = hostile.client->serverTick + count;
                inputs.push_back(input);
            }
            hostile.tick = input.Tick;
            return inputs;
        };
    }

    /// At the start of the run, on the floor, facing the wall.
    void Place(Seat& seat, float x, float z) {
        seat.player->ForceState({.Position = {x, Floor + 0.1f, z}, .Rotation = {0, 0}, .Grounded = true});
        // Kept as its server state, which a rewind for another's shot restores.
        seat.player->ProcessInput({.Tick = seat.tick});
    }

    /// From what the client was told since `since`.
    static Figures FireFigures(const Seat& seat, float since, double seconds) {
        const HandWrittenClient& client = *seat.client;
        Figures figures;
        const auto count = [since](const std::vector<float>& times) {
            return static_cast<float>(std::ranges::count_if(times, [since](float at) { return at >= since; }));
        };
        figures.callsPerSecond = count(client.calls) / static_cast<float>(seconds);
        figures.reloadSeconds = std::numeric_limits<float>::max();
        float angles = 0, fired = 0;
        const Vector3 origin = seat.player->ShootPoint()->Position();
        const Vector3 aim = seat.player->ShootPoint()->Forward();
        for (size_t index = 0; index < client.shots.size(); ++index) {
            const HandWrittenClient::FiredShot& shot = client.shots[index];
            if (shot.at < since) continue;
            ++fired;
            angles += Vector3::Angle(shot.hitPoint - origin, aim);
            if (!shot.emptiedTheClip) continue;
            const auto reloaded = std::ranges::find_if(client.reloads, [&](float at) { return at >= shot.at; });
            if (reloaded != client.reloads.end())
                figures.reloadSeconds = std::min(figures.reloadSeconds, *reloaded - shot.at);
        }
        figures.shotsPerSecond = fired / static_cast<float>(seconds);
        figures.spreadDegrees = fired > 0 ? angles / fired : 0;
        return figures;
    }

    static constexpr float Floor = 500, Wall = 40;
    std::optional<ScriptedMatchServer> server;
    Seat honest, hostile;
};

TEST_F(ServerPace, AClientThatSendsFasterThanItPlaysGainsNothing) {
    EXPECT_NE(*honest.client->baseSeed, 0) << "a dedicated server sends a seed for the spread that clients draw";
    const WeaponParams& weapon = honest.player->GetWeaponManager()->CurrentWeapon()->CurrentAttributes();
    ASSERT_GT(weapon.spreadVariance, 0);
    ASSERT_GT(weapon.clipSize, 1);

    // Running: twenty inputs every frame.
    Place(honest, -20, -150);
    Place(hostile, 20, -150);
    const UserInput run{.InputDirection = {0, 1}};
    const Vector3 honestStart = honest.player->GetObject().Position();
    const Vector3 hostileStart = hostile.player->GetObject().Position();
    constexpr double RunSeconds = 3;
    Play(RunSeconds, run, Flood(run));
    const float honestSpeed = Vector3::Distance(honest.player->GetObject().Position(), honestStart) / RunSeconds;
    const float hostileSpeed = Vector3::Distance(hostile.player->GetObject().Position(), hostileStart) / RunSeconds;
    EXPECT_GT(honestSpeed, 5) << "an honest hero runs about 6 m/s";
    // What the server takes at once after a batch was held up is all that it gains.
    const double banked = InputPace::JitterSteps * Step;
    EXPECT_LT(hostileSpeed, honestSpeed * (RunSeconds + banked) / RunSeconds + 0.1f);

    // Shooting: the same flood, every input with the trigger pulled.
    Place(honest, -20, Wall - 15);
    Place(hostile, 20, Wall - 15);
    const UserInput fire{.Fire = true};
    Play(1, fire, Flood(fire));
    const float since = Time::RealNow();
    constexpr double FireSeconds = 6;
    Play(FireSeconds, fire, Flood(fire));
    Figures honestFigures = FireFigures(honest, since, FireSeconds);
    const Figures hostileFigures = FireFigures(hostile, since, FireSeconds);
    EXPECT_GT(honestFigures.shotsPerSecond, 1);
    EXPECT_LE(hostileFigures.shotsPerSecond, honestFigures.shotsPerSecond * 1.1f);
    EXPECT_LE(hostileFigures.callsPerSecond, honestFigures.callsPerSecond * 1.1f);
    EXPECT_GE(hostileFigures.reloadSeconds, honestFigures.reloadSeconds - 2 * Step);
    EXPECT_NEAR(honestFigures.reloadSeconds, weapon.reloadTime, 2 * Step);

    // Aiming by the clock: the hostile client fires only on the ticks whose own stream would fly straightest.
    const int32_t seed = *hostile.client->baseSeed;
    const auto straight = [seed](int32_t tick) {
        return SynchronizedRandom(static_cast<int32_t>(static_cast<uint32_t>(seed) + static_cast<uint32_t>(tick)))
                   .InsideUnitCircle()
                   .Length() < 0.5f;
    };
    const float picking = Time::RealNow();
    hostile.tick = hostile.client->serverTick;
    std::vector<UserInput> hostileBatch;
    constexpr double PickingSeconds = 10;
    Play(PickingSeconds, fire, [&] {
        ++hostile.tick;
        hostileBatch.push_back({.Tick = hostile.tick, .Fire = straight(hostile.tick)});
        return hostileBatch.size() == 5 ? std::exchange(hostileBatch, {}) : std::vector<UserInput>{};
    });
    const Figures picked = FireFigures(hostile, picking, PickingSeconds);
    honestFigures = FireFigures(honest, since, FireSeconds + PickingSeconds);
    ASSERT_GT(picked.shotsPerSecond, 2);
    EXPECT_GT(honestFigures.spreadDegrees, weapon.spreadVariance / 6);
    EXPECT_GT(picked.spreadDegrees, honestFigures.spreadDegrees * 0.75f);

    // Ticks ahead of the server's clock move nothing, and the player plays on after them.
    hostile.tick = hostile.client->serverTick;
    const Vector3 before = hostile.player->GetObject().Position();
    const int refused = hostile.player->RefusedInputs();
    Play(0.5, {}, [&] {
        std::vector<UserInput> ahead;
        for (int count = 1; count <= 20; ++count)
            ahead.push_back({.Tick = hostile.tick + InputPace::LeadSteps * 2 + count, .InputDirection = {0, -1}});
        return ahead;
    });
    EXPECT_LT(Vector3::Distance(hostile.player->GetObject().Position(), before), 0.05f);
    EXPECT_GE(hostile.player->RefusedInputs(), refused + 200);
    Play(1, {}, [&] { return std::vector{UserInput{.Tick = ++hostile.tick, .InputDirection = {0, -1}}}; });
    EXPECT_GT(Vector3::Distance(hostile.player->GetObject().Position(), before), 3);

    for (const auto& [name, figures, speed] :
         {std::tuple{"honest", honestFigures, honestSpeed}, {"hostile", hostileFigures, hostileSpeed}})
        RecordProperty(name, fmt::format("{:.1f} m/s, {:.1f} calls/s, {:.1f} shots/s, reload {:.2f} s, spread {:.2f}",
                                         speed, figures.callsPerSecond, figures.shotsPerSecond, figures.reloadSeconds,
                                         figures.spreadDegrees));
    RecordProperty("picked ticks", fmt::format("spread {:.2f}", picked.spreadDegrees));
}

// The shooter's round trip is the transport's own measure, but it rests on the shooter's acknowledgements: a client
// that reads what it is sent a second late looks a second away while its shots arrive at once. Its shot is judged
// where its target stood a bounded time ago, not a second ago: a target that has moved away since is missed.
TEST_F(ServerPace, AClientThatAcknowledgesLateCannotShootIntoThePast) {
    LossyLink late(MultiplayerManager::Instance()->Port(), {});
    Seat shooter;
    ASSERT_TRUE(Join(shooter, "Mal", "B", late.Port()));
    shooter.client->Send(PacketKind::Message, CmdClientSpawnNow, 0);
    ASSERT_TRUE(Frames(10, [&] { return shooter.client->Receive(), shooter.player->IsInitialized(); }));
    late.SetConditions({.answerDelay = std::chrono::seconds(1)});
    Place(shooter, 20, Wall - 15);
    Place(honest, 20, Wall - 10);
    const auto Inputs = [&](bool fire) {
        shooter.client->SendInputs({{.Tick = ++shooter.tick, .Fire = fire}});
        honest.client->SendInputs({{.Tick = ++honest.tick}});
        shooter.client->Receive();
        Frames(Step);
    };
    // The transport's measure takes a while to believe it, on the real clock.
    ASSERT_TRUE(StepUntilReal([&] { return Inputs(false), shooter.player->Latency() >= 800; }, 20))
        << "the transport took the shooter for " << shooter.player->Latency() << " ms away";

    // The target steps aside, out of the line of fire, and stays there; then the shooter fires where it was.
    Place(honest, -20, Wall - 10);
    for (int step = 0; step < Math::RoundToInt(0.75f / Step); ++step) Inputs(false);
    const float health = honest.player->GetHealth()->CurrentHealth();
    for (int step = 0; step < Math::RoundToInt(0.3f / Step); ++step) Inputs(true);
    // The news of the shot takes the shooter's second to come back.
    EXPECT_TRUE(StepUntilReal([&] { return shooter.client->Receive(), !shooter.client->shots.empty(); }, 5))
        << "the shooter never fired";
    EXPECT_EQ(honest.player->GetHealth()->CurrentHealth(), health) << "a shot struck where the target was a second ago";
}

} // namespace
