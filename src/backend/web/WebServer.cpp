/*
 * Answers HTTPS requests from a few threads, with asio for the sockets and TLS and httplib for the
 * routing alone. `Listener` accepts a socket, asks `Admission` for a place and hands it to a
 * `WebConnection`, which shakes hands, reads one request head, has `Routes` answer it in memory,
 * writes the answer and closes. The routes are shared by the connections and registered before the
 * threads start. Handlers run on those same threads, so a slow one keeps a thread from other
 * connections.
 */
#include "backend/web/WebServer.h"

#include "backend/chat/ChatBroker.h"
#include "backend/server/Admission.h"
#include "backend/web/ServedContent.h"
#include "base/Files.h"
#include "base/Format.h"
#include "core/services/RemoteConfigData.h"
#include "engine/assets/Resources.h"
#include "platform/crypto/Digest.h"
#include "platform/crypto/TlsSettings.h"

#include <asio.hpp>
#include <asio/ssl.hpp>
#include <httplib.h>

namespace Backend {
namespace {

namespace fs = std::filesystem;
using HttpRequest = httplib::Request;
using HttpResponse = httplib::Response;

using asio::ip::tcp;
using namespace std::chrono_literals;

constexpr int Unauthorized = 401, Forbidden = 403, NotFound = 404, HistoryLimit = 40;
// The byte limit caps the buffer that a request head is read into.
constexpr size_t Threads = 4, MaxRequestBytes = 4096;
constexpr std::string_view BearerPrefix = "Bearer ", HeadEnd = "\r\n\r\n";
/// A connection has this long for its handshake and its request, and then this long to take the answer.
constexpr auto ReadLimit = 2s, WriteLimit = 30s;
/// Connections open at once, from one address and from all.
constexpr int MaxPerAddress = 32, MaxConnections = 512;

// The digest of the whole expected header is made once, and each request's header is hashed and
// compared with it. The file is read anew for each request, so an edit shows without a restart,
// and an absent file is answered as an empty object.
void ServeConfiguration(httplib::Server& web, const fs::path& file) {
    const auto& access = Vexlo::Modules::RemoteConfigModule::RemoteConfigData::Data().Access;
    const std::string expected =
        Crypto::Sha256("Basic " + Crypto::ToBase64(access.productionUserName + ":" + access.productionPassword));
    web.Get("/config", [file, expected](const HttpRequest& request, HttpResponse& response) {
        if (Crypto::Sha256(request.get_header_value("Authorization")) != expected)
            response.status = Unauthorized;
        else
            response.set_content(Files::TryRead(file).value_or("{}"), "application/json");
    });
}

// The handlers keep references into `files`, so the vector must neither change nor go while the
// server runs. The hash is the path, so another text has another address.
void ServeCalibration(httplib::Server& web, const std::vector<ServedContent::File>& files) {
    for (const ServedContent::File& file : files)
        web.Get("/calibration/" + file.hash, [&file](const HttpRequest&, HttpResponse& response) {
            response.set_content(file.text, "application/json");
        });
}

void ServeBundles(httplib::Server& web, const std::vector<fs::path>& folders) {
    web.Get("/bundles/([^/]{1,200})", [folders](const HttpRequest& request, HttpResponse& response) {
        const std::string name = request.matches[1];
        // The first folder that has the name wins. The name is checked before it is joined to a
        // folder, and a name that is not plain ends in the same 404 as an absent file.
        for (const fs::path& folder : folders)
            if (const auto bytes = Files::IsPlainName(name) ? Files::TryRead(folder / name) : std::nullopt)
                return response.set_content(*bytes, "application/octet-stream");
        response.status = NotFound;
    });
}

/// The last messages of a room, oldest first, for a player who may read it.
void ServeHistory(httplib::Server& web, const ChatBroker& chat) {
    web.Get("/history/(.{1,200})", [&chat](const HttpRequest& request, HttpResponse& response) {
        const auto limit = TryParseInt(request.get_param_value("limit"));
        // The player's access token, which the broker also takes as their password.
        const std::string authorization = request.get_header_value("Authorization");
        // The view points into `authorization`, which therefore has to be a named string that
        // outlives it. A header without the prefix gives an empty token, and the broker is still
        // the one to decide.
        const std::string_view token = std::string_view(authorization).starts_with(BearerPrefix)
                                           ? std::string_view(authorization).substr(BearerPrefix.size())
                                           : std::string_view();
        // The limit is both the default and the ceiling: no number gives 40, 100 gives 40, and -5
        // gives 0.
        const auto records = chat.History(request.matches[1], request.get_param_value("userid"), token,
                                          std::clamp(limit.value_or(HistoryLimit), 0, HistoryLimit));
        // No result means a refusal. An empty list is a normal answer with an empty array.
        if (!records) {
            response.status = Forbidden;
            return;
        }
        Json answer = Json::Array();
        for (const ChatBroker::HistoryRecord& record : *records)
            answer.Add(Json::Object(
                {{"timestamp", record.timestamp.ToIso()}, {"payload", record.payload}, {"topic", record.topic}}));
        response.set_content(answer.ToString(), "application/json");
    });
}

/// The routes, answered by the library's own request handling for a request that the door has read whole.
class Routes final : public httplib::Server {
public:
    /// The bytes of the answer to the request `head` (a request line and headers; the routes take no body).
    std::string Answer(std::string head, const tcp::endpoint& peer) {
        Buffered stream(std::move(head), peer);
        bool closed = false;
        // The library reads from and writes to the buffer as if it were a socket. The `true` tells
        // it that the connection closes after this request, so it does not look for a second one.
        process_request(stream, true, closed, [](HttpRequest&) {});
        return std::move(stream.written);
    }

private:
    // A stream over memory: reads come from the given text and return 0 at its end, which the
    // library takes as the end of the connection, and writes gather in `written` and take all they
    // are given.
    class Buffered final : public httplib::Stream {
    public:
        Buffered(std::string read, const tcp::endpoint& peer) : _read(std::move(read)), _peer(peer) {}

