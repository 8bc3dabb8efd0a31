/*
 * Ties a component to the identity on its object, through which it reports changes to the server
 * and addresses its remote calls.
 */
#include "engine/net/NetworkedComponent.h"

#include "base/Fields.h"
#include "engine/net/Messages.h"
#include "engine/net/NetworkServer.h"

namespace Engine {

DESCRIBE(NetworkedComponent, PROPERTIES(NetworkObjectId, IsServer, IsClient, IsLocalPlayer), ADDED_BY_CODE)

Ref<NetworkIdentity> NetworkedComponent::Identity() const {
    // Looked up until found, then kept, so asking before the identity exists does no lasting harm.
    if (!_identity) _identity = GetComponent<NetworkIdentity>();
    return _identity;
}

void NetworkedComponent::NoteDue() {
    if (const Ref<NetworkIdentity> identity = Identity(); identity && identity->_server)
        identity->_server->NoteDue(*this, *identity);
}

NetworkWriter NetworkedComponent::BeginCall(uint32_t callId) const {
    return MakePacket(PacketKind::Call, NetworkId{NetworkObjectId()}, _index, callId);
}

} // namespace Engine
