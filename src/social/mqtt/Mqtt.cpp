/*
 * Runs one MQTT connection from opening its stream to joining its threads. The public methods are
 * thin: state and work sit in `Connection`, where outgoing messages pass through `Send` or
 * straight to the stream manager, and incoming ones reach `Dispatch` by way of the QoS manager and
 * are raised as events. A null message in `Dispatch` means that the connection has ended. One
 * mutex guards the message id, the topic tree and the failure text, and it is released before a
 * handler runs or a message is sent. A client is opened once, by either `InitClient` or `Connect`.
 */
#include "social/mqtt/Mqtt.h"

#include "platform/sockets/SocketStream.h"
#include "social/mqtt/MqttLog.h"
#include "social/mqtt/QoSManager.h"
#include "social/mqtt/StreamManager.h"
#include "social/mqtt/TopicTree.h"

#include <utility>

namespace ChatMqtt {

using namespace Core;
using namespace Core::Messages;

namespace {

/// False when the user's code threw.
template <class Call> bool CallUser(Call call) {
    try {
        call();
        return true;
    } catch (const std::exception&) {
        Logger::Log::WriteFailure("ChatMqtt: Uncaught exception from user delegate: ");
        return false;
    }
}

// Walks a snapshot, so a handler may add or remove handlers while the event is raised. One
// `CallUser` encloses the whole loop: a handler that throws ends the round, and those after it do
// not hear this event.
template <class Signature, class... Args> void Raise(const Handlers<Signature>& handlers, const Args&... arguments) {
    CallUser([&] {
        for (const auto& handler : handlers.Snapshot()) (*handler)(arguments...);
    });
}

constexpr const char* OneConnection = "A client serves one connection";

} // namespace

struct Mqtt::Connection {
    Mqtt& client;
    std::string connString, clientID, username, password;
    /// Held for the client's user; nothing is kept in it.
    std::shared_ptr<IPersistence> store;
    // In seconds. Atomic because the setter may run on one thread while another connects or
    // publishes. CONNECT carries the value of that moment to the broker.
    std::atomic<uint16_t> keepAlive = 30;
    std::function<void(NetWorkState)> callback;

    /// Guards the id, the tree and the failure.
    std::mutex mutex;
    uint16_t messageID = 1;
    MatchTree::TopicTree<PublishArrivedDelegate> topicTree;
    std::string failure;

    Platform::SocketStream stream;
    // The two managers refer to each other. This one is built first and names `manager` only
    // inside a lambda, which must not run before `manager` exists; `manager` takes its reference
    // at once.
    QoSManager qosManager{[this](const MessagePtr& message) { manager.SendMessage(message); },
                          [this](const MessagePtr& message) { Dispatch(message); }};
    StreamManager manager{qosManager};
    Timer keepAliveTimer{[this] { Ping(); }};
    Timer timeout{[this] {
        if (timeout.Stop()) Report(NetWorkState::TIMEOUT);
    }};
    // Set by the destructor and read on the attempt's thread: from then on `Report` starts no more
    // callbacks.
    std::atomic<bool> abandoned = false;
    /// Set by the first `InitClient` or `Connect`: a client serves one connection.
    std::atomic<bool> used = false;
    // Runs only after `InitClient`; `Connect` works on its caller's thread and leaves this one not
    // joinable.
    std::thread attempt;

    std::chrono::seconds KeepAlive() const { return std::chrono::seconds(keepAlive); }

    void Report(NetWorkState state) const {
        if (callback && !abandoned) CallUser([&] { callback(state); });
    }

    // Turns the outcome into a state instead of throwing, since an exception that leaves a
    // thread's function ends the program. `CONNECTING` is the success value, returned once the
    // broker has answered.
    NetWorkState Attempt(const std::string& host, int port, bool useTls, const CertificateCheck& check) {
        try {
            stream.Connect(host, port);
            // CONNECT carries the username and password, so encryption has to be in place before
            // it is sent.
            if (useTls) stream.StartTls(host, check);
            Connect(client.cleanStart, client.will);
            return NetWorkState::CONNECTING;
        } catch (const std::exception&) {
            Logger::Log::WriteFailure();
            // Dropped if `Lose` has already noted a reason, such as the broker's refusal.
            NoteFailure(Explain(std::current_exception()));
            return KindOf(std::current_exception()) == ErrorKind::Timeout ? NetWorkState::TIMEOUT : NetWorkState::ERROR;
        }
    }

