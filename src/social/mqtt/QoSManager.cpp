#include "social/mqtt/QoSManager.h"

#include "social/mqtt/MqttLog.h"

#include <mutex>

namespace ChatMqtt::Core {

using namespace Messages;
using namespace std::chrono;

namespace {
constexpr milliseconds ResendPass{2000};
}

void QoSManager::SetRunning(bool running) {
    if (running)
        _messageDaemon.Start(ResendPass);
    else
        _messageDaemon.Stop();
}

void QoSManager::ProcessSentMessage(const MessagePtr& message) {
    if (message->msgQos == QoS::BestEfforts || message->isDuplicate) return;
    const std::scoped_lock lock(_mutex);
    if (!_messages.emplace(message->messageID, Outstanding{message, steady_clock::now()}).second)
        throw Error(ErrorKind::Argument, "The message id is still in use");
}

void QoSManager::ProcessReceivedMessage(const MessagePtr& message) {
    try {
        if (message) Answer(*message);
        _messageReceived(message);
    } catch (const std::exception&) {
        Logger::Log::WriteFailure();
    }
}

void QoSManager::Answer(const MqttMessage& message) {
    if (const auto* acknowledgement = dynamic_cast<const MqttAcknowledgeMessage*>(&message)) {
        const uint16_t id = acknowledgement->ackID;
        // A PUBREL carries one of the broker's ids; the others carry ours.
        if (message.msgType == MessageType::PUBREL) return _send(std::make_shared<MqttPubcompMessage>(id));
        RemoveMessage(id);
        if (message.msgType == MessageType::PUBREC) _send(std::make_shared<MqttPubrelMessage>(id));
    } else if (message.msgType == MessageType::PUBLISH && message.msgQos != QoS::BestEfforts) {
        const MessageType answer = message.msgQos == QoS::AtLeastOnce ? MessageType::PUBACK : MessageType::PUBREC;
        _responses[message.messageID] = std::make_shared<MqttAcknowledgeMessage>(answer, message.messageID);
    }
}

void QoSManager::PublishAccepted(uint16_t messageID, bool accepted) {
    if (const auto response = _responses.extract(messageID); response && accepted) _send(response.mapped());
}

void QoSManager::RemoveMessage(uint16_t messageID) {
    const std::scoped_lock lock(_mutex);
    _messages.erase(messageID);
}

void QoSManager::ResendOverdue() {
    // Sent outside the lock, because a failed send runs the user's handlers.
    std::vector<MessagePtr> overdue;
    {
        const std::scoped_lock lock(_mutex);
        const auto now = steady_clock::now();
        for (auto& [id, outstanding] : _messages) {
            if (now - outstanding.timestamp < milliseconds(resendInterval)) continue;
            outstanding.timestamp = now;
            outstanding.message->isDuplicate = true;
            overdue.push_back(outstanding.message);
        }
    }
    for (const MessagePtr& message : overdue) {
        Logger::Log::Write(Logger::LogLevel::DEBUG, "Re-Sending - " + std::to_string(message->messageID));
        try {
            _send(message);
        } catch (const std::exception&) {
            Logger::Log::WriteFailure();
        }
    }
}

} // namespace ChatMqtt::Core
