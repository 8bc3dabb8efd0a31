/*
 * Numbers an object and indexes its networked components, so that packets and hooks can reach
 * them, and passes remote calls to the role that holds it. ComponentAt finds nothing until
 * GatherComponents has run.
 */
#include "engine/net/NetworkIdentity.h"

#include "base/Fields.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/NetworkedComponent.h"
#include "engine/scene/FrameLoop.h"

namespace Engine {

DESCRIBE(NetworkIdentity, FIELDS(_template), PROPERTIES(Id, IsServer, IsClient, IsLocalPlayer))

static uint32_t lastId = 0;
ENGINE_ON_RESET([] { lastId = 0; })

uint32_t NetworkIdentity::Id() const {
    // Numbers are given on first request, from 1 up; a client's copy keeps the one its spawn set.
    if (_id == 0) _id = ++lastId;
    return _id;
}

void NetworkIdentity::GatherComponents() {
    _components = GetComponents<NetworkedComponent>();
    for (size_t index = 0; index < _components.size(); ++index) {
        _components[index]->_index = static_cast<uint8_t>(index);
        _components[index]->_identity = this;
    }
}

NetworkedComponent* NetworkIdentity::ComponentAt(uint8_t index) const {
    if (index >= _components.size()) throw MalformedPacket("the object has no such component");
    return _components[index].Get();
}

void NetworkIdentity::RunHook(std::string_view name, void (NetworkedComponent::*hook)()) {
    // Runs over a copy of the list, as a hook may destroy the object or its components.
    for (const Ref<NetworkedComponent>& component : std::vector(_components))
        if (component) RunNetworkHook(name, std::bind_front(hook, component.Get()));
}

void NetworkIdentity::SendCall(const NetworkWriter& packet) {
    if (_server) _server->SendToReady(packet, Channel::Reliable);
    if (_client) _client->SendPacket(packet, Channel::Reliable);
}

} // namespace Engine
