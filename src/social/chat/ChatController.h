#pragma once
#include "base/Event.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "social/chat/ChatMessages.h"
#include "social/mqtt/MqttTypes.h"

#include <functional>
#include <map>

namespace ChatMqtt {
class IMqtt;
class Mqtt;
} // namespace ChatMqtt

/// The chat's connection to the broker. Once the player is signed in it asks the game server to authorise chat, then
/// connects, and connects again whenever the connection drops. Rooms are subscribed on request, also before the
/// connection is up; each room's history is fetched once the broker has acknowledged it. What the client's threads
/// report is handed to the screen on the main thread, once a frame.
class ChatController final : public Engine::Component {
    ENGINE_COMPONENT(ChatController)

public:
    using ChatMessage = Chat::ChatMessage;
    using ConnectionState = ChatMqtt::MqttConnectionState;
    using Action = std::function<void()>;

    ChatController();
    ~ChatController() override;

    /// Subscribes now or once connected; `onSubscribe` runs after the room's history has been handed out.
    void RegisterSubscription(const std::string& topic, Action onSubscribe = {});
    /// Only a room that the broker acknowledged.
    void UnsubscribeFromTopic(const std::string& topic);
    /// One handler of each kind per room; a new one replaces the old.
    void SetOnMessageReceived(const std::string& topic, std::function<void(const ChatMessage&)> action,
                              bool triggerNotification);
    void SetOnHistoryReceived(const std::string& topic, std::function<void(const std::vector<ChatMessage>&)> action);
    void SetOnChatUnsubscribed(const std::string& topic, Action action);
    void CleanListenersForTopic(const std::string& topic);
    /// Nothing while not connected, or without a topic.
    void PublishSomething(const std::string& topic, const Chat::ChatMessageObject& message);
    /// Drops a connected client, so that the connection is made afresh.
    void Reconnect();

    bool IsConnected() const;
    ConnectionState GetConnectionState() const;
    bool IsSubscribed(const std::string& topic) const;

    /// For live messages of rooms registered with notification.
    Event<const Chat::ChatMessageObject&> OnPossibleNotification;
    /// On the main thread, with the previous and the current state.
    Event<ConnectionState, ConnectionState> MqttConnectionStateChanged;

private:
    /// What the client's threads share with the main thread. It outlives the component while a client holds it.
    struct Shared;

    void OnStarted() override;
    void OnFrame() override;
    void OnDestroyed() override;

    Routine Connect();
    Routine MqttBrokerConnect();
    RoutineOf<ChatMqtt::NetWorkState> ConnectTask();
    /// Of the attempt with that number, which failed.
    void ReportFailedAttempt(const ChatMqtt::IMqtt& client, int number, ChatMqtt::NetWorkState result) const;
    Routine GetChatHistoryInternal(std::string topic, Action onFinish);
    void Disconnect();
    void StartConnecting();

    std::map<std::string, std::pair<std::function<void(const ChatMessage&)>, bool>> _onMessageReceivedActions;
    std::map<std::string, std::function<void(const std::vector<ChatMessage>&)>> _onHistoryReceivedActions;
    std::map<std::string, Action> _onChatUnsubscribedActions;
    std::shared_ptr<Shared> _shared;
    bool _connecting = false;
};
