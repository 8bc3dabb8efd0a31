/*
 * Runs a TLS server on the test's own thread: its handlers run only when `Until` polls, so the
 * requests and the connection need no lock. Accepting, the handshake and reading form a chain in
 * which a handler starts the next step. Whole frames become entries in `requests`, which the test
 * takes in order or `respond` answers at once. Whatever the server sends goes to the connection
 * accepted last.
 */
#include "base/Error.h"
#include "base/Files.h"
#include "platform/TestServers.h"
#include "platform/backend/BackendFolder.h"
#include "platform/native/Wire.h"
#include "support/EngineTest.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ssl.hpp>
#include <asio/write.hpp>

using asio::ip::tcp;
using namespace Platform;

struct TestGameServer::Server {
    struct Connection {
        asio::ssl::stream<tcp::socket> stream;
        std::array<char, 4096> block{};
        Wire::FrameReader frames;
    };

    explicit Server(TestGameServer& owner) : owner(owner) {}

    void Accept() {
        acceptor.async_accept([this](asio::error_code error, tcp::socket socket) {
            if (error) return;
            socket.set_option(tcp::no_delay(true));
            // A new client replaces the older one as the target of answers. The older connection
            // lives on through its pending handler, which holds a shared pointer to it.
            latest = std::make_shared<Connection>(asio::ssl::stream<tcp::socket>(std::move(socket), tls));
            latest->stream.async_handshake(asio::ssl::stream_base::server,
                                           [this, peer = latest](asio::error_code failed) {
                                               if (!failed) Read(peer);
                                           });
            Accept();
        });
    }

    void Read(const std::shared_ptr<Connection>& peer) {
        // The next read starts only after this block has been handed to the frame reader, so one
        // buffer for each connection is enough.
        peer->stream.async_read_some(asio::buffer(peer->block), [this, peer](asio::error_code error, size_t size) {
            if (error) return;
            // One read may bring part of a frame or several frames, so the loop below takes out
            // all that are complete before it reads on.
            peer->frames.Append({peer->block.data(), size});
            while (const auto payload = peer->frames.Next()) Received(*payload);
            Read(peer);
        });
    }

    void Received(const std::string& payload) {
        // An empty frame is echoed and never reaches `requests`, so tests that count requests do
        // not see it.
        if (payload.empty()) return owner.SendBytes(Wire::Frame({}));
        // Held by value, because a reference into the vector would dangle if the vector grew
        // before the answer went out.
        const Json request = owner.requests.emplace_back(Json::Parse(payload));
        if (owner.respond) owner.Answer(request, owner.respond(request));
    }

    TestGameServer& owner;
    asio::ssl::context tls{asio::ssl::context::tls_server};
    // The acceptor and the sockets are built on this, so it must stay declared before them:
    // members are built in this order and destroyed in reverse.
    asio::io_context io;
    // Port 0 lets the system choose a free port, which the constructor then reads back.
    tcp::acceptor acceptor{io, {asio::ip::address_v4::loopback(), 0}};
    std::shared_ptr<Connection> latest;
};

TestGameServer::TestGameServer(std::optional<Crypto::Identity> identity) : _server(std::make_unique<Server>(*this)) {
    // Needed even when an identity is given, because the address file below goes into the joined
    // folder.
    const IdentityFiles own = JoinTestBackend().game;
    const std::string certificate = identity ? identity->certificate.Pem() : Files::Read(own.certificate);
    const std::string key = identity ? identity->keyPem : Files::Read(own.key);
    _server->tls.use_certificate(asio::buffer(certificate), asio::ssl::context::pem);
    _server->tls.use_private_key(asio::buffer(key), asio::ssl::context::pem);
    _server->Accept();

    const std::string address = fmt::format("127.0.0.1:{}", _server->acceptor.local_endpoint().port());
    Files::WriteAtomically(BackendFolder::PathOf(BackendFolder::AddressFile),
                           Json::Object({{"game", address}}).ToString());
    BackendFolder::OverrideAddress("matchServers", address);
}

TestGameServer::~TestGameServer() = default;

bool TestGameServer::Until(const std::function<bool()>& condition) {
    // Polling runs the handlers that are ready and returns without waiting, so the game gets its
    // turn and the condition sees what has just arrived.
    return StepUntilReal([&] {
        _server->io.poll();
        return condition();
    });
}

Json TestGameServer::NextRequest() {
    // Taken requests stay in the list and only the index moves: with one taken, this waits for a
    // second. Requests that `respond` has answered can still be taken here.
    if (!Until([this] { return _taken < requests.size(); })) throw Error(ErrorKind::Timeout, "No request came");
    return requests[_taken++];
}

void TestGameServer::Answer(const Json& request, Json body) {
    // The request's own id goes back with the answer, so that the caller can pair the two. A push
    // has a route in its place.
    SendBytes(Wire::Frame(Json::Object({{"id", request["id"]}, {"body", body}}).ToString()));
}

void TestGameServer::Refuse(const Json& request, Json error) {
    SendBytes(Wire::Frame(Json::Object({{"id", request["id"]}, {"error", error}}).ToString()));
}

void TestGameServer::Push(const std::string& route, Json body) {
    SendBytes(Wire::Frame(Json::Object({{"route", route}, {"body", body}}).ToString()));
}

void TestGameServer::SendBytes(std::string bytes) {
    asio::error_code ignored;
    // Blocks until all is written. A write error is dropped, so a client that has already gone
    // does not fail the test here.
    asio::write(Require(_server->latest).stream, asio::buffer(bytes), ignored);
}

void TestGameServer::DropConnection() {
    // Closes the socket beneath TLS without a closing message, so the client sees a lost
    // connection and the pending read ends with an error.
    Require(_server->latest).stream.lowest_layer().close();
}
