/*
 * Keeps the player's chat connection to an MQTT broker and passes its events to the game on the
 * main thread. Connect waits for the game server and the player's login, then repeats ConnectTask
 * until the broker accepts. The client's handlers write only into Shared, under its lock; OnFrame
 * empties it and calls the listeners. An attempt number ties handlers to their client, so raising
 * it silences an older one. A confirmed subscription leads to a history download, and after that
 * to the subscriber's callback.
 */
#include "social/chat/ChatController.h"

#include "app/App.h"
#include "base/Fields.h"
#include "base/Format.h"
#include "base/Log.h"
#include "core/networking/CertificateValidator.h"
#include "core/tasks/WebTasks.h"
#include "data/user/PrivateProfile.h"
#include "platform/http/WebRequest.h"
#include "server/api/MetagameHandlerClient.h"
#include "server/api/UserProfileResponse.h"
#include "social/mqtt/Mqtt.h"

#include <mutex>
#include <thread>

DESCRIBE(ChatController, PROPERTIES(IsConnected))

using ChatMqtt::IMqtt;
using ChatMqtt::NetWorkState;
using State = ChatMqtt::MqttConnectionState;

namespace {

// The first is the pause between chat authorization requests, the second the one between broker
// attempts.
constexpr float AuthorizeRetrySeconds = 2, RetrySeconds = 5;

/// Closes a client that was given up on a thread of its own: closing waits for its threads, and a connection
/// attempt can take a while to notice.
void Abandon(std::shared_ptr<IMqtt> client) {
    // The lambda is mutable so that it can reset its own copy. The client is destroyed on the new
    // thread provided that no other reference to it remains.
    if (client) std::thread([client = std::move(client)]() mutable { client.reset(); }).detach();
}

} // namespace

// State used by both the main thread and the client's handlers. It is held by shared_ptr so that a
// handler in progress can keep it alive after the controller has gone.
struct ChatController::Shared {
    // Recursive because methods that hold it call others that take it again, such as
    // client_Connected calling SetState and RegisterSubscription.
    mutable std::recursive_mutex lock;
    std::vector<ChatMessage> messages;
    // Only the latest transition is kept. If the state goes from Starting to Connected to
    // Disconnected between two frames, OnFrame sees just Connected to Disconnected.
    State _connectionState = State::Starting, PrevConnectionState = State::Starting;
    bool ChangedConnectionState = false;
    std::vector<Action> MainThreadActions;

    // An acknowledgement carries a message id and no topic; this map leads from one to the other.
    std::map<int, std::string> TopicMessageIds;
    std::map<std::string, bool> IsSubscribedToTopic;
    std::map<std::string, Action> OnSubscribedToTopic;
    // Subscriptions asked for without a connection. client_Connected sends them.
    std::vector<std::pair<std::string, Action>> SubscribeTopicsWhenConnected;

    std::shared_ptr<IMqtt> client;
    /// Handlers of an older client find another number here, and do nothing.
    int attempt = 0;
    // Follows the link more closely than _connectionState: Disconnect and Forget clear it but
    // leave the state alone.
    bool IsConnectedInternal = false;

    void SetState(State next) {
        const std::scoped_lock held(lock);
        // Setting the same state again is not a change, so listeners hear nothing.
        if (next == _connectionState) return;
        PrevConnectionState = std::exchange(_connectionState, next);
        ChangedConnectionState = true;
    }

    // Subscribes at once when connected and otherwise keeps the request for the next connection.
    // The callback is moved only after Subscribe has returned, so when that throws, the fallback
    // below still has it to store.
    void RegisterSubscription(const std::string& topic, Action onSubscribe) {
        const std::scoped_lock held(lock);
        if (client && client->IsConnected()) {
            Log::Info("Subscribing to {}", topic);
            try {
                // Held across the call, so that a quick acknowledgement finds the id.
                const int id = client->Subscribe(topic, ChatMqtt::QoS::BestEfforts);
                TopicMessageIds[id] = topic;
                OnSubscribedToTopic[topic] = std::move(onSubscribe);
                return;
            } catch (const ChatMqtt::MqttNotConnectedException&) {
                // The link went down since the look; the reconnection that follows subscribes afresh.
            }
        }
        SubscribeTopicsWhenConnected.emplace_back(topic, std::move(onSubscribe));
    }

