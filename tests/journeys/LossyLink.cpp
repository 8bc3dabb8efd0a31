/*
 * Runs a server and three clients as separate games, with the clients' traffic passing through one
 * link that delays and drops it. Clients join one after another, and the expected drone counts and
 * indices depend on that order: five drones are there without any client, and each client adds
 * one.
 */
#include <utility>

#include "support/DrivenGame.h"
#include "support/LossyLink.h"

using namespace std::chrono_literals;
using testing::ElementsAre;

namespace {

DrivenGame::Options Peer(std::string name) {
    return {
        .name = std::move(name), .scene = "ReplicationDemo", .realTime = true, .picture = DrivenGame::Picture::None};
}

std::vector<Vector3> DronePositions(DrivenGame& game) {
    std::vector<Vector3> positions;
    for (const DrivenGame::Found& drone : game.FindAll("/DemoDrone")) positions.push_back(drone.position);
    return positions;
}

void JoinThrough(const LossyLink& link, DrivenGame& client, int expectedDrones) {
    client.Call("ReplicationDemo.Join", {link.Port()});
    // The count must match exactly, so a client that joins later has to expect one more: 6, 7,
    // then 8.
    client.WaitUntil("it has every drone", [&] { return client.Count("/DemoDrone") == expectedDrones; });
    EXPECT_EQ(client.Count("/DemoDrone[IsLocalPlayer=true]"), 1);
}

} // namespace

TEST(Journey, LossyLink) {
    DrivenGame server(Peer("server"));
    server.Call("ReplicationDemo.Serve");
    LossyLink link(server.Read<int>("ReplicationDemo.port"), {.delay = 100ms, .jitter = 20ms, .loss = 0.05f});

    DrivenGame ann(Peer("ann")), bob(Peer("bob"));
    JoinThrough(link, ann, 6);
    JoinThrough(link, bob, 7);
    for (DrivenGame* client : {&ann, &bob}) {
        const Vector3 start = client->Find("/DemoDrone[4]").position;
        client->WaitUntil("a drone has flown on",
                          [&] { return Vector3::Distance(client->Find("/DemoDrone[4]").position, start) > 4; });
        // Two crossings of at least 100 - 20 ms each give 160.
        EXPECT_GE(client->Read<int>("ReplicationDemo.RoundTrip"), 160);
    }

    // Every command and every call arrives, once.
    for (int count = 0; count < 20; ++count) ann.Press(Engine::Key::Space);
    // Index 5 is ann's drone, the first after the five.
    bob.WaitForValue("/DemoDrone[5]:DemoDrone.Climbs", 20);

    DrivenGame late(Peer("late"));
    JoinThrough(link, late, 8);
    EXPECT_THAT(late.ReadAll<int>("DemoDrone.Climbs"), ElementsAre(0, 0, 0, 0, 0, 20, 0, 0));

    // The last states are lost for certain, and still everyone ends up where the server is.
    link.SetConditions({.loss = 1});
    server.Call("ReplicationDemo.Freeze");
    // The loss must outlast the freeze, or the final states could still get through.
    server.Play(0.5);
    link.SetConditions({.delay = 100ms, .jitter = 20ms, .loss = 0.05f});
    // Positions are compared without tolerance, which works only because the drones have stopped.
    for (DrivenGame* client : {&ann, &bob, &late})
        client->WaitUntil("it agrees with the server",
                          [&] { return DronePositions(*client) == DronePositions(server); });

    // A player's object goes with its connection, whether that says goodbye or just falls silent.
    ann.Quit();
    bob.Kill();
    // Of 8 drones, the five and late's own remain.
    late.WaitUntil("both players' drones are gone", [&] { return late.Count("/DemoDrone") == 6; }, 60);
}
