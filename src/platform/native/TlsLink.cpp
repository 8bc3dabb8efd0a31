#include "platform/native/TlsLink.h"

#include "platform/crypto/TlsSettings.h"
#include "platform/native/Wire.h"
#include "platform/sockets/SourceAddress.h"

#include <algorithm>
#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ssl.hpp>
#include <asio/steady_timer.hpp>
#include <asio/write.hpp>
#include <deque>
#include <thread>

namespace Platform {
namespace {

using asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using CloseReason = TlsLink::CloseReason;
using std::chrono::seconds;

/// One attempt to connect and what follows it. Its pending operations keep it alive.
class Connection : public std::enable_shared_from_this<Connection> {
    /// A completion handler that runs `next` on success, and otherwise ends the connection for `reason`.
    template <class Next>
    auto Then(CloseReason reason, Next next) {
        return [self = shared_from_this(), reason, next](const asio::error_code& error, auto&&... result) {
            if (self->_closed) return;
            if (error) return self->Fail(reason, error.message());
            next(result...);
        };
    }

public:
    Connection(asio::io_context& io, asio::ssl::context tls, TlsLink::Listener& listener)
        : _tls(std::move(tls)), _stream(io, _tls), _resolver(io), _timer(io), _listener(listener) {}

    void Start(const std::string& host, int port, seconds timeout) {
        _deadline = Clock::now() + timeout;
        _stream.set_verify_mode(asio::ssl::verify_peer);
        _stream.set_verify_callback(asio::ssl::host_name_verification(host));
        Resolve(host, std::to_string(port));
        Tick();
    }

    void Send(std::string frame) {
        if (_closed) return;
        _outgoing.push_back(std::move(frame));
        if (_outgoing.size() == 1) WriteNext();
    }

    void CallBy(Clock::time_point due) {
        if (_listenerDue && *_listenerDue <= due) return;
        _listenerDue = due;
        Arm();
    }

    void Close() {
        _closed = true;
        asio::error_code ignored;
        _stream.lowest_layer().close(ignored);
        _resolver.cancel();
        _timer.cancel();
    }

private:
    void Fail(CloseReason reason, const std::string& detail) {
        Close();
        _listener.OnClosed(reason, detail);
    }

    /// A lookup that waits keeps a thread of its own for the rest of the link's life, so an address, which needs
    /// none, is taken as it is.
    void Resolve(const std::string& host, const std::string& port) {
        asio::error_code error;
        auto found = _resolver.resolve(host, port, tcp::resolver::numeric_host | tcp::resolver::numeric_service, error);
        if (error)
            return _resolver.async_resolve(
                host, port, Then(CloseReason::Unreachable, [this](const auto& endpoints) { Connect(endpoints); }));
        asio::post(_stream.get_executor(), [self = shared_from_this(), found = std::move(found)] {
            if (!self->_closed) self->Connect(found);
        });
    }

    void Connect(const tcp::resolver::results_type& endpoints) {
        const std::string& from = SourceAddress();
        if (from.empty())
            return asio::async_connect(_stream.lowest_layer(), endpoints,
                                       Then(CloseReason::Unreachable, [this](const auto&) { Connected(); }));
        // Trying each endpoint in turn would open a new socket for each, unbound: the first is taken from there.
        asio::error_code error;
        auto& socket = _stream.lowest_layer();
        const tcp::endpoint to = endpoints.begin()->endpoint();
        const asio::ip::address local = asio::ip::make_address(from, error);
        if (!error) socket.open(to.protocol(), error);
        if (!error) socket.bind(tcp::endpoint(local, 0), error);
        if (error) return Fail(CloseReason::Unreachable, "cannot connect from " + from + ": " + error.message());
        socket.async_connect(to, Then(CloseReason::Unreachable, [this] { Connected(); }));
    }

    void Connected() {
        asio::error_code ignored;
        _stream.lowest_layer().set_option(tcp::no_delay(true), ignored);
        _stream.async_handshake(asio::ssl::stream_base::client, Then(CloseReason::Refused, [this] { Opened(); }));
    }

    void Opened() {
        _open = true;
        _nextHeartbeat = Clock::now() + seconds(Wire::HeartbeatSeconds);
        ReadNext();
        Arm();
        _listener.OnOpened();
    }

