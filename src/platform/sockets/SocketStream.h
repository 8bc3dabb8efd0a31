#pragma once
#include "platform/sockets/ByteStream.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

struct ssl_st;

namespace Crypto {
class Certificate;
}

namespace Platform {

/// A TCP client, with TLS if asked. `Close` also ends a connection attempt.
class SocketStream final : public ByteStream {
public:
    using CertificateCheck = std::function<bool(const Crypto::Certificate&)>;

    SocketStream();
    ~SocketStream() override;

    /// To the host's first address, from the local address `from` when one is named. Throws `Timeout` when the system
    /// gives up waiting, else `Io`.
    void Connect(const std::string& host, int port, const std::string& from = {});
    /// From then on, a read or a handshake that waits longer throws `Timeout`; none waits for ever by default.
    void SetReadLimit(std::chrono::milliseconds limit) { _readLimitMilliseconds = static_cast<int>(limit.count()); }
    /// A check replaces the usual one of the certificate's chain and name.
    void StartTls(const std::string& host, const CertificateCheck& check);

    size_t Read(std::span<char> buffer) override;
    void Write(std::string_view bytes) override;
    void Close() override;

private:
    void Await(short events, int limitMilliseconds) const;
    /// Repeats a socket or TLS call until it no longer has to wait; 0 at the end of the stream.
    template <class Call> size_t Perform(short events, int limitMilliseconds, Call call);

    /// Never held while waiting.
    std::mutex _mutex;
    int _socket = -1, _readLimitMilliseconds = -1;
    /// Becomes readable at `Close`.
    int _closed;
    ssl_st* _tls = nullptr;
};

} // namespace Platform
