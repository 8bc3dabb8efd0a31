#pragma once
#include "social/mqtt/IMqtt.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

namespace ChatMqtt {

/// An MQTT 3.1 client for one connection. Its operations are safe on any thread, also inside a handler.
/// Destroying the client closes it and waits for its handlers, so none runs afterwards; do not do that inside one, nor
/// while holding a lock that they take.
class Mqtt final : public IMqtt, public IMqttShared {
public:
    /// `connString` ("tcp://host:port") is read only by `Connect` on a client that `InitClient` has not opened.
    Mqtt(std::string connString, std::string clientID, std::string username, std::string password,
         std::shared_ptr<IPersistence> store = {});
    ~Mqtt() override;

    void InitClient(std::string host, int port, bool useTls, CertificateCheck tlsValidateCertificate,
                    std::function<void(NetWorkState)> callback) override;
    void Connect() override { Connect(false); }
    void Connect(bool cleanStart) override;
    void Connect(std::string willTopic, QoS willQoS, MqttPayload willMsg, bool willRetain) override {
        Connect(std::move(willTopic), willQoS, std::move(willMsg), willRetain, false);
    }
    void Connect(std::string willTopic, QoS willQoS, MqttPayload willMsg, bool willRetain, bool cleanStart) override;
    void Disconnect() override;
    bool IsConnected() const override;
    std::string Failure() const override;

    int Publish(std::string topic, MqttPayload payload, QoS qos, bool retained) override {
        return Publish({std::move(topic), std::move(payload), qos, retained});
    }
    int Publish(const MqttParcel& parcel) override;
    int Subscribe(std::vector<Core::Subscription> subscriptions) override;
    int Subscribe(const Core::Subscription& subscription) override { return Subscribe(std::vector{subscription}); }
    int Subscribe(std::string topic, QoS qos) override { return Subscribe(Core::Subscription{std::move(topic), qos}); }
    int Unsubscribe(std::vector<std::string> topics) override;
    void Subscribe(const Core::Subscription& subscription, const PublishArrivedDelegate& subscriber) override;
    void Unsubscribe(const std::string& topic, const PublishArrivedDelegate& subscriber) override;

    uint16_t KeepAliveInterval() const override;
    void SetKeepAliveInterval(uint16_t seconds) override;
    int64_t ResendInterval() const override;
    void SetResendInterval(int64_t milliseconds) override;

    // For `InitClient`; set them before it.

    /// What the broker publishes if the connection is lost.
    std::optional<MqttParcel> will;
    bool cleanStart = true;
    std::chrono::milliseconds connectLimit{8000};

private:
    struct Connection;
    void Connect(const std::optional<MqttParcel>& withWill, bool clean);

    std::unique_ptr<Connection> _connection;
};

namespace MqttClientFactory {

std::unique_ptr<IMqtt> CreateClient(std::string connString, std::string clientId, std::string username,
                                    std::string password, std::shared_ptr<IPersistence> persistence = {});
/// A client whose subscribers each hear their own filters. It connects by `Connect`, to `connString`.
std::unique_ptr<IMqttShared> CreateSharedClient(std::string connString, std::string clientId, std::string username,
                                                std::string password);
/// A client that would keep messages while it is offline; there is none. Throws `NotSupported`.
std::unique_ptr<IMqtt> CreateBufferedClient(const std::string& connString, const std::string& clientId);

} // namespace MqttClientFactory
} // namespace ChatMqtt
