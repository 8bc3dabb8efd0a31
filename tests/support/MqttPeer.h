#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {
class SocketStream;
}

/// A chat client written by hand: MQTT 3.1.1 packets over TLS, for saying what the game's own client never would.
class MqttPeer {
public:
    struct Heard {
        std::string topic, payload;
    };

    /// Connects to a broker on loopback and signs in; `Accepted` tells whether the broker let it in.
    MqttPeer(int port, const std::string& user, const std::string& password);
    ~MqttPeer();

    bool Accepted() const { return _accepted; }
    /// Waits for the broker's answer; false when it refused the filter.
    bool Subscribe(const std::string& filter);
    void Publish(const std::string& topic, std::string_view payload, bool retain = false);
    /// The messages that arrive within the time, or until the broker closes the connection, or until one is `enough`.
    std::vector<Heard> Listen(std::chrono::milliseconds time, const std::function<bool(const Heard&)>& enough = {});
    /// Whether the broker has closed the connection, waiting at most that long to learn it.
    bool IsClosed(std::chrono::milliseconds time);

private:
    struct Packet {
        unsigned char kind = 0;
        std::string body;
    };

    void Send(unsigned char kind, const std::string& body);
    /// Null at the end of the time, or of the connection.
    std::unique_ptr<Packet> Next(std::chrono::steady_clock::time_point until);

    std::unique_ptr<Platform::SocketStream> _stream;
    std::string _received;
    bool _accepted = false, _closed = false;
    int _lastId = 0;
};
