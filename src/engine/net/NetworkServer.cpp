/*
 * Replicates spawned objects: each frame Receive turns transport events into handler calls, then
 * SendChanges sends despawns and the states that are due. A connection gets spawns and states only
 * once it is ready, when MakeReady sends it the objects there are. `_due` collects components
 * between sends, and `_sending` is the list being walked, in order of place. Handlers and hooks
 * run in the middle of this and may spawn, destroy or stop the server, so several loops walk
 * copies and checks are repeated after such calls.
 */
#include "engine/net/NetworkServer.h"

#include "base/Log.h"
#include "engine/net/NetworkedComponent.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

#include <algorithm>

namespace Engine {
namespace {

void ReceiveOnMainServer() {
    NetworkServer::Main().Receive();
}

void SendFromMainServer() {
    NetworkServer::Main().SendChanges();
}

void ResetMainServer() {
    NetworkServer::Main().Stop();
}

// A spawn packet names the object by its template's path, so one without a path is refused before
// anything changes.
Ref<NetworkIdentity> IdentityOf(Ref<SceneObject> object) {
    const auto identity = object->GetComponent<NetworkIdentity>();
    if (!identity || identity->TemplatePath().empty())
        throw Error(ErrorKind::Argument, object->Name() + " is not an instance of a template with a NetworkIdentity");
    return identity;
}

} // namespace

ENGINE_SYSTEM(NetworkReceive, ReceiveOnMainServer)
ENGINE_SYSTEM(NetworkSend, SendFromMainServer)
ENGINE_ON_RESET(ResetMainServer)

NetworkServer& NetworkServer::Main() {
    static NetworkServer server;
    return server;
}

void NetworkServer::Start(std::unique_ptr<Transport> transport) {
    // Stop also clears the message handlers, so on a running server those registered before this
    // call are lost.
    if (IsRunning()) Stop();
    _transport = std::move(transport);
}

void NetworkServer::Stop() {
    _guard.ReportLeftOut();
    // Others may still hold a connection, so each loses its pointer to the transport before that
    // is destroyed.
    for (const auto& [peer, connection] : std::exchange(_connections, {})) connection->_transport = nullptr;
    _transport.reset();
    _admissionRequired = false;
    ClearHandlers();
    // A component left with `_due` set could not be listed again, as NoteDue returns early on it.
    // Emptying `_sending` also ends the walk in SendChanges when a hook there called Stop.
    for (std::vector<Due>* list : {&_due, &_sending})
        for (const Due& due : std::exchange(*list, {}))
            if (due.component) due.component->_due = false;
    for (const auto& [id, identity] : std::exchange(_objects, {})) {
        if (!identity) continue;
        identity->_server = nullptr;
        Destroy(identity->GetObject());
    }
}

void NetworkServer::Spawn(Ref<SceneObject> object) {
    if (!IsRunning()) return;
    const Ref<NetworkIdentity> identity = IdentityOf(object);
    if (identity->_isServer) return;
    identity->_isServer = true;
    identity->GatherComponents();
    identity->RunHook("OnServerStarted", &NetworkedComponent::OnServerStarted);
    // The hook may have destroyed the object or stopped the server, and then nothing is listed or
    // sent.
    if (!identity || !IsRunning()) return;

    // Until here a MarkDirty in the hook only set `_dirty`, since NoteDue found no server; the
    // loop below catches up on it.
    identity->_server = this;
    identity->_spawnOrder = ++_spawns;
    _objects.emplace_back(identity->Id(), identity);
    // Its states as they stand are in the spawn, but one marked before it goes out once more, as after any change.
    for (const Ref<NetworkedComponent>& component : identity->_components)
        if (component && HasStateDue(*component)) NoteDue(*component, *identity);
    // A WriteSyncState inside SendSpawn may stop the server, which empties `_connections`; the
    // copy keeps the iteration valid.
    for (const auto& [peer, connection] : std::map(_connections))
        if (connection->IsReady()) SendSpawn(*connection, identity);
}

void NetworkServer::SpawnPlayer(Ref<SceneObject> object, const ConnectionPtr& owner) {
    if (!IsRunning()) return;
    const Ref<NetworkIdentity> identity = IdentityOf(object);
    // Set before Spawn, because SendSpawn compares it with each receiver to tell the owner that
    // the object is its own. An owner that is not ready yet learns it from the spawn that
    // MakeReady sends later.
    identity->_ownerConnection = owner;
    owner->_player = identity;
    if (!identity->_isServer)
        Spawn(object);
    else if (owner->IsReady())
        owner->SendPacket(MakePacket(PacketKind::Own, NetworkId{identity->Id()}), Channel::Reliable);
}

// Null for an unknown id, and for a destroyed object that stays listed until the next SendChanges.
Ref<NetworkIdentity> NetworkServer::Find(uint32_t id) const {
    for (const auto& [objectId, identity] : _objects)
        if (objectId == id) return identity;
    return nullptr;
}

void NetworkServer::Receive() {
    // The packets' room is kept from frame to frame; a handler that receives from inside this gets room of its own.
    TransportEvent event = std::move(_received);
    // Events beyond the limit are left for later calls, so a flood cannot hold up the frame. A
    // handler may stop the server, hence the check before each poll.
    for (int count = 0; IsRunning() && count < MaxPacketsPerFrame && _transport->PollInto(event); ++count)
        HandleEvent(event);
    _received = std::move(event);
}

void NetworkServer::HandleEvent(const TransportEvent& event) {
    if (event.kind == TransportEvent::Kind::Opened)
        _connections[event.peer] = std::make_shared<NetworkConnection>(*_transport, event.peer);
    if (!_connections.contains(event.peer)) return;
    // A copy of the pointer, as the entry may be erased while the event is handled.
    const ConnectionPtr connection = _connections.at(event.peer);

    switch (event.kind) {
    case TransportEvent::Kind::Opened:
        RunNetworkHook("a connection's opening", [&] { Connected.Raise(connection); });
        break;
    case TransportEvent::Kind::Received:
        _guard.Run(connection->Address(), [&] { HandlePacket(connection, NetworkReader(event.bytes)); });
        break;
    case TransportEvent::Kind::Closed:
        // Erased first, so that a SendToAll from a Disconnected handler leaves this peer out.
        _connections.erase(event.peer);
        connection->_transport = nullptr;
        if (connection->Player()) Destroy(connection->Player()->GetObject());
        RunNetworkHook("a connection's closing", [&] { Disconnected.Raise(connection); });
        break;
    }
}

void NetworkServer::HandlePacket(const ConnectionPtr& sender, NetworkReader reader) {
    switch (static_cast<PacketKind>(reader.ReadByte())) {
    case PacketKind::Message: return DispatchMessage(sender, reader);
    case PacketKind::Ready:
        if (IsAdmitted(*sender)) MakeReady(*sender);
        return;
    case PacketKind::RequestPlayer:
        if (IsAdmitted(*sender)) PlayerRequested.Raise(sender);
        return;
    case PacketKind::Call: return HandleCommand(*sender, reader);
    default: throw MalformedPacket("a client may not send its kind");
    }
}

bool NetworkServer::IsAdmitted(NetworkConnection& sender) {
    if (MayHear(sender)) return true;
    LogStranger(sender, fmt::format("Closed a connection from {} that wanted the match before it was admitted",
                                    sender.Address()));
    sender.Close();
    return false;
}

void NetworkServer::LogStranger(const NetworkConnection& connection, std::string_view line) {
    _guard.Note(connection.Address(), Log::Level::Info, line);
}

void NetworkServer::HandleCommand(const NetworkConnection& sender, NetworkReader& reader) {
    const Ref<NetworkIdentity> identity = Find(reader.Read<NetworkId>().value);
    // The object may have ended while the command was on its way.
    if (!identity) return;
    // An object without an owner has null here, which equals no sender, so no client can command
    // it.
    if (identity->_ownerConnection.get() != &sender)
        throw MalformedPacket("it commands an object that it does not own");
    if (NetworkedComponent* component = identity->ComponentAt(reader.ReadByte()))
        RemoteCalls::Invoke(RemoteCalls::Direction::ToServer, *component, reader);
}

void NetworkServer::MakeReady(NetworkConnection& connection) {
    // A repeated Ready sends nothing. The flag is set before the loop so that an object spawned by
    // a WriteSyncState on the way, which the copied list lacks, reaches this connection through
    // Spawn.
    if (std::exchange(connection._ready, true)) return;
    for (const auto& [id, identity] : std::vector(_objects))
        if (identity) SendSpawn(connection, identity);
}

void NetworkServer::SendSpawn(NetworkConnection& connection, Ref<NetworkIdentity> identity) {
    const Ref<SceneObject> object = identity->GetObject();
    NetworkWriter packet =
        MakePacket(PacketKind::Spawn, NetworkId{identity->Id()}, identity->TemplatePath(), object->Position(),
                   object->Rotation(), identity->_ownerConnection.get() == &connection);
    for (const Ref<NetworkedComponent>& component : identity->_components) {
        // Each state gets a writer of its own so that its size can go before it. A destroyed
        // component still writes number 0 and size 0, which keeps the entries in step with the
        // component indexes.
        NetworkWriter state;
        if (component) RunNetworkHook("WriteSyncState", [&] { component->WriteSyncState(state, true); });
        // The number last used, so that the next state counts as newer: a spawn with 7 is followed
        // by state 8.
        packet.WritePacked(component ? component->_stateNumber : 0);
        packet.WritePacked(state.Size());
        packet.WriteBytes(state.Bytes());
    }
    connection.SendPacket(packet, Channel::Reliable);
}

void NetworkServer::SendChanges() {
    if (!IsRunning()) return;
    // The id is kept beside the reference because a destroyed object can no longer be asked for
    // it.
    std::erase_if(_objects, [this](const auto& entry) {
        const auto& [id, identity] = entry;
        if (!identity) SendToReady(MakePacket(PacketKind::Despawn, NetworkId{id}), Channel::Reliable);
        return !identity;
    });
    // Writing a state may spawn, mark another component, or stop the server. Those kept or sent again are noted in
    // order, so the list is most often sorted already.
    std::swap(_sending, _due);
    if (!std::ranges::is_sorted(_sending, {}, &Due::place)) std::ranges::sort(_sending, {}, &Due::place);
    const float now = Time::UnscaledNow();
    // Walked by index, since NoteDue may insert into the list and Stop may empty it. NoteDue reads
    // `_sendingAt` to see how far the walk has come.
    for (_sendingAt = 0; _sendingAt < _sending.size(); ++_sendingAt) {
        // The move takes the reference, but the plain number `place` stays in the slot, where
        // NoteDue compares with it.
        Due due = std::move(_sending[_sendingAt]);
        // Nothing is sent before then, and the component is left unread.
        if (now < due.notBefore) {
            // `_due` stays set on the component, so marking it meanwhile adds no second entry.
            _due.push_back(std::move(due));
            continue;
        }
        NetworkedComponent* component = due.component.Get();
        if (!component) continue;
        // Cleared before the write, so that a MarkDirty inside WriteSyncState can list the
        // component again. Its place equals the current one, not a later one, so it waits for the
        // next send.
        component->_due = false;
        const NetworkIdentity* identity = component->_identity.Get();
        if (!identity || identity->_server != this) continue;
        SendState(*component);
        // A state just sent unreliably is unsettled, so its component stays listed until that
        // state is replaced or repeated reliably.
        if (IsRunning() && HasStateDue(*component)) NoteDue(*component, *identity);
    }
    // An empty list also tells NoteDue that no send is under way, as `_sendingAt` is then not
    // below its size.
    _sending.clear();
    if (IsRunning()) _transport->Flush();
}

bool NetworkServer::HasStateDue(const NetworkedComponent& component) {
    return component._dirty || component._unsettledState.Size() > 0;
}

void NetworkServer::NoteDue(NetworkedComponent& component, const NetworkIdentity& identity) {
    // One added to the object after its spawn has no index, and sends nothing.
    if (component._due || component._index >= identity._components.size() ||
        identity._components[component._index].Get() != &component)
        return;
    component._due = true;
    // The low eight bits hold the index, which is a byte and cannot spill into the order: spawn 3,
    // component 2 gives 3 * 256 + 2 = 770.
    const uint64_t place = uint64_t{identity._spawnOrder} << 8 | component._index;
    // During a send, one whose turn is still to come goes in this one.
    if (_sendingAt < _sending.size() && place > _sending[_sendingAt].place) {
        // While 514 is being sent with 770 and 1025 to come, 771 goes in between those two, and
        // 513 would wait in `_due`.
        const auto later = std::ranges::upper_bound(_sending.begin() + static_cast<std::ptrdiff_t>(_sendingAt) + 1,
                                                    _sending.end(), place, {}, &Due::place);
        _sending.insert(later, {place, component._nextSyncTime, component});
    } else {
        _due.push_back({place, component._nextSyncTime, component});
    }
}

void NetworkServer::SendState(NetworkedComponent& component) {
    const float now = Time::UnscaledNow();
    if (now < component._nextSyncTime) return;
    // Cleared before the write, so that a change made during it counts as a new one. With an
    // interval of 0.1, a state sent unreliably at 5.0 allows the next at 5.1; if nothing has
    // changed by 5.2, the same packet goes out again reliably, under its old number.
    if (!std::exchange(component._dirty, false)) {
        // The changes have stopped, so no later state would make up for the loss of the last one.
        if (component._unsettledState.Size() > 0 && now >= component._nextSyncTime + component.SyncInterval())
            SendToReady(std::exchange(component._unsettledState, {}), Channel::Reliable);
        return;
    }

    // Set outside the hook, so a WriteSyncState that throws still uses up this turn: its packet is
    // not sent, and its number is skipped.
    component._nextSyncTime = now + component.SyncInterval();
    RunNetworkHook("WriteSyncState", [&] {
        NetworkWriter packet = MakePacket(PacketKind::State, NetworkId{component.NetworkObjectId()}, component._index);
        packet.WritePacked(++component._stateNumber);
        component.WriteSyncState(packet, false);
        SendToReady(packet, component.SyncChannel());
        if (component.SyncChannel() == Channel::Unreliable) component._unsettledState = std::move(packet);
    });
}

void NetworkServer::SendToReady(const NetworkWriter& packet, Channel channel) {
    for (const auto& [peer, connection] : _connections)
        if (connection->IsReady()) connection->SendPacket(packet, channel);
}

} // namespace Engine