        bool is_readable() const override { return _at < _read.size(); }
        bool is_writable() const override { return true; }
        ssize_t read(char* into, size_t size) override {
            const size_t count = std::min(size, _read.size() - _at);
            std::memcpy(into, _read.data() + _at, count);
            _at += count;
            return static_cast<ssize_t>(count);
        }
        ssize_t write(const char* from, size_t size) override {
            written.append(from, size);
            return static_cast<ssize_t>(size);
        }
        void get_remote_ip_and_port(std::string& ip, int& port) const override {
            ip = _peer.address().to_string();
            port = _peer.port();
        }
        void get_local_ip_and_port(std::string& ip, int& port) const override {
            ip.clear();
            port = 0;
        }
        socket_t socket() const override { return INVALID_SOCKET; }

        std::string written;

    private:
        std::string _read;
        size_t _at = 0;
        tcp::endpoint _peer;
    };
};

/// One request and its answer. Nothing waits on a connection: a silent or slow one holds a socket and its deadline,
/// never a thread.
class WebConnection final : public std::enable_shared_from_this<WebConnection> {
public:
    // Takes over the place that `Admit` granted for this peer, so it may be built only after that
    // succeeded. The deadline shares the stream's executor, a strand, so the handlers of both run
    // one at a time and need no lock.
    WebConnection(tcp::socket socket, tcp::endpoint peer, asio::ssl::context& tls, Routes& routes, Admission& admission)
        : _peer(std::move(peer)),
          _stream(std::move(socket), tls),
          _deadline(_stream.get_executor()),
          _routes(routes),
          _admission(admission) {}
    // Each pending handler holds a shared pointer, so this runs when the last one is gone. The
    // address must be written as it was for `Admit`, or the wrong count would go down.
    ~WebConnection() { _admission.Release(_peer.address().to_string()); }

    // Kept apart from the constructor because `shared_from_this` needs a shared pointer that
    // already owns the object.
    void Start() {
        Expire(ReadLimit);
        _stream.async_handshake(asio::ssl::stream_base::server, [self = shared_from_this()](asio::error_code error) {
            if (error) return self->Close();
            self->ReadHead();
        });
    }

private:
    void Expire(std::chrono::steady_clock::duration after) {
        // Setting a new time cancels the earlier wait, whose handler then gets an error and does
        // nothing. One call thus replaces the read limit with the write limit.
        _deadline.expires_after(after);
        _deadline.async_wait([self = shared_from_this()](asio::error_code error) {
            if (!error) self->Close();
        });
    }

    /// Ends what is pending, so that the connection goes at once.
    void Close() {
        asio::error_code ignored;
        // The waiting timer holds a reference to the connection too; uncancelled, it would keep
        // the connection and its place until the time ran out. A second `Close`, from an operation
        // that this one ended, does no harm.
        _deadline.cancel();
        _stream.lowest_layer().close(ignored);
    }

    // One deadline covers the handshake and this read together. A head that reaches the byte limit
    // without its blank line is an error, and the connection closes without an answer.
    void ReadHead() {
        asio::async_read_until(_stream, asio::dynamic_buffer(_head, MaxRequestBytes), HeadEnd,
                               [self = shared_from_this()](asio::error_code error, size_t size) {
                                   if (error) return self->Close();
                                   self->Answer(size);
                               });
    }