    void Queue(Action action) {
        const std::scoped_lock held(lock);
        MainThreadActions.push_back(std::move(action));
    }

    /// Handlers for one attempt's client.
    void Attach(IMqtt& mqtt, int number, const std::weak_ptr<Shared>& self, ChatController& owner) {
        // The handlers hold Shared weakly, since Shared owns the client and the client owns the
        // handlers; a strong reference would close a cycle and none of them would be freed. The
        // pointer returned keeps Shared alive while a handler runs.
        const auto live = [self, number]() -> std::shared_ptr<Shared> {
            auto shared = self.lock();
            return shared && shared->attempt == number ? shared : nullptr;
        };
        mqtt.Connected.Add([live] {
            if (const auto shared = live()) shared->client_Connected();
        });
        mqtt.ConnectionLost.Add([live](std::optional<ChatMqtt::MqttConnackEventArgs>) {
            if (const auto shared = live()) shared->client_ConnectionLost();
        });
        mqtt.PublishArrived.Add([live](const ChatMqtt::PublishArrivedArgs& arrived) {
            if (const auto shared = live()) shared->client_PublishArrived(arrived);
            return true;
        });
        // Passes a handle and not a pointer, because the controller may be destroyed before the
        // acknowledgement is dealt with.
        mqtt.Subscribed.Add([live, handle = owner.GetHandle()](ChatMqtt::CompleteArgs done) {
            if (const auto shared = live()) shared->client_Subscribed(done, handle);
        });
    }

    // NOLINTNEXTLINE(readability-identifier-naming): the design's name, after the client's event
    void client_Connected() {
        const std::scoped_lock held(lock);
        IsConnectedInternal = true;
        SetState(State::Connected);
        // The list is swapped out before the loop because RegisterSubscription may append to it
        // again if the link drops, which would disturb a loop over the member itself.
        for (auto& [topic, action] : std::exchange(SubscribeTopicsWhenConnected, {}))
            RegisterSubscription(topic, std::move(action));
    }

    // NOLINTNEXTLINE(readability-identifier-naming): the design's name, after the client's event
    void client_PublishArrived(const ChatMqtt::PublishArrivedArgs& arrived) {
        // Parsed before the lock is taken, so the main thread waits only for the append. Text that
        // does not parse is dropped.
        if (auto message = Chat::ParseMessageJson(arrived.payload.ToString())) {
            const std::scoped_lock held(lock);
            messages.emplace_back(arrived.topic, std::move(message));
        }
    }

    // NOLINTNEXTLINE(readability-identifier-naming): the design's name, after the client's event
    void client_Subscribed(ChatMqtt::CompleteArgs done, Handle owner) {
        const std::scoped_lock held(lock);
        const auto topic = TopicMessageIds.find(done.messageID);
        // An id that no subscription recorded is ignored.
        if (topic == TopicMessageIds.end()) return;
        // A topic counts as subscribed from the broker's acknowledgement, not from the request.
        IsSubscribedToTopic[topic->second] = true;
        const auto action = OnSubscribedToTopic.find(topic->second);
        GetChatHistory(topic->second, action == OnSubscribedToTopic.end() ? Action() : action->second, owner);
    }

    /// The address is built on the main thread, which owns the profile.
    void GetChatHistory(const std::string& topic, Action onFinish, Handle owner) {
        Queue([owner, topic, onFinish = std::move(onFinish)] {
            if (auto* controller = static_cast<ChatController*>(owner.Get()))
                controller->StartRoutine(controller->GetChatHistoryInternal(topic, onFinish));
        });
    }

    // NOLINTNEXTLINE(readability-identifier-naming): the design's name, after the client's event
    void client_ConnectionLost() {
        const std::scoped_lock held(lock);
        IsConnectedInternal = false;
        // The entries stay, marked false, so IsSubscribed gives the right answer until the topics
        // are acknowledged again.
        for (auto& [topic, subscribed] : IsSubscribedToTopic) subscribed = false;
        SetState(State::Disconnected);
    }

    /// Detaches the current client, which no longer changes anything, and closes it.
    std::shared_ptr<IMqtt> Forget() {
        // Returns the client instead of closing it here, so that the closing happens outside the
        // lock. The move leaves the member null.
        const std::scoped_lock held(lock);
        ++attempt;
        IsConnectedInternal = false;
        return std::move(client);
    }
};

