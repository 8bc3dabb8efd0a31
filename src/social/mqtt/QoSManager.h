#pragma once
#include "social/mqtt/MqttMessages.h"
#include "social/mqtt/Timer.h"

#include <atomic>
#include <map>

namespace ChatMqtt::Core {

/// The delivery guarantees: it sends again what stays unacknowledged, and answers the broker's acknowledgements.
class QoSManager {
public:
    using MessagePtr = Messages::MessagePtr;
    using Handler = std::function<void(const MessagePtr&)>;

    /// `messageReceived` gets every packet, and null when the connection has ended.
    QoSManager(Handler send, Handler messageReceived)
        : _send(std::move(send)), _messageReceived(std::move(messageReceived)) {}

    void SetRunning(bool running);
    void Join() { _messageDaemon.Join(); }

    /// Before the packet is written. Throws when its id is still outstanding.
    void ProcessSentMessage(const MessagePtr& message);
    /// A failure is logged, and the packet dropped.
    void ProcessReceivedMessage(const MessagePtr& message);
    /// On the reader's thread. A refused PUBLISH gets no answer, so the broker delivers it again.
    void PublishAccepted(uint16_t messageID, bool accepted);

    /// In milliseconds.
    std::atomic<int64_t> resendInterval = 5000;

private:
    struct Outstanding {
        MessagePtr message;
        std::chrono::steady_clock::time_point timestamp;
    };

    void Answer(const Messages::MqttMessage& message);
    void RemoveMessage(uint16_t messageID);
    void ResendOverdue();

    Handler _send, _messageReceived;
    std::mutex _mutex;
    std::map<uint16_t, Outstanding> _messages;
    std::map<uint16_t, MessagePtr> _responses;
    Timer _messageDaemon{[this] { ResendOverdue(); }};
};

} // namespace ChatMqtt::Core
