/*
 * Talks to the back end over TLS, blocking the caller during each wait. A call sends a JSON object
 * with a fresh id and reads frames until the one with that id arrives; those that come before it
 * are queued as pushes and handed out later by route, oldest first. The stream underneath deals in
 * bytes and frames and throws an `Io` error when the connection fails, while an error answer from
 * the server becomes a Refusal. The queue and the id counter have no lock, so only one thread at a
 * time may use a client.
 */
#include "backend/server/BlockingClient.h"

#include "backend/server/Refusal.h"
#include "platform/native/Wire.h"

#include <algorithm>
#include <asio.hpp>
#include <asio/ssl.hpp>

namespace Backend {

class BlockingClient::Stream {
public:
    Stream(const std::string& address, const std::filesystem::path& authority, const std::string& from) {
        const size_t colon = address.rfind(':');
        asio::error_code error;
        _tls.load_verify_file(authority, error);
        Check(error);
        // Set on the stream, which took its own copy of the context's mode when it was
        // constructed. Without this the handshake would accept a certificate from any authority.
        _stream.set_verify_mode(asio::ssl::verify_peer);
        const auto endpoints =
            asio::ip::tcp::resolver(_io).resolve(address.substr(0, colon), address.substr(colon + 1), error);
        Check(error);
        Connect(endpoints, from, error);
        Check(error);
        _stream.lowest_layer().set_option(asio::ip::tcp::no_delay(true));
        _stream.handshake(asio::ssl::stream_base::client, error);
        Check(error);
    }

    void Write(std::string_view bytes) {
        asio::error_code error;
        asio::write(_stream, asio::buffer(bytes), error);
        Check(error);
    }

    std::string ReadFrame() {
        while (true) {
            // One read may bring several frames or part of one, so frames already received go out
            // before the socket is read again.
            if (auto frame = _frames.Next()) return std::move(*frame);
            asio::error_code error = asio::error::timed_out;
            _stream.async_read_some(asio::buffer(_block), [&](asio::error_code result, size_t count) {
                error = result;
                _frames.Append({_block.data(), count});
            });
            // The context stops when it runs out of work, as it did after the read before; without
            // a restart, the next run would return at once.
            _io.restart();
            _io.run_for(std::chrono::seconds(Platform::Wire::SilenceSeconds));
            // Still not stopped means that the time ran out with the read pending. Closing the
            // socket aborts the read, and the second run lets its handler finish while the local
            // `error` that it writes to still exists.
            if (!_io.stopped()) {
                _stream.lowest_layer().close();
                _io.run();
            }
            Check(error);
        }
    }

private:
    /// Each endpoint in turn, or, from a named address, the first alone: trying the next opens a new socket, unbound.
    void Connect(const asio::ip::tcp::resolver::results_type& endpoints, const std::string& from,
                 asio::error_code& error) {
        if (from.empty()) {
            asio::connect(_stream.lowest_layer(), endpoints, error);
            return;
        }
        auto& socket = _stream.lowest_layer();
        const asio::ip::tcp::endpoint to = endpoints.begin()->endpoint();
        // Each step runs only if those before it succeeded, so the caller sees the first error.
        // Port 0 lets the system pick the local port.
        const asio::ip::address local = asio::ip::make_address(from, error);
        if (!error) socket.open(to.protocol(), error);
        if (!error) socket.bind({local, 0}, error);
        if (!error) socket.connect(to, error);
    }

    static void Check(asio::error_code error) {
        if (error) throw Error(ErrorKind::Io, "The connection to the back end failed: " + error.message());
    }

    asio::io_context _io{1};
    asio::ssl::context _tls{asio::ssl::context::tls_client};
    // Declared after the context and the TLS settings that it refers to, so it is destroyed before
    // them.
    asio::ssl::stream<asio::ip::tcp::socket> _stream{_io, _tls};
    std::array<char, 16384> _block;
    Platform::Wire::FrameReader _frames;
};

BlockingClient::BlockingClient(const std::string& address, const std::filesystem::path& authority,
                               const std::string& from)
    : _stream(std::make_unique<Stream>(address, authority, from)) {}

BlockingClient::~BlockingClient() = default;

void BlockingClient::SendRaw(std::string_view bytes) {
    _stream->Write(bytes);
}

Json BlockingClient::NextFrame() {
    // An empty frame holds no JSON, so it is skipped and the wait goes on.
    while (true)
        if (const std::string frame = _stream->ReadFrame(); !frame.empty()) return Json::Parse(frame);
}

Json BlockingClient::Call(std::string_view route, Json body) {
    SendRaw(Platform::Wire::Frame(
        Json::Object({{"id", ++_lastId}, {"route", route}, {"body", std::move(body)}}).ToString()));
    Json frame = NextFrame();
    for (; frame["id"] != _lastId; frame = NextFrame()) _pushes.push_back(std::move(frame));
    if (const Json* error = frame.Find("error")) throw Refusal(error->At("msg").AsText(), error->At("code").AsText());
    return frame.Take("body");
}

Json BlockingClient::AwaitPush(std::string_view route) {
    for (size_t i = 0;; ++i) {
        // Pushes already kept are searched first; past the last, each turn waits for one more
        // frame. Those of other routes stay in the queue in their order.
        if (i == _pushes.size()) _pushes.push_back(NextFrame());
        if (_pushes[i]["route"] != route) continue;
        Json body = _pushes[i].Take("body");
        _pushes.erase(_pushes.begin() + static_cast<std::ptrdiff_t>(i));
        return body;
    }
}

bool BlockingClient::HasPush(std::string_view route) const {
    return std::ranges::any_of(_pushes, [route](const Json& push) { return push["route"] == route; });
}

} // namespace Backend
