#pragma once
#include "social/mqtt/MqttTypes.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

namespace Crypto {
class Certificate;
}

namespace ChatMqtt {

/// A list of handlers that any thread may change while another raises it. A handler is known by its `shared_ptr`.
template <class Signature> class Handlers {
public:
    using Delegate = std::shared_ptr<const std::function<Signature>>;

    Delegate Add(std::function<Signature> handler) {
        const std::scoped_lock lock(_mutex);
        return _handlers.emplace_back(std::make_shared<const std::function<Signature>>(std::move(handler)));
    }
    void Remove(const Delegate& handler) {
        const std::scoped_lock lock(_mutex);
        std::erase(_handlers, handler);
    }
    std::vector<Delegate> Snapshot() const {
        const std::scoped_lock lock(_mutex);
        return _handlers;
    }

private:
    mutable std::mutex _mutex;
    std::vector<Delegate> _handlers;
};

/// An MQTT 3.1 client for one connection. Its operations are safe on any thread, also inside a handler.
/// Handlers run on the client's own threads, or on one whose send failed: hand their work to the main thread.
/// Destroying the client closes it and waits for them, so none runs afterwards; do not do that inside one, nor while
/// holding a lock that they take.
class Mqtt {
public:
    using CertificateCheck = std::function<bool(const Crypto::Certificate&)>;
    using PublishArrivedDelegate = Handlers<bool(const PublishArrivedArgs&)>::Delegate;

    Mqtt(std::string clientID, std::string username, std::string password);
    ~Mqtt();

    /// The last handler's result decides whether the message is acknowledged.
    Handlers<bool(const PublishArrivedArgs&)> PublishArrived;
    Handlers<void(CompleteArgs)> Published, Subscribed, Unsubscribed;
    Handlers<void()> Connected;
    /// With the broker's code when it refused the connection, which then stays open.
    Handlers<void(std::optional<MqttConnackEventArgs>)> ConnectionLost;

    /// Connects with a clean start and returns at once. `callback` hears `CONNECTING` after the broker's answer has
    /// been handed out, or `ERROR`; and `TIMEOUT` when the attempt takes longer than `connectLimit`, though it goes on.
    /// Without a check the certificate is verified as usual.
    void InitClient(std::string host, int port, bool useTls, CertificateCheck tlsValidateCertificate,
                    std::function<void(NetWorkState)> callback);
    /// Closes everything; then throws `NotConnectedException` if it was not connected.
    void Disconnect();
    /// From before the broker's answer until the connection ends.
    bool IsConnected() const;

    // These return the message id, and throw `MqttNotConnectedException`.

    int Publish(std::string topic, MqttPayload payload, QoS qos, bool retained) {
        return Publish({std::move(topic), std::move(payload), qos, retained});
    }
    int Publish(const MqttParcel& parcel);
    int Subscribe(std::vector<Core::Subscription> subscriptions);
    int Subscribe(std::string topic, QoS qos) {
        return Subscribe(std::vector<Core::Subscription>{{std::move(topic), qos}});
    }
    int Unsubscribe(std::vector<std::string> topics);

    /// A subscriber of its own for one filter. Any one that returns true has the message acknowledged.
    void Subscribe(const Core::Subscription& subscription, const PublishArrivedDelegate& subscriber);
    void Unsubscribe(const std::string& topic, const PublishArrivedDelegate& subscriber);

    /// In seconds; 0 sends no pings.
    uint16_t KeepAliveInterval() const;
    void SetKeepAliveInterval(uint16_t seconds);
    /// In milliseconds.
    int64_t ResendInterval() const;
    void SetResendInterval(int64_t milliseconds);

    // Set these before `InitClient`.

    /// What the broker publishes if the connection is lost.
    std::optional<MqttParcel> will;
    bool cleanStart = true;
    std::chrono::milliseconds connectLimit{8000};

private:
    struct Connection;
    std::unique_ptr<Connection> _connection;
};

namespace MqttClientFactory {

inline std::unique_ptr<Mqtt> CreateClient(std::string clientId, std::string username, std::string password) {
    return std::make_unique<Mqtt>(std::move(clientId), std::move(username), std::move(password));
}

} // namespace MqttClientFactory
} // namespace ChatMqtt
