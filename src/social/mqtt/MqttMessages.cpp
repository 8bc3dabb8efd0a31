#include "social/mqtt/MqttMessages.h"

#include "base/Text.h"
#include "social/mqtt/MqttLog.h"

#include <utility>

namespace ChatMqtt {

std::string MqttPayload::ToString() const {
    return Text::Encode(Text::Decode(TrimmedBuffer()));
}

namespace Core::Messages {
namespace {

constexpr uint8_t DuplicateFlag = 0x08, RetainFlag = 0x01, MoreFlag = 0x80;
constexpr uint8_t UsernameFlag = 0x80, PasswordFlag = 0x40, WillRetainFlag = 0x20, WillFlag = 0x04,
                  CleanStartFlag = 0x02;
constexpr int MaxLengthBytes = 4;

void WriteToStream(std::string& body, uint16_t number) {
    body += static_cast<char>(number >> 8);
    body += static_cast<char>(number);
}

/// MQTT counts a string's length in UTF-8 bytes.
size_t GetUTF8StringLength(std::string_view text) {
    return text.size();
}

void WriteToStream(std::string& body, std::string_view text) {
    if (!std::in_range<uint16_t>(GetUTF8StringLength(text)))
        throw Error(ErrorKind::Argument, "An MQTT string holds 65,535 bytes at most");
    WriteToStream(body, static_cast<uint16_t>(text.size()));
    body += text;
}

/// The buffer grows as bytes arrive, so that a length alone claims no memory.
std::string ReadCompleteBuffer(Platform::ByteStream& stream, size_t size) {
    std::string bytes;
    char block[4096];
    while (bytes.size() < size) {
        size_t count = 0;
        try {
            count = stream.Read({block, std::min(sizeof block, size - bytes.size())});
        } catch (const Error&) {
            throw Error(ErrorKind::Io, "cant read stream");
        }
        if (count == 0) throw Error(ErrorKind::Io, "End of stream reached whilst filling buffer");
        bytes.append(block, count);
    }
    return bytes;
}

size_t ReadRemainingLength(Platform::ByteStream& stream) {
    size_t length = 0;
    for (int place = 0; place < MaxLengthBytes; ++place) {
        char byte = 0;
        if (stream.Read({&byte, 1}) == 0) throw Error(ErrorKind::Io, "Failed to read byte from stream");
        length |= static_cast<size_t>(byte & ~MoreFlag & 0xFF) << (7 * place);
        if ((byte & MoreFlag) == 0) return length;
    }
    throw Error(ErrorKind::Format, "The remaining length has too many bytes");
}

/// A packet's bytes after its fixed header.
class Body {
public:
    explicit Body(std::string_view bytes) : _rest(bytes) {}

