#pragma once
#include "social/mqtt/MqttMessages.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace Platform {
class SocketStream;
}

namespace ChatMqtt::Core {

class QoSManager;

/// Reads the packets of one connection on a thread of its own, and writes them whole from any thread.
class StreamManager {
public:
    explicit StreamManager(QoSManager& qosManager) : _qosManager(qosManager) {}

    /// The stream must outlive `Join`.
    void Connect(Platform::ByteStream& stream);
    bool IsConnected() const { return _connected; }
    /// Until the first packet has been handed out, or the connection has ended. False in that case.
    bool WaitForResponse();
    /// Throws `NotConnectedException`. A failed write is not thrown, but ends the connection.
    void SendMessage(const Messages::MessagePtr& message);

    /// What ended the connection when it was not closed on purpose; empty until then.
    std::string Failure() const;

    /// The orderly end, which is not reported as a loss.
    void Disconnect();
    /// After `Disconnect`; not from a handler.
    void Join();

private:
    enum class Response { Awaited, Arrived, None };

    void Listen();
    /// Of the exception being handled.
    void NoteFailure();
    void Shutdown();
    void SettleResponse(Response response);

    QoSManager& _qosManager;
    std::atomic<Platform::ByteStream*> _channel = nullptr;
    std::atomic<bool> _connected = false, _closing = false;
    std::atomic<Response> _response = Response::Awaited;
    std::mutex _writing;
    std::thread _reader;
    mutable std::mutex _failureLock;
    std::string _failure;
};

namespace StreamFactory {

/// Opens "tcp://host[:port][;key=value]...".
std::unique_ptr<Platform::ByteStream> CreateStream(std::string_view connStr);
/// The same, on a stream of the caller's.
void OpenStream(Platform::SocketStream& stream, std::string_view connStr);

} // namespace StreamFactory
} // namespace ChatMqtt::Core