ChatController::ChatController() : _shared(std::make_shared<Shared>()) {}

ChatController::~ChatController() = default;

void ChatController::OnStarted() {
    // Gives listeners an initial state, with both values normally still Starting, before any
    // connection work begins.
    MqttConnectionStateChanged.Raise(_shared->PrevConnectionState, _shared->_connectionState);
    if (!App::IsOfflinePlay()) StartConnecting();
}

void ChatController::OnDestroyed() {
    Disconnect();
}

void ChatController::StartConnecting() {
    // One Connect routine at a time. The flag stays set through failed attempts and is cleared
    // once the broker has accepted, so calls in between do nothing.
    if (_connecting) return;
    _connecting = true;
    StartRoutine(Connect());
}

Routine ChatController::Connect() {
    while (!(App::IsValid() && App::IsMetagameConnected() && App::IsPlayerAuthenticated())) co_await NextFrame{};
    for (;;) {
        const auto authorize = App::MetagameClient()->AuthorizeChat();
        if (!authorize->IsFinished() || !authorize->IsFaulted()) break;
        co_await Seconds{AuthorizeRetrySeconds};
    }
    co_await MqttBrokerConnect();
    _connecting = false;
}

Routine ChatController::MqttBrokerConnect() {
    // ConnectTask waits for as long as the state is Starting. After a lost link it is
    // Disconnected, and without this step the first new attempt would be given up at once.
    _shared->SetState(State::Starting);
    while (co_await ConnectTask() != NetWorkState::CONNECTED) co_await Seconds{RetrySeconds};
}

RoutineOf<NetWorkState> ChatController::ConnectTask() {
    // Ends a live connection properly first; Forget then detaches whatever client is left,
    // including one that never got connected.
    Disconnect();
    Abandon(_shared->Forget());
    const auto host = App::ChatHostInfo();
    if (!App::IsMetagameConnected() || !host || !host->IsValid()) co_return NetWorkState::ERROR;
    // The url must hold a port after its first colon. For "broker:1234" the colon is at 6, which
    // gives port 1234 and address "broker"; without a colon there is no port and the attempt
    // fails.
    const size_t colon = host->url.find(':');
    const auto port = colon == std::string::npos ? std::nullopt : TryParseInt(host->url.substr(colon + 1));
    if (!port) {
        Log::Warning("chat connection fail know exception");
        co_return NetWorkState::ERROR;
    }
    const std::string address = host->url.substr(0, colon);

    const auto profile = App::PrivateUser();
    // Each attempt signs in with the same player id, so two clients left running would compete for
    // one session at the broker.
    const std::string id = profile->PublicId().ToString();
    std::shared_ptr<IMqtt> client = ChatMqtt::MqttClientFactory::CreateClient(
        "", id, std::string(Chat::UserPrefix) + id, profile->AccessToken().ToString());
    // Read under the same lock that stores the client, so that number and client belong together.
    int number = 0;
    {
        const std::scoped_lock held(_shared->lock);
        number = _shared->attempt;
        _shared->client = client;
    }
    // Attached before InitClient, or an early event could pass unheard.
    _shared->Attach(*client, number, _shared, *this);

    // Shared with the callback, which may run on another thread or after this routine has ended.
    // -1 means no report yet, and the exchange lets only the first report count.
    const auto reported = std::make_shared<std::atomic<int>>(-1);
    client->InitClient(address, *port, host->ssl,
                       host->ssl ? IMqtt::CertificateCheck(&CertificateValidator::ValidateServerCertificate)
                                 : IMqtt::CertificateCheck(),
                       [reported](NetWorkState state) {
                           int unset = -1;
                           reported->compare_exchange_strong(unset, static_cast<int>(state));
                       });
    while (*reported < 0) co_await NextFrame{};
    const auto result = static_cast<NetWorkState>(reported->load());
    // Neither result proves that the broker accepted. That shows in the state, which
    // client_Connected sets, so both cases wait for it to leave Starting.
    if (result == NetWorkState::CONNECTING || result == NetWorkState::CONNECTED) {
        Log::Info("Connecting to the mqtt broker... {}: {}", address, *port);
        while (GetConnectionState() == State::Starting) co_await NextFrame{};
        if (GetConnectionState() == State::Connected) {
            Log::Info("Connected to the mqtt broker!");
            co_return NetWorkState::CONNECTED;
        }
    }
    // Must come before Forget, which raises the attempt number; the report would otherwise take
    // each failure for an attempt replaced by another.
    ReportFailedAttempt(*client, number, result);
    // Given up: it must not connect late under the same client id.
    Abandon(_shared->Forget());
    co_return NetWorkState::ERROR;
}

