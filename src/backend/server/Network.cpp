#include "backend/server/Network.h"

#include "backend/server/Admission.h"
#include "backend/server/Refusal.h"

#include "base/Log.h"
#include "platform/crypto/TlsSettings.h"
#include "platform/native/Wire.h"

#include <asio.hpp>
#include <asio/ssl.hpp>
#include <deque>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <thread>

namespace Backend {
namespace {

using asio::ip::tcp;
using namespace std::chrono_literals;

/// A peer that lets this much pile up unread is dropped.
constexpr size_t MaxUnsentBytes = 4 * Platform::Wire::MaxFrameSize;
/// A connection has this long to finish its TLS handshake.
constexpr auto HandshakeLimit = 3s;
/// Connections open at once at each door, from one address and from all. A player holds one; a household or a
/// match server's host a few. A door that listens on loopback alone is reached only by this machine's own programs,
/// such as the match servers that the back end starts, however many it runs: there only the total holds.
constexpr int MaxPerAddress = 16, MaxConnections = 1024;
/// A connection whose requests were refused for their rate is next read after this pause, so that however fast it
/// sends, it costs a bounded share of the wire's threads.
constexpr auto RefusedPause = 100ms;
/// Requests of one connection that wait for the server at once; past them, it is read no further until they are served.
constexpr size_t MaxWaiting = 4;
/// Threads for TLS and framing, so that handshakes and refusals never wait in the queue of the requests.
constexpr int WireThreads = 2;
/// Handshakes under way at once at each door.
constexpr int MaxHandshakes = 2 * WireThreads;
/// A peer that takes none of what was sent to it for this long is dropped.
constexpr int StalledSeconds = 10;

/// The answer that refuses a player's request past the connection's budget, or nothing when the request may go on.
/// Made on the connection's own thread, so that a flood of them costs the requests' thread nothing.
std::optional<std::string> Throttled(Peer& peer, std::string_view payload) {
    if (peer.door != Door::Players || payload.empty() || peer.requests.Take(RequestBudget::Clock::now()))
        return std::nullopt;
    const std::optional<Json> frame = Json::TryParse(payload);
    if (!frame || !(*frame)["id"].IsInteger()) return std::string();
    return Json::Object(
               {{"id", (*frame)["id"]},
                {"error", Json::Object({{"code", Refusal::TooMany}, {"msg", "Too many requests: slow down"}})}})
        .ToString();
}

/// Lets a few handshakes at a time run at a door and queues the rest, so that a flood of new connections waits for its
/// own turn and never stands in front of the connections that are already open. Safe from any thread. The queue owns
/// no connection: one that ends while it waits, at its deadline or as the back end stops, loses its turn.
class Handshakes {
public:
    /// Begins the handshake; false when the connection has gone meanwhile.
    using Start = std::function<bool()>;

    void Enter(Start start) {
        {
            const std::scoped_lock lock(_mutex);
            if (_running >= MaxHandshakes) return _waiting.push_back(std::move(start));
            ++_running;
        }
        if (!start()) Leave();
    }
    /// Called once by each handshake that began, however it ended.
    void Leave() {
        for (;;) {
            Start next;
            {
                const std::scoped_lock lock(_mutex);
                if (_waiting.empty()) return void(--_running);
                next = std::move(_waiting.front());
                _waiting.pop_front();
            }
            if (next()) return;
        }
    }

private:
    std::mutex _mutex;
    int _running = 0;
    std::deque<Start> _waiting;
};

/// Lets other threads reach the loop's connections while it stands, and none once it is going: a hold that the chat
/// broker's thread lets go of as the back end stops must neither post into a loop being torn down nor leave that
/// thread the last owner of a connection whose loop has gone.
class Gate {
public:
    /// Runs `reach` unless the loop is going. Nothing that it takes may outlive the call.
    void Through(const std::function<void()>& reach) {
        const std::scoped_lock lock(_mutex);
        if (_open) reach();
    }
    /// Returns once no other thread is inside.
    void Close() {
        const std::scoped_lock lock(_mutex);
        _open = false;
    }

private:
    std::mutex _mutex;
    bool _open = true;
};

/// What a door keeps of the connections that came through it.
struct Entry {
    explicit Entry(int perAddress) : admission(perAddress, MaxConnections) {}