    void Connect(bool cleanStart, const std::optional<MqttParcel>& will) {
        manager.Connect(stream);
        // Started first, so that a refusal or a loss, which stops it, cannot come before it.
        if (keepAlive > 0) keepAliveTimer.Start(KeepAlive());
        manager.SendMessage(
            will ? std::make_shared<MqttConnectMessage>(clientID, username, password, keepAlive, will->topic,
                                                        will->payload.TrimmedBuffer(), will->qos, will->retained,
                                                        cleanStart)
                 : std::make_shared<MqttConnectMessage>(clientID, username, password, keepAlive, cleanStart));
        // This throw closes nothing itself; `Disconnect` or the destructor does that.
        if (!manager.WaitForResponse()) throw MqttBrokerUnavailableException("Unable to connect to the broker");
    }

    // The timer stops first, so that no new ping is due while the manager and the stream go down.
    // The destructor calls this again after a `Disconnect`, so every step must bear repetition.
    void Close() {
        keepAliveTimer.Stop();
        manager.Disconnect();
        stream.Close();
    }

    // Runs from the timer, where no caller could handle an exception, so a failed ping is only
    // logged.
    void Ping() {
        try {
            manager.SendMessage(std::make_shared<MqttPingReqMessage>());
        } catch (const std::exception&) {
            Logger::Log::WriteFailure();
        }
    }

    /// MQTT reserves the id 0.
    uint16_t TakeId(const char* notConnected) {
        // Checked before the id is taken, so a call without a connection uses up no id.
        if (!manager.IsConnected()) throw MqttNotConnectedException(notConnected);
        const std::scoped_lock lock(mutex);
        // Ids run from 1 to 65535 and then start over: at 65535 this returns 65535 and stores 1.
        return std::exchange(messageID, messageID == UINT16_MAX ? 1 : messageID + 1);
    }

    /// The link may be lost between taking the id and sending; the caller hears of it in the same terms either way.
    int Send(const MessagePtr& message) {
        try {
            manager.SendMessage(message);
        } catch (const NotConnectedException& lost) {
            throw MqttNotConnectedException(lost.what());
        }
        return message->messageID;
    }

    void Dispatch(const MessagePtr& message) {
        if (!message) return Lose(std::nullopt);
        // A lambda, so that the cast happens only in the cases whose message really is an
        // acknowledgement.
        const auto acknowledged = [&] {
            return CompleteArgs{static_cast<const MqttAcknowledgeMessage&>(*message).ackID};
        };
        switch (message->msgType) {
        case MessageType::CONNACK:
            if (const auto response = static_cast<const MqttConnackMessage&>(*message).response;
                response != MqttConnectionResponse::Accepted)
                return Lose(MqttConnackEventArgs{response});
            return Raise(client.Connected);
        case MessageType::PUBLISH: return HandOut(static_cast<const MqttPublishMessage&>(*message));
        case MessageType::PUBACK:
        // PUBACK completes a QoS 1 message and PUBCOMP a QoS 2 one. QoS 0 gets no answer, so
        // `Published` is not raised for it.
        case MessageType::PUBCOMP: return Raise(client.Published, acknowledged());
        case MessageType::SUBACK: return Raise(client.Subscribed, acknowledged());
        case MessageType::UNSUBACK: return Raise(client.Unsubscribed, acknowledged());
        case MessageType::PINGREQ: return manager.SendMessage(std::make_shared<MqttPingRespMessage>());
        default: return;
        }
    }

    // Ends both a refused and a lost connection. The broker's refusal is the preferred reason,
    // then the manager's own failure, then a general text. It is noted before the event is raised,
    // so a `ConnectionLost` handler can already read it through `Failure`.
    void Lose(std::optional<MqttConnackEventArgs> refusal) {
        keepAliveTimer.Stop();
        const std::string lost = manager.Failure();
        NoteFailure(refusal ? "The broker refused the connection: " + std::string(EnumName(refusal->connectionResponse))
                    : lost.empty() ? std::string("The connection ended")
                                   : lost);
        Raise(client.ConnectionLost, refusal);
    }