    void ReadNext() {
        _deadline = Clock::now() + seconds(Wire::SilenceSeconds);
        _stream.async_read_some(asio::buffer(_block), Then(CloseReason::Lost, [this](size_t size) { Received(size); }));
    }

    void Received(size_t size) {
        _frames.Append({_block.data(), size});
        try {
            for (auto payload = _frames.Next(); payload && !_closed; payload = _frames.Next()) {
                if (!payload->empty()) _listener.OnFrame(*payload);
            }
        } catch (const std::exception& error) {
            return Fail(CloseReason::BrokenFrame, error.what());
        }
        if (!_closed) ReadNext();
    }

    void WriteNext() {
        asio::async_write(_stream, asio::buffer(_outgoing.front()), Then(CloseReason::Lost, [this](size_t) {
                              _outgoing.pop_front();
                              if (!_outgoing.empty()) WriteNext();
                          }));
    }

    void Tick() {
        const auto now = Clock::now();
        if (now >= _deadline) return Fail(_open ? CloseReason::Lost : CloseReason::Unreachable, "timed out");
        if (_open && now >= _nextHeartbeat) {
            _nextHeartbeat = now + seconds(Wire::HeartbeatSeconds);
            Send(Wire::Frame({}));
        }
        if (_open && _listenerDue && now >= *_listenerDue) _listenerDue = _listener.OnTick();
        Arm();
    }

    /// Wakes the thread for the first of what is due: the deadline, the heartbeat and the listener's call. A sign of
    /// life moves the deadline on after the wait is set, so that wait may end early and find nothing to do.
    void Arm() {
        if (_closed) return;
        Clock::time_point due = _deadline;
        if (_open) due = std::min({due, _nextHeartbeat, _listenerDue.value_or(Clock::time_point::max())});
        _timer.expires_at(due);
        _timer.async_wait([self = shared_from_this()](const asio::error_code& error) {
            // A new wait cancels the one before it.
            if (error != asio::error::operation_aborted && !self->_closed) self->Tick();
        });
    }

    asio::ssl::context _tls;
    asio::ssl::stream<tcp::socket> _stream;
    tcp::resolver _resolver;
    asio::steady_timer _timer;
    TlsLink::Listener& _listener;
    std::array<char, 16384> _block;
    Wire::FrameReader _frames;
    std::deque<std::string> _outgoing;
    /// For the connection attempt, and afterwards for the next sign of life.
    Clock::time_point _deadline;
    Clock::time_point _nextHeartbeat;
    std::optional<Clock::time_point> _listenerDue;
    bool _open = false;
    bool _closed = false;
};

} // namespace

struct TlsLink::Worker {
    explicit Worker(Listener& listener) : listener(listener) {}

    Listener& listener;
    asio::io_context io{1};
    asio::executor_work_guard<asio::io_context::executor_type> keepRunning{io.get_executor()};
    std::shared_ptr<Connection> connection;
    std::thread thread{[this] { io.run(); }};
};

TlsLink::TlsLink(Listener& listener) : _worker(std::make_unique<Worker>(listener)) {}

TlsLink::~TlsLink() {
    _worker->io.stop();
    _worker->thread.join();
}

void TlsLink::Post(std::function<void()> work) {
    asio::post(_worker->io, std::move(work));
}

void TlsLink::Open(const std::string& host, int port, const std::string& caFile, seconds timeout) {
    Close();
    asio::ssl::context tls(asio::ssl::context::tls_client);
    Crypto::ApplyTlsSettings(tls.native_handle());
    asio::error_code error;
    tls.load_verify_file(caFile, error);
    if (error) return _worker->listener.OnClosed(CloseReason::Refused, "cannot read the CA file " + caFile);

    _worker->connection = std::make_shared<Connection>(_worker->io, std::move(tls), _worker->listener);
    _worker->connection->Start(host, port, timeout);
}

void TlsLink::Send(std::string frame) {
    if (_worker->connection) _worker->connection->Send(std::move(frame));
}

void TlsLink::CallBy(Clock::time_point due) {
    if (_worker->connection) _worker->connection->CallBy(due);
}

void TlsLink::Close() {
    if (const auto connection = std::exchange(_worker->connection, nullptr)) connection->Close();
}

} // namespace Platform