    std::string_view Take(size_t count) {
        if (count > _rest.size()) throw Error(ErrorKind::Format, "The packet is shorter than its contents");
        return std::exchange(_rest, _rest.substr(count)).substr(0, count);
    }
    uint16_t ReadUshortFromStream() {
        const std::string_view bytes = Take(2);
        return static_cast<uint16_t>(static_cast<uint8_t>(bytes[0]) << 8 | static_cast<uint8_t>(bytes[1]));
    }
    std::string ReadStringFromStream() { return std::string(Take(ReadUshortFromStream())); }
    std::string_view Rest() const { return _rest; }

private:
    std::string_view _rest;
};

MessagePtr ReadPublish(Body body, QoS qos) {
    if (qos > QoS::OnceAndOnceOnly) throw Error(ErrorKind::Format, "There is no QoS 3");
    std::string topic = body.ReadStringFromStream();
    const uint16_t id = qos == QoS::BestEfforts ? 0 : body.ReadUshortFromStream();
    return std::make_shared<MqttPublishMessage>(id, std::move(topic), std::string(body.Rest()), qos, false);
}

MessagePtr ReadSuback(Body body) {
    const auto message = std::make_shared<MqttSubackMessage>(body.ReadUshortFromStream());
    for (const char granted : body.Rest()) message->grantedQos.push_back(static_cast<QoS>(granted));
    return message;
}

MessagePtr ConstructFromStream(MessageType type, QoS qos, Body body) {
    switch (type) {
    case MessageType::CONNACK:
        return std::make_shared<MqttConnackMessage>(static_cast<MqttConnectionResponse>(body.Take(2)[1]));
    case MessageType::PUBLISH: return ReadPublish(body, qos);
    case MessageType::SUBACK: return ReadSuback(body);
    case MessageType::PINGREQ: return std::make_shared<MqttPingReqMessage>();
    case MessageType::PINGRESP: return std::make_shared<MqttPingRespMessage>();
    default: return std::make_shared<MqttAcknowledgeMessage>(type, body.ReadUshortFromStream());
    }
}

} // namespace

std::string MqttMessage::Serialise() const {
    std::string body;
    SendPayload(body);
    std::string packet(1, static_cast<char>(static_cast<int>(msgType) << 4 | (isDuplicate ? DuplicateFlag : 0) |
                                            static_cast<int>(msgQos) << 1 | (isRetained ? RetainFlag : 0)));
    size_t length = body.size();
    for (; length >= MoreFlag; length >>= 7) packet += static_cast<char>(length | MoreFlag);
    return packet + static_cast<char>(length) + body;
}

void MqttMessage::SendPayload(std::string&) const {
    throw Error(ErrorKind::NotSupported, "Protocol does not support sending this message type");
}

MqttConnectMessage::MqttConnectMessage(std::string clientID, std::string username, std::string password,
                                       uint16_t keepAlive, bool cleanStart)
    : MqttMessage(MessageType::CONNECT),
      _clientID(std::move(clientID)),
      _username(std::move(username)),
      _password(std::move(password)),
      _keepAlive(keepAlive),
      _cleanStart(cleanStart) {}

MqttConnectMessage::MqttConnectMessage(std::string clientID, std::string username, std::string password,
                                       uint16_t keepAlive, std::string willTopic, std::string willPayload, QoS willQos,
                                       bool willRetained, bool cleanStart)
    : MqttConnectMessage(std::move(clientID), std::move(username), std::move(password), keepAlive, cleanStart) {
    _containsWill = true;
    _willTopic = std::move(willTopic);
    _willPayload = std::move(willPayload);
    _willQos = willQos;
    _willRetained = willRetained;
}

void MqttConnectMessage::SendPayload(std::string& body) const {
    const bool containsUsername = !Text::IsBlank(_username),
               containsPassword = containsUsername && !Text::IsBlank(_password);
    int connectFlags = (containsUsername ? UsernameFlag : 0) | (containsPassword ? PasswordFlag : 0) |
                       (_cleanStart ? CleanStartFlag : 0);
    if (_containsWill)
        connectFlags |= WillFlag | static_cast<int>(_willQos) << 3 | (_willRetained ? WillRetainFlag : 0);

    body += protocolDesc;
    body += static_cast<char>(connectFlags);
    WriteToStream(body, _keepAlive);
    WriteToStream(body, _clientID);
    if (_containsWill) {
        WriteToStream(body, _willTopic);
        WriteToStream(body, _willPayload);
    }
    if (containsUsername) WriteToStream(body, _username);
    if (containsPassword) WriteToStream(body, _password);
}

void MqttConnackMessage::SendPayload(std::string& body) const {
    WriteToStream(body, static_cast<uint16_t>(response));
}

MqttPublishMessage::MqttPublishMessage(uint16_t id, std::string topic, std::string payload, QoS qos, bool retained)
    : MqttMessage(MessageType::PUBLISH, qos, id), topic(std::move(topic)), payload(std::move(payload)) {
    isRetained = retained;
}

void MqttPublishMessage::SendPayload(std::string& body) const {
    WriteToStream(body, topic);
    if (msgQos != QoS::BestEfforts) WriteToStream(body, messageID);
    body += payload;
}

void MqttSubscribeMessage::SendPayload(std::string& body) const {
    WriteToStream(body, messageID);
    for (const Subscription& subscription : subscriptions) {
        WriteToStream(body, subscription.topic);
        body += static_cast<char>(subscription.qos);
    }
}

void MqttUnsubscribeMessage::SendPayload(std::string& body) const {
    WriteToStream(body, messageID);
    for (const std::string& topic : topics) WriteToStream(body, topic);
}

void MqttAcknowledgeMessage::SendPayload(std::string& body) const {
    if (msgType == MessageType::SUBACK || msgType == MessageType::UNSUBACK) MqttMessage::SendPayload(body);
    WriteToStream(body, ackID);
}

MessagePtr MessageFactory::CreateMessage(Platform::ByteStream& stream, uint8_t header) {
    const auto type = static_cast<MessageType>(header >> 4);
    Logger::Log::Write(Logger::LogLevel::DEBUG, "Message " + EnumName(type) + " received");
    if (!IsDefined(type) || type == MessageType::CONNECT || type == MessageType::SUBSCRIBE ||
        type == MessageType::UNSUBSCRIBE)
        throw Error(ErrorKind::NotSupported, "Unsupported Message Type");

    const size_t length = ReadRemainingLength(stream);
    if (type == MessageType::DISCONNECT) return nullptr;
    const auto qos = static_cast<QoS>(header >> 1 & 3);
    const MessagePtr message = ConstructFromStream(type, qos, Body(ReadCompleteBuffer(stream, length)));
    message->msgQos = qos;
    message->isDuplicate = (header & DuplicateFlag) != 0;
    message->isRetained = (header & RetainFlag) != 0;
    return message;
}

} // namespace Core::Messages
} // namespace ChatMqtt