    void HandOut(const MqttPublishMessage& message) {
        const PublishArrivedArgs arrived{message.topic, message.payload, message.msgQos, message.isRetained};
        bool accepted = false;
        const bool allReturned = CallUser([&] {
            for (const auto& handler : client.PublishArrived.Snapshot()) accepted = (*handler)(arrived);
        });
        // A throw cancels what earlier handlers accepted: if the first returns true and the second
        // throws, the result is false. A subscriber below can still make it true.
        accepted &= allReturned;
        // Each subscriber has its own `CallUser`, so one that throws does not keep the message
        // from the others.
        for (const auto& subscriber : SubscribersOf(message.topic))
            CallUser([&] { accepted |= (*subscriber)(arrived); });
        if (message.msgQos != QoS::BestEfforts) qosManager.PublishAccepted(message.messageID, accepted);
    }

    /// The first reason stands: a client serves one connection, and what follows the first failure comes of it.
    void NoteFailure(std::string why) {
        const std::scoped_lock lock(mutex);
        if (failure.empty()) failure = std::move(why);
    }

    // Returns the matches as a list of its own, so handlers run without the lock. One that calls
    // `Subscribe` or `Unsubscribe` would otherwise wait for a mutex its own thread holds.
    std::vector<PublishArrivedDelegate> SubscribersOf(const std::string& topic) {
        const std::scoped_lock lock(mutex);
        return topicTree.CollectMatches(topic);
    }
};

Mqtt::Mqtt(std::string connString, std::string clientID, std::string username, std::string password,
           std::shared_ptr<IPersistence> store)
    : _connection(new Connection{*this, std::move(connString), std::move(clientID), std::move(username),
                                 std::move(password), std::move(store)}) {}

Mqtt::~Mqtt() {
    Connection& connection = *_connection;
    connection.abandoned = true;
    connection.Close();
    // The attempt is joined before the rest, because it can still start the keep-alive timer and
    // the manager. All joins must finish before the `Connection` is freed, since these threads use
    // it by reference.
    if (connection.attempt.joinable()) connection.attempt.join();
    connection.manager.Join();
    connection.qosManager.Join();
    connection.keepAliveTimer.Join();
    connection.timeout.Join();
}

void Mqtt::InitClient(std::string host, int port, bool useTls, CertificateCheck tlsValidateCertificate,
                      std::function<void(NetWorkState)> callback) {
    Connection& connection = *_connection;
    // The exchange lets just one of several simultaneous callers through; the others throw before
    // they change anything.
    if (connection.used.exchange(true)) throw Error(ErrorKind::InvalidOperation, OneConnection);
    connection.callback = std::move(callback);
    // Started before the thread, so that a quick attempt cannot stop the timer before it runs. The
    // thread owns its arguments because this method returns while it works.
    connection.timeout.Start(connectLimit);
    connection.attempt =
        std::thread([&connection, host = std::move(host), port, useTls, check = std::move(tlsValidateCertificate)] {
            const NetWorkState state = connection.Attempt(host, port, useTls, check);
            connection.timeout.Stop();
            connection.Report(state);
        });
}

void Mqtt::Connect(bool cleanStart) {
    Connect(will, cleanStart);
}

void Mqtt::Connect(std::string willTopic, QoS willQoS, MqttPayload willMsg, bool willRetain, bool cleanStart) {
    Connect(MqttParcel{std::move(willTopic), std::move(willMsg), willQoS, willRetain}, cleanStart);
}

// Whatever fails inside the `try`, an empty `connString` included, reaches the caller as
// `MqttBrokerUnavailableException` with the cause attached. `used` stays set after a failure, so
// another try needs a new client.
void Mqtt::Connect(const std::optional<MqttParcel>& withWill, bool clean) {
    Connection& connection = *_connection;
    if (connection.used.exchange(true)) throw Error(ErrorKind::InvalidOperation, OneConnection);
    try {
        if (connection.connString.empty()) throw Core::NotConnectedException("No stream to connect on");
        StreamFactory::OpenStream(connection.stream, connection.connString);
        connection.Connect(clean, withWill);
    } catch (const std::exception&) {
        throw MqttBrokerUnavailableException("Unable to connect to the broker", std::current_exception());
    }
}

void Mqtt::Disconnect() {
    try {
        // Sent before closing: a broker that receives DISCONNECT discards the will instead of
        // publishing it.
        _connection->manager.SendMessage(std::make_shared<MqttDisconnectMessage>());
    } catch (const NotConnectedException&) {
        _connection->Close();
        throw;
    }
    _connection->Close();
}

bool Mqtt::IsConnected() const {
    return _connection->manager.IsConnected();
}

std::string Mqtt::Failure() const {
    const std::scoped_lock lock(_connection->mutex);
    return _connection->failure;
}

int Mqtt::Publish(const MqttParcel& parcel) {
    const uint16_t id = _connection->TakeId("You need to connect to a broker before trying to Publish");
    // A publish is itself traffic that shows the broker a live client, so the next ping can wait.
    // Subscribing and unsubscribing leave the timer alone.
    if (_connection->keepAlive > 0) _connection->keepAliveTimer.Postpone(_connection->KeepAlive());
    return _connection->Send(std::make_shared<MqttPublishMessage>(id, parcel.topic, parcel.payload.TrimmedBuffer(),
                                                                  parcel.qos, parcel.retained));
}

int Mqtt::Subscribe(std::vector<Subscription> subscriptions) {
    return _connection->Send(std::make_shared<MqttSubscribeMessage>(
        _connection->TakeId("You need to connect to a broker before trying to Subscribe"), std::move(subscriptions)));
}

int Mqtt::Unsubscribe(std::vector<std::string> topics) {
    return _connection->Send(std::make_shared<MqttUnsubscribeMessage>(
        _connection->TakeId("You need to connect to a broker before trying to Unsubscribe"), std::move(topics)));
}

void Mqtt::Subscribe(const Subscription& subscription, const PublishArrivedDelegate& subscriber) {
    {
        const std::scoped_lock lock(_connection->mutex);
        // Added before SUBSCRIBE goes out, so that a retained message arriving right after it
        // finds its subscriber. The block ends the lock before sending, as `TakeId` locks the same
        // mutex.
        _connection->topicTree.Add(subscription.topic, subscriber);
    }
    Subscribe(subscription.topic, subscription.qos);
}

void Mqtt::Unsubscribe(const std::string& topic, const PublishArrivedDelegate& subscriber) {
    {
        const std::scoped_lock lock(_connection->mutex);
        // Removed first, so messages looked up from here on miss this subscriber even before the
        // broker answers.
        _connection->topicTree.Remove(topic, subscriber);
    }
    Unsubscribe(std::vector{topic});
}

uint16_t Mqtt::KeepAliveInterval() const {
    return _connection->keepAlive;
}
void Mqtt::SetKeepAliveInterval(uint16_t seconds) {
    _connection->keepAlive = seconds;
}
int64_t Mqtt::ResendInterval() const {
    return _connection->qosManager.resendInterval;
}
void Mqtt::SetResendInterval(int64_t milliseconds) {
    _connection->qosManager.resendInterval = milliseconds;
}

namespace MqttClientFactory {

std::unique_ptr<IMqtt> CreateClient(std::string connString, std::string clientId, std::string username,
                                    std::string password, std::shared_ptr<IPersistence> persistence) {
    return std::make_unique<Mqtt>(std::move(connString), std::move(clientId), std::move(username), std::move(password),
                                  std::move(persistence));
}

std::unique_ptr<IMqttShared> CreateSharedClient(std::string connString, std::string clientId, std::string username,
                                                std::string password) {
    return std::make_unique<Mqtt>(std::move(connString), std::move(clientId), std::move(username), std::move(password));
}

std::unique_ptr<IMqtt> CreateBufferedClient(const std::string&, const std::string&) {
    throw Error(ErrorKind::NotSupported, "A buffered client is not available");
}

} // namespace MqttClientFactory
} // namespace ChatMqtt