    void Answer(size_t headSize) {
        // The read may have fetched bytes beyond the blank line; `headSize` counts up to its end,
        // and the rest is dropped.
        _head.resize(headSize);
        // Kept in a member because the write only refers to these bytes and goes on after this
        // method returns.
        _answer = _routes.Answer(std::move(_head), _peer);
        Expire(WriteLimit);
        asio::async_write(_stream, asio::buffer(_answer),
                          [self = shared_from_this()](asio::error_code, size_t) { self->Close(); });
    }

    tcp::endpoint _peer;
    asio::ssl::stream<tcp::socket> _stream;
    asio::steady_timer _deadline;
    Routes& _routes;
    Admission& _admission;
    std::string _head, _answer;
};

} // namespace

struct WebServer::Listener {
    // The connections that the io context still holds when it goes use all that is declared before it.
    Routes web;
    asio::ssl::context tls{asio::ssl::context::tls_server};
    Admission admission{MaxPerAddress, MaxConnections};
    asio::io_context io{static_cast<int>(Threads)};
    tcp::acceptor acceptor{io};
    // Declared last, so that the threads are joined before anything they use is destroyed.
    std::vector<std::jthread> threads;

    void Accept() {
        // One accept waits at a time, and its handler asks for the next. Each socket gets a strand
        // of its own, so its handlers never overlap although several threads run the context.
        acceptor.async_accept(asio::make_strand(io), [this](asio::error_code error, tcp::socket socket) {
            if (error == asio::error::operation_aborted) return;
            if (!error) {
                asio::error_code unknown;
                const tcp::endpoint peer = socket.remote_endpoint(unknown);
                // A peer that has already left has no endpoint, and no place is taken for it,
                // since no connection would give it back. A socket that is not admitted closes as
                // it goes out of scope.
                if (!unknown && admission.Admit(peer.address().to_string()))
                    std::make_shared<WebConnection>(std::move(socket), peer, tls, web, admission)->Start();
            } else {
                // Out of descriptors: the pause lets connections end before the next try.
                std::this_thread::sleep_for(10ms);
            }
            Accept();
        });
    }
};

// The handlers keep references to services of `server`, which must outlive this object. Everything
// is set up before the first thread runs, so the setup needs no lock.
WebServer::WebServer(const Server& server, const Platform::IdentityFiles& identity)
    : _listener(std::make_unique<Listener>()) {
    const Server::Settings& settings = server.GetSettings();
    Routes& web = _listener->web;
    web.set_payload_max_length(MaxRequestBytes);

    ServeConfiguration(web, settings.dataFolder / "config.json");
    ServeCalibration(web, server.Get<ServedContent>().CalibrationFiles());
    ServeBundles(web, {settings.dataFolder / "bundles", Engine::Resources::DataFolder() / "bundles"});
    ServeHistory(web, server.Get<ChatBroker>());
    web.Get("/time", [](const HttpRequest&, HttpResponse& response) {
        response.set_content(std::to_string(Clock::UtcNow().UnixSeconds()), "text/plain");
    });
    web.Get("/update", [](const HttpRequest&, HttpResponse& response) {
        response.set_content("This server needs a newer Gravik Brawl. Update your copy and run ./play again.\n",
                             "text/plain");
    });

    Listener& listener = *_listener;
    listener.tls.use_certificate_chain_file(identity.certificate);
    listener.tls.use_private_key_file(identity.key, asio::ssl::context::pem);
    Crypto::ApplyTlsSettings(listener.tls.native_handle());
    // An address that cannot be parsed is reported here as well as a failed bind; certificate
    // errors arise above and pass through as they are.
    try {
        const tcp::endpoint at(asio::ip::make_address(settings.listenAddress), static_cast<uint16_t>(settings.webPort));
        listener.acceptor.open(at.protocol());
        listener.acceptor.set_option(tcp::acceptor::reuse_address(true));
        listener.acceptor.bind(at);
        listener.acceptor.listen();
    } catch (const std::system_error& error) {
        throw Error(ErrorKind::Io, fmt::format("Cannot listen on {}:{}: {}", settings.listenAddress, settings.webPort,
                                               error.code().message()));
    }
    // Asked of the socket, because a configured port of 0 lets the system choose one.
    _port = listener.acceptor.local_endpoint().port();
    // Must come before the threads: `run` returns at once when the context has no work, and the
    // waiting accept is that work.
    listener.Accept();
    for (size_t thread = 0; thread < Threads; ++thread)
        listener.threads.emplace_back([&listener] { listener.io.run(); });
}

WebServer::~WebServer() {
    // An accept is normally waiting, so `run` would not return by itself, and joining the threads
    // without this stop would hang.
    _listener->io.stop();
    _listener->threads.clear();
}

} // namespace Backend
