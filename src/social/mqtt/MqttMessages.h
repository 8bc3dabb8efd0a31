#pragma once
#include "platform/sockets/ByteStream.h"
#include "social/mqtt/MqttTypes.h"

#include <memory>

/// The control packets of MQTT 3.1.
namespace ChatMqtt::Core::Messages {

enum class MessageType : uint8_t {
    CONNECT = 1,
    CONNACK,
    PUBLISH,
    PUBACK,
    PUBREC,
    PUBREL,
    PUBCOMP,
    SUBSCRIBE,
    SUBACK,
    UNSUBSCRIBE,
    UNSUBACK,
    PINGREQ,
    PINGRESP,
    DISCONNECT
};
ENUM_NAMES(MessageType, CONNECT, CONNACK, PUBLISH, PUBACK, PUBREC, PUBREL, PUBCOMP, SUBSCRIBE, SUBACK, UNSUBSCRIBE,
           UNSUBACK, PINGREQ, PINGRESP, DISCONNECT)

struct MqttMessage {
    explicit MqttMessage(MessageType type, QoS qos = QoS::BestEfforts, uint16_t id = 0)
        : msgType(type), msgQos(qos), messageID(id) {}
    virtual ~MqttMessage() = default;

    /// The whole packet, so that it reaches a stream in one write.
    std::string Serialise() const;

    MessageType msgType;
    QoS msgQos;
    /// Of PUBLISH, SUBSCRIBE and UNSUBSCRIBE.
    uint16_t messageID;
    bool isDuplicate = false;
    bool isRetained = false;

protected:
    /// Appends what follows the fixed header.
    virtual void SendPayload(std::string& body) const;
};

struct MqttConnectMessage final : MqttMessage {
    static constexpr uint8_t VERSION = 3;

    /// The protocol's name and level, as the packet starts them.
    static constexpr std::string_view protocolDesc{"\0\6MQIsdp\3", 9};

    /// A blank user name or password is not sent, nor a password without a name.
    MqttConnectMessage(std::string clientID, std::string username, std::string password, uint16_t keepAlive,
                       bool cleanStart);
    /// With what the broker publishes if the connection is lost.
    MqttConnectMessage(std::string clientID, std::string username, std::string password, uint16_t keepAlive,
                       std::string willTopic, std::string willPayload, QoS willQos, bool willRetained, bool cleanStart);

private:
    void SendPayload(std::string& body) const override;

    std::string _clientID, _username, _password;
    uint16_t _keepAlive;
    bool _cleanStart;
    bool _containsWill = false;
    std::string _willTopic, _willPayload;
    QoS _willQos = QoS::BestEfforts;
    bool _willRetained = false;
};

struct MqttConnackMessage final : MqttMessage {
    explicit MqttConnackMessage(MqttConnectionResponse response)
        : MqttMessage(MessageType::CONNACK), response(response) {}
    MqttConnectionResponse response;

private:
    void SendPayload(std::string& body) const override;
};

struct MqttPublishMessage final : MqttMessage {
    MqttPublishMessage(uint16_t id, std::string topic, std::string payload, QoS qos, bool retained);
    std::string topic, payload;

private:
    void SendPayload(std::string& body) const override;
};

struct MqttSubscribeMessage final : MqttMessage {
    MqttSubscribeMessage(uint16_t id, std::vector<Subscription> subscriptions)
        : MqttMessage(MessageType::SUBSCRIBE, QoS::AtLeastOnce, id), subscriptions(std::move(subscriptions)) {}
    std::vector<Subscription> subscriptions;

private:
    void SendPayload(std::string& body) const override;
};

/// Like PUBREL it goes out with QoS 0, where the standard has 1, and so is sent only once.
struct MqttUnsubscribeMessage final : MqttMessage {
    MqttUnsubscribeMessage(uint16_t id, std::vector<std::string> topics)
        : MqttMessage(MessageType::UNSUBSCRIBE, QoS::BestEfforts, id), topics(std::move(topics)) {}
    std::vector<std::string> topics;

private:
    void SendPayload(std::string& body) const override;
};

struct MqttAcknowledgeMessage : MqttMessage {
    MqttAcknowledgeMessage(MessageType type, uint16_t ackID) : MqttMessage(type), ackID(ackID) {}
    uint16_t ackID;

private:
    void SendPayload(std::string& body) const override;
};

template <MessageType Type> struct AcknowledgementOf final : MqttAcknowledgeMessage {
    explicit AcknowledgementOf(uint16_t ackID) : MqttAcknowledgeMessage(Type, ackID) {}
};
using MqttPubackMessage = AcknowledgementOf<MessageType::PUBACK>;
using MqttPubrecMessage = AcknowledgementOf<MessageType::PUBREC>;
using MqttPubrelMessage = AcknowledgementOf<MessageType::PUBREL>;
using MqttPubcompMessage = AcknowledgementOf<MessageType::PUBCOMP>;
using MqttUnsubackMessage = AcknowledgementOf<MessageType::UNSUBACK>;

struct MqttSubackMessage final : MqttAcknowledgeMessage {
    explicit MqttSubackMessage(uint16_t ackID) : MqttAcknowledgeMessage(MessageType::SUBACK, ackID) {}
    std::vector<QoS> grantedQos;
};

template <MessageType Type> struct BodilessMessage final : MqttMessage {
    BodilessMessage() : MqttMessage(Type) {}

private:
    void SendPayload(std::string&) const override {}
};
using MqttPingReqMessage = BodilessMessage<MessageType::PINGREQ>;
using MqttPingRespMessage = BodilessMessage<MessageType::PINGRESP>;
using MqttDisconnectMessage = BodilessMessage<MessageType::DISCONNECT>;

using MessagePtr = std::shared_ptr<MqttMessage>;

namespace MessageFactory {

/// Reads the rest of the packet whose first byte is `header`. Null for DISCONNECT. Throws for a packet that is cut
/// short or malformed, or that only a client sends.
MessagePtr CreateMessage(Platform::ByteStream& stream, uint8_t header);

} // namespace MessageFactory
} // namespace ChatMqtt::Core::Messages
