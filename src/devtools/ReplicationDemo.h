#pragma once
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkedComponent.h"

class DemoDrone;

/// The smallest game that uses all of the multiplayer layer, for testing it and as an example. The server flies a
/// few drones and one more for each client, who makes its own climb with Space.
class ReplicationDemo final : public Engine::NetworkManager {
    ENGINE_COMPONENT(ReplicationDemo)

public:
    void Serve();
    void Join(int port);
    /// On the server: stops every drone where it is.
    void Freeze();
    int RoundTrip() const { return Client().RoundTripMilliseconds(); }

private:
    void OnConnectedToServer() override;
    void OnPlayerRequested(const Engine::ConnectionPtr& connection) override;
    Ref<Engine::SceneObject> MakeDrone();

    Ref<DemoDrone> _drone;
    int _serverDrones = 5;
    int _dronesMade = 0;
};

/// Circles the origin on the server; its copies follow.
class DemoDrone final : public Engine::NetworkedComponent {
    ENGINE_COMPONENT(DemoDrone)

public:
    void SetRadius(float radius) { _radius = radius; }
    void Freeze() { _speed = 0; }
    /// How many climbs this copy has been told of.
    int Climbs() const { return _climbs; }

    void WriteSyncState(Engine::NetworkWriter& writer, bool initial) override;
    void ReadSyncState(Engine::NetworkReader& reader, bool initial) override;
    Engine::Channel SyncChannel() const override { return Engine::Channel::Unreliable; }
    void OnFrame() override;

private:
    void CmdClimb();
    void RpcClimbed() { ++_climbs; }

    /// Metres a second.
    float _speed = 3;
    float _radius = 1;
    float _angle = 0;
    int _climbs = 0;
};
