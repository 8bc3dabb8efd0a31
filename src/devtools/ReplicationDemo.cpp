/*
 * Runs a small networked scene in which the server owns all movement. Positions travel as sync
 * state that the server marks dirty each frame, while climbs travel as calls: the key press goes
 * to the server, which counts it and tells the clients. A copy that appears later gets the count
 * so far with its initial state.
 */
#include "devtools/ReplicationDemo.h"

#include "base/Fields.h"
#include "engine/input/Input.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Time.h"

using namespace Engine;

DESCRIBE(ReplicationDemo, FIELDS(_drone, _serverDrones), PROPERTIES(RoundTrip), METHODS(Serve, Join, Freeze))
DESCRIBE(DemoDrone, FIELDS(_speed), PROPERTIES(Climbs))

void ReplicationDemo::Serve() {
    if (!StartServer()) return;
    for (int count = 0; count < _serverDrones; ++count) Server().Spawn(MakeDrone());
}

void ReplicationDemo::Join(int port) {
    SetPort(port);
    StartClient();
}

void ReplicationDemo::Freeze() {
    for (const Ref<DemoDrone> drone : Scenes::FindComponents<DemoDrone>()) drone->Freeze();
}

void ReplicationDemo::OnConnectedToServer() {
    Client().DeclareReady();
    Client().RequestPlayer();
}

void ReplicationDemo::OnPlayerRequested(const ConnectionPtr& connection) {
    // One player for each connection: a second request closes the connection instead of spawning
    // another drone.
    if (connection->Player())
        connection->Close();
    else
        Server().SpawnPlayer(MakeDrone(), connection);
}

Ref<SceneObject> ReplicationDemo::MakeDrone() {
    const Ref<DemoDrone> drone = Instantiate(_drone);
    // Radii count up from 1, so no two drones share a circle and the division in OnFrame never
    // meets zero. With five server drones, the first client's drone circles at 6.
    drone->SetRadius(++_dronesMade);
    return drone->GetObject();
}

void DemoDrone::WriteSyncState(NetworkWriter& writer, bool initial) {
    // Only the initial state carries the count, since later climbs arrive through RpcClimbed.
    // ReadSyncState must read the same fields in the same order and width.
    if (initial) writer.WriteUInt16(_climbs);
    writer.Write(GetObject().Position());
}

void DemoDrone::ReadSyncState(NetworkReader& reader, bool initial) {
    if (initial) _climbs = reader.ReadUInt16();
    GetObject().SetPosition(reader.Read<Vector3>());
}

void DemoDrone::OnFrame() {
    if (IsLocalPlayer() && Input::WasPressed(Key::Space)) CallServer<&DemoDrone::CmdClimb>();
    // A frozen drone is no longer marked dirty either, so its climbs still count but do not lift
    // it.
    if (!IsServer() || _speed == 0) return;
    // Dividing by the radius gives all drones the same speed along their circles: at speed 3,
    // radius 1 turns 3 radians a second and radius 6 half a radian.
    _angle += _speed / _radius * Time::Delta();
    GetObject().SetPosition({_radius * std::cos(_angle), static_cast<float>(_climbs), _radius * std::sin(_angle)});
    MarkDirty();
}

void DemoDrone::CmdClimb() {
    ++_climbs;
    CallClients<&DemoDrone::RpcClimbed>();
}