void ChatController::ReportFailedAttempt(const IMqtt& client, int number, NetWorkState result) const {
    {
        const std::scoped_lock held(_shared->lock);
        // Our own code let go of it, for a reconnection or because the chat is going: the link is not to blame.
        if (_shared->attempt != number) return Log::Info("Chat connection attempt given up for another");
    }
    const std::string failure = client.Failure();
    // A failure text of "timeout" becomes ": timeout", and an empty one adds nothing to the log
    // line.
    const std::string cause = failure.empty() ? std::string() : ": " + failure;
    // A client whose stream never connected cannot be disconnected either, which hides why it failed.
    if (client.IsConnected())
        Log::Warning("Couldn't connect to mqtt broker {}{}", EnumName(result), cause);
    else
        Log::Warning("chat connection fail unknow exception{}", cause);
}

void ChatController::Disconnect() {
    std::shared_ptr<IMqtt> client;
    {
        const std::scoped_lock held(_shared->lock);
        if (!_shared->IsConnectedInternal) return;
        _shared->IsConnectedInternal = false;
        client = _shared->client;
        // Silences the client's handlers, so this disconnection does not reach
        // client_ConnectionLost and _connectionState stays as it was.
        ++_shared->attempt;
    }
    try {
        // Called outside the lock, so that handlers on the client's threads are not blocked by it
        // meanwhile.
        client->Disconnect();
    } catch (const std::exception& failure) {
        Log::Warning("Chat not connected {}", failure.what());
    }
}

// Disconnect silences the client, so the loss is recorded here by hand. OnFrame then sees
// Connected to Disconnected and starts a new connection.
void ChatController::Reconnect() {
    {
        const std::scoped_lock held(_shared->lock);
        if (!_shared->client || !_shared->client->IsConnected()) return;
    }
    Disconnect();
    _shared->client_ConnectionLost();
}

bool ChatController::IsConnected() const {
    const std::scoped_lock held(_shared->lock);
    return _shared->IsConnectedInternal;
}

ChatController::ConnectionState ChatController::GetConnectionState() const {
    const std::scoped_lock held(_shared->lock);
    return _shared->_connectionState;
}

bool ChatController::IsSubscribed(const std::string& topic) const {
    const std::scoped_lock held(_shared->lock);
    const auto found = _shared->IsSubscribedToTopic.find(topic);
    return found != _shared->IsSubscribedToTopic.end() && found->second;
}

void ChatController::RegisterSubscription(const std::string& topic, Action onSubscribe) {
    _shared->RegisterSubscription(topic, std::move(onSubscribe));
}

void ChatController::UnsubscribeFromTopic(const std::string& topic) {
    const std::scoped_lock held(_shared->lock);
    // IsSubscribed takes the lock a second time here, which the recursive mutex allows.
    if (!_shared->client || !_shared->client->IsConnected() || topic.empty() || !IsSubscribed(topic)) return;
    try {
        _shared->client->Unsubscribe({topic});
    } catch (const ChatMqtt::MqttNotConnectedException&) {
        // The link went down since the look, and its subscriptions with it.
    }
    _shared->IsSubscribedToTopic[topic] = false;
    Log::Info("unsubscribed from topic {}", topic);
    // Queued as a copy for OnFrame instead of being called here under the lock. Clearing the
    // topic's listeners afterwards does not cancel it.
    if (const auto action = _onChatUnsubscribedActions.find(topic); action != _onChatUnsubscribedActions.end())
        _shared->MainThreadActions.push_back(action->second);
}

void ChatController::SetOnMessageReceived(const std::string& topic, std::function<void(const ChatMessage&)> action,
                                          bool triggerNotification) {
    // One handler per topic: a later call replaces the earlier one.
    _onMessageReceivedActions[topic] = {std::move(action), triggerNotification};
}

void ChatController::SetOnHistoryReceived(const std::string& topic,
                                          std::function<void(const std::vector<ChatMessage>&)> action) {
    _onHistoryReceivedActions[topic] = std::move(action);
}

