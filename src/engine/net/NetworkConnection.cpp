/*
 * Relays packets to one peer through a transport it does not own; a null _transport marks it
 * closed.
 */
#include "engine/net/NetworkConnection.h"

namespace Engine {

NetworkConnection::NetworkConnection(Transport& transport, PeerId id)
    : _transport(&transport), _id(id), _address(transport.AddressOf(id)) {}

int NetworkConnection::RoundTripMilliseconds() const {
    return _transport ? _transport->RoundTripMilliseconds(_id) : 0;
}

void NetworkConnection::Close() {
    // The pointer is emptied before the transport's Close runs, so a second Close does nothing.
    if (_transport) std::exchange(_transport, nullptr)->Close(_id);
}

void NetworkConnection::SendPacket(const NetworkWriter& packet, Channel channel) {
    if (_transport) _transport->Send(_id, channel, packet.Bytes());
}

} // namespace Engine
