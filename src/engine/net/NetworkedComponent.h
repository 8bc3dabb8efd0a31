#pragma once
#include "engine/net/Channel.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/RemoteCalls.h"

namespace Engine {

/// A component whose state the server replicates, on an object with a `NetworkIdentity`. Until that object is spawned,
/// as in an offline match, every role flag is false and nothing is sent.
///
/// The server runs `OnServerStarted`, then writes the initial state. A client creates the copy, reads that state, and
/// runs `OnClientStarted`, `OnLocalPlayerStarted` and, before its first frame, `OnStarted`.
class NetworkedComponent : public Component {
    ENGINE_COMPONENT(NetworkedComponent)

public:
    Ref<NetworkIdentity> Identity() const;
    uint32_t NetworkObjectId() const { return Identity()->Id(); }
    bool IsServer() const { return Identity()->IsServer(); }
    bool IsClient() const { return Identity()->IsClient(); }
    bool IsLocalPlayer() const { return Identity()->IsLocalPlayer(); }

    /// Has the state sent, as soon as `SyncInterval` allows.
    void MarkDirty() {
        if (!std::exchange(_dirty, true)) NoteDue();
    }

    /// On the server, calls a method on every client's copy: `CallClients<&Grenade::RpcExplode>(position)`.
    /// Arguments are whatever `NetworkWriter::Write` takes; 32-bit integers travel packed.
    template <auto Method, class... Arguments> void CallClients(const Arguments&... arguments) {
        if (IsServer()) SendCall<Method, RemoteCalls::Direction::ToClients>(arguments...);
    }

    /// A command: the local player calls a method on the server's copy. On the server it runs on the spot.
    template <auto Method, class... Arguments> void CallServer(const Arguments&... arguments) {
        using Target = typename RemoteCalls::Call<Method>::Target;
        if (IsServer())
            (static_cast<Target*>(this)->*Method)(arguments...);
        else if (IsLocalPlayer())
            SendCall<Method, RemoteCalls::Direction::ToServer>(arguments...);
    }

    virtual void OnServerStarted() {}
    virtual void OnClientStarted() {}
    virtual void OnLocalPlayerStarted() {}

    /// The initial form is written for each client as it first gets the object.
    virtual void WriteSyncState(NetworkWriter& /*writer*/, bool /*initial*/) {}
    virtual void ReadSyncState(NetworkReader& /*reader*/, bool /*initial*/) {}
    /// The least time between two states, in seconds.
    virtual float SyncInterval() const { return 0.1f; }
    /// The unreliable channel may lose states, but the last one before a pause in the changes always arrives.
    virtual Channel SyncChannel() const { return Channel::Reliable; }

private:
    friend class NetworkClient;
    friend class NetworkIdentity;
    friend class NetworkServer;

    template <auto Method, RemoteCalls::Direction direction, class... Arguments>
    void SendCall(const Arguments&... arguments) {
        using Call = RemoteCalls::Call<Method>;
        NetworkWriter packet = BeginCall(Call::template id<direction>);
        Call::Write(packet, arguments...);
        Identity()->SendCall(packet);
    }
    NetworkWriter BeginCall(uint32_t callId) const;
    /// Tells the server that has the object, if any, that this has a state to send.
    void NoteDue();

    mutable Ref<NetworkIdentity> _identity;
    /// Among the object's networked components.
    uint8_t _index = 0;
    bool _dirty = false;
    /// In the server's list of components with a state to send.
    bool _due = false;
    /// Counts the states written, so that a client can skip one that is no newer than what it has.
    uint32_t _stateNumber = 0;
    float _nextSyncTime = 0;
    /// The last state, while it has only been sent unreliably.
    NetworkWriter _unsettledState;
};

} // namespace Engine