void ChatController::SetOnChatUnsubscribed(const std::string& topic, Action action) {
    _onChatUnsubscribedActions[topic] = std::move(action);
}

// Does not unsubscribe. Messages that still arrive for the topic find no handler in OnFrame and
// are dropped.
void ChatController::CleanListenersForTopic(const std::string& topic) {
    _onMessageReceivedActions.erase(topic);
    _onHistoryReceivedActions.erase(topic);
    _onChatUnsubscribedActions.erase(topic);
}

void ChatController::PublishSomething(const std::string& topic, const Chat::ChatMessageObject& message) {
    const std::scoped_lock held(_shared->lock);
    // Unlike a subscription, a message is not kept for later: without a connection it is dropped.
    if (!_shared->client || !_shared->client->IsConnected() || topic.empty()) return;
    const std::string json = Chat::CreateMessageJson(message, UniqueId::Generate(), App::UtcNow()).ToString();
    Log::Info("Publish: topic={} json={}", topic, json);
    try {
        _shared->client->Publish(topic, json, ChatMqtt::QoS::BestEfforts, false);
    } catch (const ChatMqtt::MqttNotConnectedException& lost) {
        Log::Warning("Chat message not sent: {}", lost.what());
    }
}

// The topic is taken by value because the routine outlives the call; a reference could dangle
// after the first co_await. onFinish runs only if the history was downloaded and read.
Routine ChatController::GetChatHistoryInternal(std::string topic, Action onFinish) {
    const auto host = App::ChatHostInfo();
    const auto profile = App::PrivateUser();
    if (!host || !profile) co_return;
    // The history of a clan's room is its members' alone: the request carries the player's access token.
    const auto download = std::make_shared<Framework::WWWTask>(std::make_shared<Platform::WebRequest>(
        Platform::HttpRequest{.url = Chat::HistoryAddress(host->historyUrl, topic, profile->PublicId()),
                              .headers = {{"Authorization", "Bearer " + profile->AccessToken().ToString()}}}));
    co_await download;
    std::vector<ChatMessage> messages;
    try {
        // Rethrowing sends a failed download down the same path as a history that cannot be read.
        if (download->IsFaulted()) download->Rethrow();
        messages = Chat::ReadHistory(download->Text());
    } catch (const std::exception& failure) {
        Log::Warning("Error getting chat history {}", failure.what());
        co_return;
    }
    // Looked up after the download, so a handler set or removed in the meantime is respected.
    if (const auto handler = _onHistoryReceivedActions.find(topic); handler != _onHistoryReceivedActions.end())
        handler->second(messages);
    // Queued, so it runs from OnFrame and after the history handler has had its messages.
    if (onFinish) _shared->Queue(std::move(onFinish));
}

// Takes the shared data under the lock and calls listeners without it, in a fixed order: messages,
// then the state change, then queued actions.
void ChatController::OnFrame() {
    std::vector<ChatMessage> messages;
    std::optional<std::pair<State, State>> change;
    std::vector<Action> actions;
    {
        const std::scoped_lock held(_shared->lock);
        messages = std::exchange(_shared->messages, {});
        if (std::exchange(_shared->ChangedConnectionState, false))
            change = {_shared->PrevConnectionState, _shared->_connectionState};
    }
    for (const ChatMessage& message : messages) {
        const auto entry = _onMessageReceivedActions.find(message.Topic());
        if (entry == _onMessageReceivedActions.end()) continue;
        // A copy: the handler may replace the room's handlers.
        const auto [handler, notify] = entry->second;
        if (handler) handler(message);
        if (notify) OnPossibleNotification.Raise(message.Message());
    }
    if (change) {
        // Only the loss of an established link restarts the connection here. An attempt that fails
        // before Connected is repeated by MqttBrokerConnect.
        if (change->first == State::Connected && change->second == State::Disconnected) {
            Log::Info("Reconnect");
            StartConnecting();
        }
        MqttConnectionStateChanged.Raise(change->first, change->second);
    }
    {
        // Locked again only now, so actions queued by the handlers above still run in this frame.
        // Those queued by an action itself wait for the next one.
        const std::scoped_lock held(_shared->lock);
        actions = std::exchange(_shared->MainThreadActions, {});
    }
    for (const Action& action : actions) action();
}
