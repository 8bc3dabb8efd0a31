/*
 * Runs a TCP client connection, optionally under TLS, on a non-blocking socket whose waits another
 * thread can end. `Connect` comes first, then `StartTls` if wanted, then reads and writes. The
 * handshake, reads and writes all go through `Perform`, which tries a call under the lock and, if
 * it would block, lets go of the lock and waits in `Await`. That wait watches both the socket and
 * an event descriptor that `Close` signals.
 */
#include "platform/sockets/SocketStream.h"

#include "base/Error.h"
#include "platform/crypto/Certificate.h"
#include "platform/crypto/TlsSettings.h"

#include <arpa/inet.h>
#include <csignal>
#include <cstring>
#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/ssl.h>

namespace Platform {
namespace {

constexpr int NoLimit = -1;
/// A peer that takes nothing for this long must not hold the writer for ever.
constexpr int WriteLimitMilliseconds = 10'000;

// `ETIMEDOUT` comes either from a limit that ran out in `Await` or from the system giving up on a
// connection; both become `Timeout`.
[[noreturn]] void Fail(int code) {
    throw Error(code == ETIMEDOUT ? ErrorKind::Timeout : ErrorKind::Io, std::strerror(code));
}

// With a null `der`, OpenSSL allocates the buffer, which must then be freed here. The certificate
// itself is only borrowed from the connection and is not freed.
Crypto::Certificate PeerCertificate(SSL* tls) {
    unsigned char* der = nullptr;
    const int size = i2d_X509(SSL_get0_peer_certificate(tls), &der);
    const std::string bytes(reinterpret_cast<char*>(der), std::max(size, 0));
    OPENSSL_free(der);
    return Crypto::Certificate(bytes);
}

} // namespace

// The event descriptor exists from the start, so `Close` works before `Connect`. Ignoring the
// signal applies to the whole process and is done once; a write to a closed connection then fails
// with `EPIPE` instead of ending the process.
SocketStream::SocketStream() : _closed(eventfd(0, EFD_CLOEXEC)) {
    // The TLS library writes without MSG_NOSIGNAL.
    [[maybe_unused]] static const auto previous = std::signal(SIGPIPE, SIG_IGN);
    if (_closed < 0) Fail(errno);
}

// The TLS object goes first because it still refers to the socket. It does not own the descriptor,
// which is closed here.
SocketStream::~SocketStream() {
    SSL_free(_tls);
    if (_socket >= 0) close(_socket);
    close(_closed);
}

// The event is signalled before the lock is taken, and it is never read back, so every later
// `Await` throws as well. `shutdown` leaves the descriptor number valid for a thread that is still
// using it; the destructor closes it.
void SocketStream::Close() {
    eventfd_write(_closed, 1);
    const std::scoped_lock lock(_mutex);
    if (_socket >= 0) shutdown(_socket, SHUT_RDWR);
}

void SocketStream::Await(short events, int limitMilliseconds) const {
    pollfd watched[] = {{_socket, events}, {_closed, POLLIN}};
    const int ready = poll(watched, std::size(watched), limitMilliseconds);
    if (ready == 0) Fail(ETIMEDOUT);
    // Tested after the poll, so a close wins even if the socket is ready too. Errors on the socket
    // are not examined here: they end the poll, and the caller's next socket call reports them.
    if (watched[1].revents != 0) throw Error(ErrorKind::Disposed, "The stream is closed");
}

void SocketStream::Connect(const std::string& host, int port, const std::string& from) {
    const addrinfo hints{.ai_socktype = SOCK_STREAM};
    addrinfo* found = nullptr;
    if (const int code = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found))
        throw Error(ErrorKind::Io, gai_strerror(code));
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> address(found, freeaddrinfo);
    {
        // `Close` may run on another thread, and the lock lets it see either -1 or the finished
        // socket.
        const std::scoped_lock lock(_mutex);
        _socket = socket(address->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    }
    const int on = 1;
    setsockopt(_socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (!from.empty()) {
        sockaddr_in local{.sin_family = AF_INET};
        if (inet_pton(AF_INET, from.c_str(), &local.sin_addr) != 1)
            throw Error(ErrorKind::Io, "Not an address: " + from);
        if (bind(_socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) Fail(errno);
    }
    if (connect(_socket, address->ai_addr, address->ai_addrlen) != 0 && errno != EINPROGRESS) Fail(errno);

    // A non-blocking connect becomes writable once it has succeeded or failed, and `SO_ERROR`
    // tells which. There is no limit of our own, so the system's timeout arrives as that code.
    Await(POLLOUT, NoLimit);
    int code = 0;
    socklen_t size = sizeof code;
    getsockopt(_socket, SOL_SOCKET, SO_ERROR, &code, &size);
    if (code != 0) Fail(code);
}

template <class Call> size_t SocketStream::Perform(short events, int limitMilliseconds, Call call) {
    // The lock belongs to the loop's body, so it is released before `Await` runs, also on
    // `continue`. The limit applies to each wait, not to the whole call.
    for (;; Await(events, limitMilliseconds)) {
        const std::scoped_lock lock(_mutex);
        // `SSL_get_error` also looks at this thread's error queue, where an entry left by an
        // earlier failure would be taken for this call's.
        if (_tls) ERR_clear_error();
        const auto result = static_cast<int>(call());
        if (result > 0 || (result == 0 && !_tls)) return result;
        if (!_tls) {
            if (errno != EAGAIN && errno != EINTR) Fail(errno);
            continue;
        }
        const int reason = SSL_get_error(_tls, result);
        if (reason == SSL_ERROR_ZERO_RETURN) return 0;
        if (reason != SSL_ERROR_WANT_READ && reason != SSL_ERROR_WANT_WRITE)
            throw Error(ErrorKind::Io, "The TLS connection failed");
        // TLS may need the opposite direction from the one asked for: a read that has to send
        // first reports `WANT_WRITE`, and the next wait is then for `POLLOUT`.
        events = reason == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT;
    }
}

void SocketStream::StartTls(const std::string& host, const CertificateCheck& check) {
    const std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    Crypto::ApplyTlsSettings(context.get());
    if (!check) SSL_CTX_set_default_verify_paths(context.get());
    _tls = SSL_new(context.get());
    // With a check given, OpenSSL's own verification is off and the check alone decides, once the
    // handshake is over. Without one, the chain is verified against the system's default paths and
    // the name against `host`.
    SSL_set_verify(_tls, check ? SSL_VERIFY_NONE : SSL_VERIFY_PEER, nullptr);
    SSL_set1_host(_tls, host.c_str());
    // This sends the name to the server so that it can pick its certificate; the line before sets
    // the name to verify.
    SSL_set_tlsext_host_name(_tls, host.c_str());
    SSL_set_fd(_tls, _socket);
    if (Perform(POLLIN, _readLimitMilliseconds, [this] { return SSL_connect(_tls); }) == 0 ||
        (check && !check(PeerCertificate(_tls))))
        throw Error(ErrorKind::Io, "The server's certificate was refused");
}

size_t SocketStream::Read(std::span<char> buffer) {
    return Perform(POLLIN, _readLimitMilliseconds, [&] {
        return _tls ? SSL_read(_tls, buffer.data(), static_cast<int>(buffer.size()))
                    : recv(_socket, buffer.data(), buffer.size(), 0);
    });
}

void SocketStream::Write(std::string_view bytes) {
    // One call may take only part of the bytes: if 3 of 10 are taken, the next round offers the
    // other 7. While `Perform` retries, `bytes` stays unchanged, as `SSL_write` expects the same
    // data again.
    while (!bytes.empty()) {
        const size_t written = Perform(POLLOUT, WriteLimitMilliseconds, [&] {
            return _tls ? SSL_write(_tls, bytes.data(), static_cast<int>(bytes.size()))
                        : send(_socket, bytes.data(), bytes.size(), 0);
        });
        if (written == 0) Fail(EPIPE);
        bytes.remove_prefix(written);
    }
}

} // namespace Platform
