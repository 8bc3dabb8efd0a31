#include "backend/server/Network.h"

#include "base/Log.h"
#include "platform/native/Wire.h"

#include <asio.hpp>
#include <asio/ssl.hpp>

namespace Backend {
namespace {

using asio::ip::tcp;
using namespace std::chrono_literals;

/// A peer that lets this much pile up unread is dropped.
constexpr size_t MaxUnsentBytes = 4 * Platform::Wire::MaxFrameSize;

class Connection final : public Peer, public std::enable_shared_from_this<Connection> {
public:
    Connection(Server& server, Door door, tcp::socket socket, asio::ssl::context& tls)
        : Peer(door), _server(server), _stream(std::move(socket), tls) {}

    void Start() {
        asio::error_code ignored;
        _stream.lowest_layer().set_option(tcp::no_delay(true), ignored);
        _stream.async_handshake(asio::ssl::stream_base::server, [self = shared_from_this()](asio::error_code error) {
            if (error)
                self->Drop();
            else
                self->Read();
        });
    }

    void Send(std::string_view payload) override {
        if (_closing) return;
        if (payload.size() > Platform::Wire::MaxFrameSize || _unsent.size() > MaxUnsentBytes) return Drop();
        _unsent += Platform::Wire::Frame(payload);
        if (_sending.empty()) Write();
    }

    void Close() override {
        _closing = true;
        if (_sending.empty()) Drop();
    }

    void CountSecond() {
        if (++_silentSeconds > Platform::Wire::SilenceSeconds) Drop();
    }

private:
    /// The pending read then fails, and that tells the server: never from inside one of its own calls.
    void Drop() {
        _closing = true;
        asio::error_code ignored;
        _stream.lowest_layer().close(ignored);
    }

    void Read() {
        _stream.async_read_some(asio::buffer(_block),
                                [self = shared_from_this()](asio::error_code error, size_t count) {
                                    if (!error) return self->Take({self->_block.data(), count});
                                    self->Drop();
                                    self->_server.Disconnected(*self);
                                });
    }

    void Take(std::string_view bytes) {
        try {
            if (!_closing) _frames.Append(bytes);
            for (std::optional<std::string> frame; !_closing && (frame = _frames.Next());) {
                _silentSeconds = 0;
                _server.Receive(*this, *frame);
            }
        } catch (const Error& error) {
            Log::Info("Dropped a connection: {}", error.what());
            Drop();
        }
        Read();
    }

    void Write() {
        _sending = std::exchange(_unsent, {});
        asio::async_write(_stream, asio::buffer(_sending), [self = shared_from_this()](asio::error_code error, size_t) {
            self->_sending.clear();
            if (!error && !self->_unsent.empty())
                self->Write();
            else if (error || self->_closing)
                self->Drop();
        });
    }

    Server& _server;
    asio::ssl::stream<tcp::socket> _stream;
    std::array<char, 4096> _block;
    Platform::Wire::FrameReader _frames;
    std::string _sending, _unsent;
    int _silentSeconds = 0;
    bool _closing = false;
};

} // namespace

class Network::Loop {
public:
    Loop(Server& server, const Platform::IdentityFiles& identity) : _server(server) {
        _tls.use_certificate_chain_file(identity.certificate);
        _tls.use_private_key_file(identity.key, asio::ssl::context::pem);
        SSL_CTX_set_min_proto_version(_tls.native_handle(), TLS1_2_VERSION);
        Listen(Door::Players, server.GetSettings().listenAddress, server.GetSettings().gamePort);
        const Server::Settings& settings = server.GetSettings();
        if (settings.matchServerPort == 0)
            Listen(Door::MatchServers, "127.0.0.1", 0);
        else
            Listen(Door::MatchServers, settings.listenAddress, settings.matchServerPort);
        Listen(Door::Operator, "127.0.0.1", 0);
        _signals.async_wait([this](asio::error_code, int) { _io.stop(); });
    }

    int PortOf(Door door) const { return _acceptors.at(door).local_endpoint().port(); }

    void Run() {
        Tick();
        _io.run();
    }

private:
    void Listen(Door door, const std::string& address, int port) {
        try {
            _acceptors.try_emplace(door, _io, tcp::endpoint(asio::ip::make_address(address), port));
        } catch (const std::system_error& error) {
            throw Error(ErrorKind::Io,
                        fmt::format("Cannot listen on {}:{}: {}", address, port, error.code().message()));
        }
        Accept(door);
    }

    void Accept(Door door) {
        _acceptors.at(door).async_accept([this, door](asio::error_code error, tcp::socket socket) {
            // Out of descriptors, trying again at once would spin.
            if (error) return _paused.push_back(door);
            const auto connection = std::make_shared<Connection>(_server, door, std::move(socket), _tls);
            _connections.push_back(connection);
            connection->Start();
            Accept(door);
        });
    }

    void Tick() {
        for (const Door door : std::exchange(_paused, {})) Accept(door);
        std::erase_if(_connections, [](const auto& connection) { return connection.expired(); });
        for (const auto& connection : _connections) connection.lock()->CountSecond();
        try {
            _server.EverySecond.Raise();
        } catch (...) {
            Log::Fault("the back end's timer");
        }
        _timer.expires_after(1s);
        _timer.async_wait([this](asio::error_code) { Tick(); });
    }

    Server& _server;
    asio::ssl::context _tls{asio::ssl::context::tls_server};
    asio::io_context _io{1};
    asio::signal_set _signals{_io, SIGINT, SIGTERM};
    asio::steady_timer _timer{_io};
    std::map<Door, tcp::acceptor> _acceptors;
    std::vector<Door> _paused;
    std::vector<std::weak_ptr<Connection>> _connections;
};

Network::Network(Server& server, const Platform::IdentityFiles& identity)
    : _loop(std::make_unique<Loop>(server, identity)) {}
Network::~Network() = default;

int Network::PortOf(Door door) const {
    return _loop->PortOf(door);
}
void Network::Run() {
    _loop->Run();
}

} // namespace Backend
