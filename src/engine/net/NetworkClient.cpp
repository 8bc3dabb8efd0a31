/*
 * Mirrors the server's objects as local copies and turns transport events into hooks and handler
 * calls. Receive polls events, HandleEvent sorts them, and HandlePacket, run through the guard,
 * picks a handler by the packet's first byte. _objects holds the copies under the server's ids
 * from HandleSpawn until Despawn. Sending needs _server, which is set from the opening until Stop.
 */
#include "engine/net/NetworkClient.h"

#include "engine/assets/Resources.h"
#include "engine/net/NetworkedComponent.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/SceneObject.h"

namespace Engine {
namespace {

void ReceiveOnMainClient() {
    NetworkClient::Main().Receive();
}

void FlushMainClient() {
    NetworkClient::Main().Flush();
}

void ResetMainClient() {
    NetworkClient::Main().Stop();
}

// HandleSpawn uses the copy's NetworkIdentity without a check, so a template that lacks one is
// refused here.
Ref<SceneObject> FindSpawnable(const std::string& name) {
    const Ref<SceneObject> original = Resources::Load(name).As<SceneObject>();
    if (!original || !original->GetComponent<NetworkIdentity>()) throw MalformedPacket("it spawns an unknown template");
    return original;
}

} // namespace

ENGINE_SYSTEM(NetworkReceive, ReceiveOnMainClient)
ENGINE_SYSTEM(NetworkSend, FlushMainClient)
ENGINE_ON_RESET(ResetMainClient)

NetworkClient& NetworkClient::Main() {
    static NetworkClient client;
    return client;
}

// Stopping a running client drops its handlers, so register new ones after this call.
void NetworkClient::Start(std::unique_ptr<Transport> transport) {
    if (IsRunning()) Stop();
    _transport = std::move(transport);
}

// Despawn erases its entry even when the copy is already gone, so the loop ends. Listeners of
// Connected and Disconnected stay.
void NetworkClient::Stop() {
    _guard.ReportLeftOut();
    _transport.reset();
    _server.reset();
    ClearHandlers();
    while (!_objects.empty()) Despawn(_objects.begin()->first);
}

// The copies and handlers stay until Receive polls the closing. While still connecting, this does
// nothing.
void NetworkClient::Disconnect() {
    if (_server) _transport->Close(*_server);
}

int NetworkClient::RoundTripMilliseconds() const {
    return _server ? _transport->RoundTripMilliseconds(*_server) : 0;
}

void NetworkClient::DeclareReady() {
    SendPacket(MakePacket(PacketKind::Ready), Channel::Reliable);
}

void NetworkClient::RequestPlayer() {
    SendPacket(MakePacket(PacketKind::RequestPlayer), Channel::Reliable);
}

Ref<NetworkIdentity> NetworkClient::Find(uint32_t id) const {
    const auto found = _objects.find(id);
    return found == _objects.end() ? nullptr : found->second;
}

void NetworkClient::Receive() {
    // The packets' room is kept from frame to frame; a handler that receives from inside this gets room of its own.
    TransportEvent event = std::move(_received);
    // IsRunning is asked each round, because a handled event may stop the client and destroy the
    // transport.
    for (int count = 0; IsRunning() && count < MaxPacketsPerFrame && _transport->PollInto(event); ++count)
        HandleEvent(event);
    _received = std::move(event);
}

void NetworkClient::Flush() {
    if (_transport) _transport->Flush();
}

void NetworkClient::SendPacket(const NetworkWriter& packet, Channel channel) {
    if (_server) _transport->Send(*_server, channel, packet.Bytes());
}

void NetworkClient::HandleEvent(const TransportEvent& event) {
    switch (event.kind) {
    case TransportEvent::Kind::Opened:
        _server = event.peer;
        RunNetworkHook("the connection's opening", [this] { Connected.Raise(); });
        break;
    case TransportEvent::Kind::Received:
        _guard.Run("the server", [&] { HandlePacket(NetworkReader(event.bytes)); });
        break;
    case TransportEvent::Kind::Closed:
        // Stopping comes first, so a listener of Disconnected may start a new connection from
        // inside it.
        Stop();
        _lostByTimeout = event.timedOut;
        RunNetworkHook("the connection's closing", [this] { Disconnected.Raise(); });
        break;
    }
}

void NetworkClient::HandlePacket(NetworkReader reader) {
    // Ready (1) and RequestPlayer (2) are meant for the server, so they end in the default like
    // unknown bytes; 3 leads to HandleSpawn.
    switch (static_cast<PacketKind>(reader.ReadByte())) {
    case PacketKind::Message: return DispatchMessage(reader);
    case PacketKind::Spawn: return HandleSpawn(reader);
    case PacketKind::Despawn: return Despawn(reader.ReadPacked());
    case PacketKind::Own: return HandleOwn(Find(reader.ReadPacked()));
    case PacketKind::State: return HandleState(reader);
    case PacketKind::Call: return HandleCall(reader);
    default: throw MalformedPacket("a server may not send its kind");
    }
}

void NetworkClient::HandleSpawn(NetworkReader& reader) {
    const uint32_t id = reader.ReadPacked();
    // An id stays taken until its Despawn, even if the copy was destroyed locally.
    if (id == 0 || _objects.contains(id)) throw MalformedPacket("it spawns an object under a wrong id");
    const Ref<SceneObject> original = FindSpawnable(reader.ReadText());
    const auto position = reader.Read<Vector3>();
    const auto rotation = reader.Read<Quaternion>();
    if (!position.IsFinite() || !rotation.IsFinite()) throw MalformedPacket("its pose is not a number");
    const bool isLocalPlayer = reader.ReadBool();

    // The fields before the states are read and checked by now, so a failure up to here leaves no
    // copy to undo.
    const auto identity = Instantiate(original, position, rotation.Normalized())->GetComponent<NetworkIdentity>();
    identity->_id = id;
    identity->_isClient = true;
    identity->_isLocalPlayer = isLocalPlayer;
    identity->_client = this;
    identity->GatherComponents();
    _objects[id] = identity;

    try {
        ReadInitialState(identity, reader);
    } catch (...) {
        // The copy is already registered, so Despawn can take it back before the error travels on.
        Despawn(id);
        throw;
    }
    // The initial state is in place before these hooks run. The identity is tested twice, because
    // the first hook may destroy it.
    if (identity) identity->RunHook("OnClientStarted", &NetworkedComponent::OnClientStarted);
    if (identity && isLocalPlayer) identity->RunHook("OnLocalPlayerStarted", &NetworkedComponent::OnLocalPlayerStarted);
}

void NetworkClient::ReadInitialState(Ref<NetworkIdentity> identity, NetworkReader& reader) {
    for (const Ref<NetworkedComponent>& component : std::vector(identity->_components)) {
        const uint32_t number = reader.ReadPacked();
        // Each state is cut out by its size: with a size of 12 the packet moves on 12 bytes, even
        // if the component is gone or reads fewer.
        NetworkReader state(reader.ReadBytes(reader.ReadPacked()));
        if (!component) continue;
        component->_stateNumber = number;
        component->ReadSyncState(state, true);
    }
}

void NetworkClient::HandleOwn(Ref<NetworkIdentity> identity) {
    // The exchange keeps the hook from running again for a copy that is already the local player.
    if (identity && !std::exchange(identity->_isLocalPlayer, true))
        identity->RunHook("OnLocalPlayerStarted", &NetworkedComponent::OnLocalPlayerStarted);
}

void NetworkClient::HandleState(NetworkReader& reader) {
    // A state on another channel may overtake its object's spawn, or trail its end.
    const Ref<NetworkIdentity> identity = Find(reader.ReadPacked());
    NetworkedComponent* component = identity ? identity->ComponentAt(reader.ReadByte()) : nullptr;
    if (!component) return;
    const uint32_t number = reader.ReadPacked();
    // With 7 applied, a late 6 or a repeated 7 is dropped and 8 is taken.
    if (number <= component->_stateNumber) return;
    component->_stateNumber = number;
    component->ReadSyncState(reader, false);
}

void NetworkClient::HandleCall(NetworkReader& reader) {
    const Ref<NetworkIdentity> identity = Find(reader.ReadPacked());
    NetworkedComponent* component = identity ? identity->ComponentAt(reader.ReadByte()) : nullptr;
    if (component) RemoteCalls::Invoke(RemoteCalls::Direction::ToClients, *component, reader);
}

void NetworkClient::Despawn(uint32_t id) {
    const Ref<NetworkIdentity> identity = Find(id);
    _objects.erase(id);
    if (!identity) return;
    // Cleared before Destroy, so that calls from destroy hooks are not sent to the server.
    identity->_client = nullptr;
    Destroy(identity->GetObject());
}

} // namespace Engine