    Admission admission;
    Handshakes handshakes;
    /// The loop's, shared by its doors.
    std::shared_ptr<Gate> gate;
};

class Connection final : public Peer, public std::enable_shared_from_this<Connection> {
public:
    Connection(Server& server, asio::io_context& requests, Door door, tcp::socket socket, asio::ssl::context& tls,
               Entry& entry, std::string address)
        : Peer(door),
          _server(server),
          _requests(requests),
          _entry(entry),
          _address(std::move(address)),
          _tlsContext(tls),
          _socket(std::move(socket)),
          _timer(_socket.get_executor()),
          _pause(_socket.get_executor()) {}
    ~Connection() override { _entry.admission.Release(_address); }

    /// The deadline runs from here, through the wait for a turn to the end of the handshake.
    void Start() {
        asio::error_code ignored;
        _socket.set_option(tcp::no_delay(true), ignored);
        _timer.expires_after(HandshakeLimit);
        _timer.async_wait([self = shared_from_this()](asio::error_code error) {
            if (!error) self->Drop();
        });
        _entry.handshakes.Enter([weak = weak_from_this()] {
            const auto self = weak.lock();
            if (self) asio::post(self->_socket.get_executor(), [self] { self->Handshake(); });
            return self != nullptr;
        });
    }

    void Send(std::string_view payload) override {
        if (payload.size() > Platform::Wire::MaxFrameSize)
            return asio::post(_socket.get_executor(), [self = shared_from_this()] { self->Drop(); });
        asio::post(_socket.get_executor(),
                   [self = shared_from_this(), frame = Platform::Wire::Frame(payload)] { self->Queue(frame); });
    }

    void Close() override {
        asio::post(_socket.get_executor(), [self = shared_from_this()] {
            if (self->_holds > 0) return void(self->_closeWhenReleased = true);
            self->_closing = true;
            if (self->_sending.empty()) self->Drop();
        });
    }

    std::function<void()> Hold() override {
        asio::post(_socket.get_executor(), [self = shared_from_this()] { ++self->_holds; });
        // Weak, so that a hold never keeps a connection, or the loop that it belongs to, from ending.
        return [weak = weak_from_this(), gate = _entry.gate, released = std::make_shared<std::atomic_flag>()] {
            if (released->test_and_set()) return;
            gate->Through([&weak] {
                if (const auto self = weak.lock())
                    asio::post(self->_socket.get_executor(), [self] { self->Release(); });
            });
        };
    }

private:
    /// The TLS state is made only now, so that a connection waiting for its turn holds a socket and no more.
    void Handshake() {
        if (_closing || PeerHasLeft()) {
            _entry.handshakes.Leave();
            _timer.cancel();
            return Lost();
        }
        _stream.emplace(_socket, _tlsContext);
        _stream->async_handshake(asio::ssl::stream_base::server, [self = shared_from_this()](asio::error_code error) {
            self->_entry.handshakes.Leave();
            self->_timer.cancel();
            if (error) return self->Lost();
            self->CountSecond();
            self->Read();
        });
    }

    void CountSecond() {
        _timer.expires_after(1s);
        _timer.async_wait([self = shared_from_this()](asio::error_code error) {
            if (error) return;
            self->CountStall();
            if (++self->_silentSeconds > Platform::Wire::SilenceSeconds || self->_stalledSeconds > StalledSeconds)
                return self->Drop();
            self->CountSecond();
        });
    }

