#pragma once
#include "social/mqtt/MqttTypes.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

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

using PublishArrivedEvent = Handlers<bool(const PublishArrivedArgs&)>;
using CompleteEvent = Handlers<void(CompleteArgs)>;
using ConnectionEvent = Handlers<void(std::optional<MqttConnackEventArgs>)>;
/// Returns true when it accepts the message, which is then acknowledged.
using PublishArrivedDelegate = PublishArrivedEvent::Delegate;
using CompleteDelegate = CompleteEvent::Delegate;
/// With the broker's code when it refused the connection, which then stays open.
using ConnectionDelegate = ConnectionEvent::Delegate;

/// Where a client could keep the messages that it has in flight. The client holds one and keeps nothing in it.
class IPersistence {
public:
    virtual ~IPersistence() = default;
};

// The faces that a client shows to its users. Handlers run on the client's own threads, or on one whose send failed:
// hand their work to the main thread.

class IMqttConnectDisconnect {
public:
    virtual ~IMqttConnectDisconnect() = default;

    Handlers<void()> Connected;
    ConnectionEvent ConnectionLost;

    // These open the client's stream if it has none, send CONNECT and wait for the broker's answer; they throw
    // `MqttBrokerUnavailableException` when that fails. Without `cleanStart` the broker keeps the session.

    virtual void Connect() = 0;
    virtual void Connect(bool cleanStart) = 0;
    virtual void Connect(std::string willTopic, QoS willQoS, MqttPayload willMsg, bool willRetain) = 0;
    virtual void Connect(std::string willTopic, QoS willQoS, MqttPayload willMsg, bool willRetain, bool cleanStart) = 0;
    /// Closes everything; then throws `NotConnectedException` if it was not connected.
    virtual void Disconnect() = 0;
    /// From before the broker's answer until the connection ends.
    virtual bool IsConnected() const = 0;
    /// Why the connection could not be made, or was lost; empty while neither has happened.
    virtual std::string Failure() const = 0;
    /// In seconds; 0 sends no pings.
    virtual uint16_t KeepAliveInterval() const = 0;
    virtual void SetKeepAliveInterval(uint16_t seconds) = 0;
};

class IMqttPublisher {
public:
    virtual ~IMqttPublisher() = default;

    /// With the id of a QoS 1 or 2 message once the broker has it.
    CompleteEvent Published;

    /// These return the message id, and throw `MqttNotConnectedException`.
    virtual int Publish(std::string topic, MqttPayload payload, QoS qos, bool retained) = 0;
    virtual int Publish(const MqttParcel& parcel) = 0;
};

class IMqttSubscriber {
public:
    virtual ~IMqttSubscriber() = default;

    /// The last handler's result decides whether the message is acknowledged.
    PublishArrivedEvent PublishArrived;
    CompleteEvent Subscribed, Unsubscribed;

    /// These return the message id, and throw `MqttNotConnectedException`.
    virtual int Subscribe(std::vector<Core::Subscription> subscriptions) = 0;
    virtual int Subscribe(const Core::Subscription& subscription) = 0;
    virtual int Subscribe(std::string topic, QoS qos) = 0;
    virtual int Unsubscribe(std::vector<std::string> topics) = 0;
};

/// Each subscriber hears only the messages of its own filters.
class IMqttSharedSubscriber {
public:
    virtual ~IMqttSharedSubscriber() = default;

    /// Any subscriber that returns true has the message acknowledged.
    virtual void Subscribe(const Core::Subscription& subscription, const PublishArrivedDelegate& subscriber) = 0;
    /// After a subscription with a subscriber.
    virtual void Unsubscribe(const std::string& topic, const PublishArrivedDelegate& subscriber) = 0;
};

class IMqtt : public virtual IMqttPublisher, public IMqttSubscriber, public virtual IMqttConnectDisconnect {
public:
    using CertificateCheck = std::function<bool(const Crypto::Certificate&)>;

    /// In milliseconds.
    virtual int64_t ResendInterval() const = 0;
    virtual void SetResendInterval(int64_t milliseconds) = 0;
    /// Connects with a clean start and returns at once. `callback` hears `CONNECTING` after the broker's answer has
    /// been handed out, or `ERROR`; and `TIMEOUT` when the attempt takes too long, though it goes on.
    /// Without a check the certificate is verified as usual.
    virtual void InitClient(std::string host, int port, bool useTls, CertificateCheck tlsValidateCertificate,
                            std::function<void(NetWorkState)> callback) = 0;
};

class IMqttShared : public virtual IMqttPublisher,
                    public IMqttSharedSubscriber,
                    public virtual IMqttConnectDisconnect {};

} // namespace ChatMqtt
