#pragma once
#include "base/Enum.h"

#include <cstdint>

namespace ChatMqtt {

enum class QoS : uint8_t { BestEfforts = 0, AtLeastOnce = 1, OnceAndOnceOnly = 2 };

enum class MqttConnectionResponse : uint8_t {
    Accepted,
    UnacceptableProtocol,
    IdentifierRejected,
    BrokerUnavailable,
    BadUsernameOrPassword,
    NotAuthorized
};
ENUM_NAMES(MqttConnectionResponse, Accepted, UnacceptableProtocol, IdentifierRejected, BrokerUnavailable,
           BadUsernameOrPassword, NotAuthorized)

/// An attempt reports `CONNECTING` (the broker has answered, whichever way), `TIMEOUT` or `ERROR`.
enum class NetWorkState { CLOSED, CONNECTING, CONNECTED, DISCONNECTED, TIMEOUT, ERROR };
ENUM_NAMES(NetWorkState, CLOSED, CONNECTING, CONNECTED, DISCONNECTED, TIMEOUT, ERROR)

/// For the client's users to keep; the client does not.
enum class MqttConnectionState { Starting, Connected, Disconnected };
ENUM_NAMES(MqttConnectionState, Starting, Connected, Disconnected)

class MqttPayload {
public:
    MqttPayload(std::string bytes, size_t offset = 0) : _payload(std::move(bytes)), _offset(offset) {}
    MqttPayload(const char* text) : MqttPayload(std::string(text)) {}

    /// The bytes from the offset on.
    std::string TrimmedBuffer() const { return _offset < _payload.size() ? _payload.substr(_offset) : std::string(); }
    /// The same as text; what is not UTF-8 becomes U+FFFD.
    std::string ToString() const;

private:
    std::string _payload;
    size_t _offset;
};

struct MqttParcel {
    std::string topic;
    MqttPayload payload;
    QoS qos = QoS::BestEfforts;
    bool retained = false;
};

using PublishArrivedArgs = MqttParcel;

struct CompleteArgs {
    int messageID;
};

struct MqttConnackEventArgs {
    MqttConnectionResponse connectionResponse;
};

struct MqttException : Error {
    using Error::Error;
};
struct MqttBrokerUnavailableException : MqttException {
    using MqttException::MqttException;
};
struct MqttNotConnectedException : MqttException {
    using MqttException::MqttException;
};

namespace Core {

struct Subscription {
    std::string topic;
    QoS qos = QoS::BestEfforts;
};

struct NotConnectedException : Error {
    using Error::Error;
};
struct MalformedConnectionStringException : Error {
    using Error::Error;
};
struct UnsupportedProtocolException : Error {
    using Error::Error;
};

} // namespace Core
} // namespace ChatMqtt