    /// A client that gave up while it waited for its turn has closed its end, or reset it: its handshake would be work
    /// for nobody.
    bool PeerHasLeft() {
        pollfd state{.fd = _socket.native_handle(), .events = POLLRDHUP};
        return poll(&state, 1, 0) != 0 && (state.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
    }

    /// Seconds in which the bytes that the system holds for the peer never grew fewer: it has taken none of them.
    void CountStall() {
        int queued = 0;
        if (ioctl(_socket.native_handle(), SIOCOUTQ, &queued) != 0) queued = 0;
        _stalledSeconds = queued > 0 && queued >= _queued ? _stalledSeconds + 1 : 0;
        _queued = queued;
    }

    void Queue(const std::string& frame) {
        if (_closing || !_stream) return;
        if (_unsent.size() + _held.size() > MaxUnsentBytes) return Drop();
        if (_holds > 0) return void(_held += frame);
        _unsent += frame;
        if (_sending.empty()) Write();
    }

    void Release() {
        if (--_holds > 0) return;
        if (!_held.empty()) Queue(std::exchange(_held, {}));
        if (std::exchange(_closeWhenReleased, false)) {
            _closing = true;
            if (_sending.empty()) Drop();
        }
    }

    /// The pending read then fails, and that tells the server.
    void Drop() {
        _closing = true;
        asio::error_code ignored;
        _timer.cancel();
        _pause.cancel();
        _socket.close(ignored);
    }

    /// Told to the server after everything that this connection received.
    void Lost() {
        Drop();
        _lost = true;
        HandOn();
    }

    void Read() {
        _reading = true;
        _stream->async_read_some(asio::buffer(_block),
                                 [self = shared_from_this()](asio::error_code error, size_t count) {
                                     self->_reading = false;
                                     if (error) return self->Lost();
                                     try {
                                         if (!self->_closing) self->_frames.Append({self->_block.data(), count});
                                     } catch (const Error& error) {
                                         Log::Info("Dropped a connection: {}", error.what());
                                         self->Drop();
                                     }
                                     self->Take();
                                 });
    }

    /// Takes the frames received, as long as the server has few of this connection's waiting, and then reads on.
    void Take() {
        bool refused = false;
        try {
            for (std::optional<std::string> frame;
                 !_closing && _inbox.size() < MaxWaiting && (frame = _frames.Next());) {
                _silentSeconds = 0;
                if (std::optional<std::string> refusal = Throttled(*this, *frame)) {
                    if (refusal->empty()) return Lost();
                    Queue(Platform::Wire::Frame(*refusal));
                    refused = true;
                } else {
                    _inbox.push_back(std::move(*frame));
                }
            }
        } catch (const Error& error) {
            Log::Info("Dropped a connection: {}", error.what());
            Drop();
        }
        HandOn();
        if (_reading || _pausing || (!_closing && _inbox.size() >= MaxWaiting)) return;
        if (!refused) return Read();
        _pausing = true;
        _pause.expires_after(RefusedPause);
        _pause.async_wait([self = shared_from_this()](asio::error_code) {
            self->_pausing = false;
            self->Take();
        });
    }

    /// Hands the server one request of this connection at a time, so that the requests of all connections take turns:
    /// a connection with many waiting holds up the others by one request, not by all of its own.
    void HandOn() {
        if (_handing) return;
        if (_closing) _inbox.clear();
        if (!_inbox.empty()) {
            _handing = true;
            asio::post(_requests, [self = shared_from_this(), frame = std::move(_inbox.front())] {
                self->_server.Receive(*self, frame);
                asio::post(self->_socket.get_executor(), [self] {
                    self->_handing = false;
                    self->Take();
                });
            });
            _inbox.pop_front();
        } else if (_lost && !std::exchange(_told, true)) {
            asio::post(_requests, [self = shared_from_this()] { self->_server.Disconnected(*self); });
        }
    }

    void Write() {
        _sending = std::exchange(_unsent, {});
        asio::async_write(*_stream, asio::buffer(_sending),
                          [self = shared_from_this()](asio::error_code error, size_t) {
                              self->_sending.clear();
                              if (!error && !self->_unsent.empty())
                                  self->Write();
                              else if (error || self->_closing)
                                  self->Drop();
                          });
    }

    Server& _server;
    asio::io_context& _requests;
    Entry& _entry;
    const std::string _address;
    asio::ssl::context& _tlsContext;
    tcp::socket _socket;
    /// Over `_socket`, from the connection's turn to shake hands.
    std::optional<asio::ssl::stream<tcp::socket&>> _stream;
    asio::steady_timer _timer, _pause;
    std::array<char, 4096> _block;
    Platform::Wire::FrameReader _frames;
    std::string _sending, _unsent;
    /// What was sent while a hold stood, and whether the server closed the connection meanwhile.
    std::string _held;
    int _holds = 0;
    bool _closeWhenReleased = false;
    std::deque<std::string> _inbox;
    int _silentSeconds = 0, _stalledSeconds = 0, _queued = 0;
    bool _closing = false, _reading = false, _pausing = false, _handing = false, _lost = false, _told = false;
};

} // namespace

class Network::Loop {
public:
    Loop(Server& server, const Platform::IdentityFiles& identity) : _server(server) {
        _tls.use_certificate_chain_file(identity.certificate);
        _tls.use_private_key_file(identity.key, asio::ssl::context::pem);
        Crypto::ApplyTlsSettings(_tls.native_handle());
        Listen(Door::Players, server.GetSettings().listenAddress, server.GetSettings().gamePort);
        const Server::Settings& settings = server.GetSettings();
        if (settings.matchServerPort == 0)
            Listen(Door::MatchServers, "127.0.0.1", 0);
        else
            Listen(Door::MatchServers, settings.listenAddress, settings.matchServerPort);
        Listen(Door::Operator, "127.0.0.1", 0);
        _signals.async_wait([this](asio::error_code, int) { _io.stop(); });
    }
    ~Loop() {
        _gate->Close();
        _wire.stop();
        _wireThreads.clear();
    }

    int PortOf(Door door) const { return _doors.at(door).acceptor.local_endpoint().port(); }

    void Run() {
        for (int thread = 0; thread < WireThreads; ++thread) _wireThreads.emplace_back([this] { _wire.run(); });
        Tick();
        _io.run();
    }

private:
    struct Listener {
        Listener(asio::io_context& wire, const tcp::endpoint& at)
            : acceptor(asio::make_strand(wire), at), retry(acceptor.get_executor()) {}
        tcp::acceptor acceptor;
        asio::steady_timer retry;
    };

    void Listen(Door door, const std::string& address, int port) {
        const bool loopbackOnly = door != Door::Players && asio::ip::make_address(address).is_loopback();
        _entries.try_emplace(door, loopbackOnly ? MaxConnections : MaxPerAddress).first->second.gate = _gate;
        try {
            _doors.try_emplace(door, _wire, tcp::endpoint(asio::ip::make_address(address), port));
        } catch (const std::system_error& error) {
            throw Error(ErrorKind::Io,
                        fmt::format("Cannot listen on {}:{}: {}", address, port, error.code().message()));
        }
        Accept(door);
    }

    void Accept(Door door) {
        Listener& listener = _doors.at(door);
        listener.acceptor.async_accept(
            asio::make_strand(_wire), [this, door, &listener](asio::error_code error, tcp::socket socket) {
                if (error == asio::error::operation_aborted) return;
                if (error) {
                    // Out of descriptors, trying again at once would spin.
                    listener.retry.expires_after(100ms);
                    return listener.retry.async_wait([this, door](asio::error_code) { Accept(door); });
                }
                asio::error_code unknown;
                const tcp::endpoint peer = socket.remote_endpoint(unknown);
                // Refused by closing at once, which costs no handshake.
                Entry& entry = _entries.at(door);
                if (std::string address = peer.address().to_string(); !unknown && entry.admission.Admit(address))
                    std::make_shared<Connection>(_server, _io, door, std::move(socket), _tls, entry, std::move(address))
                        ->Start();
                Accept(door);
            });
    }

    void Tick() {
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
    std::shared_ptr<Gate> _gate = std::make_shared<Gate>();
    std::map<Door, Entry> _entries;
    // The wire outlives the requests' queue, whose handlers hold connections.
    asio::io_context _wire{WireThreads};
    asio::io_context _io{1};
    asio::signal_set _signals{_io, SIGINT, SIGTERM};
    asio::steady_timer _timer{_io};
    std::map<Door, Listener> _doors;
    std::vector<std::jthread> _wireThreads;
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
