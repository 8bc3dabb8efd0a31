#include "base/Error.h"
#include "base/Format.h"
#include "base/Text.h"
#include "platform/sockets/SocketStream.h"
#include "support/TestBackend.h"

#include <gmock/gmock.h>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

/// Raw connections to the web port, as a hostile client opens them.
struct WebDoor : testing::Test {
    int Port() const { return ParseInt(Text::Split(backend.Address("web"), ':').back()); }

    std::unique_ptr<Platform::SocketStream> Open(const std::string& from, bool tls) const {
        auto stream = std::make_unique<Platform::SocketStream>();
        stream->Connect("127.0.0.1", Port(), from);
        stream->SetReadLimit(5s);
        if (tls) stream->StartTls("127.0.0.1", [](const Crypto::Certificate&) { return true; });
        return stream;
    }

    /// The answer's status line, from a client of this address.
    std::string Get(const std::string& path, const std::string& from = "127.0.0.1") const {
        const auto stream = Open(from, true);
        stream->Write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        std::string answer;
        std::array<char, 4096> block{};
        while (!Text::Contains(answer, "\r\n")) {
            const size_t count = stream->Read(block);
            if (count == 0) break;
            answer.append(block.data(), count);
        }
        return answer.substr(0, answer.find("\r\n"));
    }

    /// Whether the server ends the connection within the time, without answering.
    static bool EndedWithin(Platform::SocketStream& stream, std::chrono::milliseconds limit) {
        stream.SetReadLimit(limit);
        try {
            std::array<char, 256> block{};
            return stream.Read(block) == 0;
        } catch (const Error& error) {
            return error.Kind() != ErrorKind::Timeout;
        }
    }

    TestBackend backend;
};

TEST_F(WebDoor, IdleAndSlowConnectionsHoldNoOneElseUp) {
    std::vector<std::unique_ptr<Platform::SocketStream>> idle;
    // Silent before the handshake, silent after it, and a request that never ends, from many addresses.
    for (int index = 0; index < 64; ++index) {
        const std::string from = "127.0.0." + std::to_string(2 + index % 8);
        idle.push_back(Open(from, index % 3 != 0));
        if (index % 3 == 2) idle.back()->Write("GET /time HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    }
    const auto start = Clock::now();
    EXPECT_EQ(Get("/time"), "HTTP/1.1 200 OK");
    EXPECT_LT(Clock::now() - start, 1s) << "the honest request waited behind the idle ones";

    // Each is let go within the time that a request has.
    for (const auto& stream : idle) EXPECT_TRUE(EndedWithin(*stream, 3s));
}

TEST_F(WebDoor, OneAddressHasAFewConnectionsAtOnce) {
    // Silent ones, which the server would hold for a second or two.
    std::vector<std::unique_ptr<Platform::SocketStream>> held;
    held.reserve(40);
    for (int index = 0; index < 40; ++index) held.push_back(Open("127.0.0.9", false));
    for (size_t index = 32; index < held.size(); ++index)
        EXPECT_TRUE(EndedWithin(*held[index], 300ms)) << "past the limit of an address";
    EXPECT_FALSE(EndedWithin(*held.front(), 100ms));
    EXPECT_EQ(Get("/time"), "HTTP/1.1 200 OK") << "from another address";
}

TEST_F(WebDoor, ARequestHeadLargerThanAnyRouteNeedsIsCutOff) {
    const auto stream = Open("127.0.0.1", true);
    stream->Write("GET /time HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Filler: " + std::string(8000, 'f') + "\r\n\r\n");
    EXPECT_TRUE(EndedWithin(*stream, 1s));
    EXPECT_EQ(Get("/time"), "HTTP/1.1 200 OK");
    EXPECT_EQ(Get("/bundles/..%2Fprivate%2Fplayers.db"), "HTTP/1.1 404 Not Found");
}

} // namespace
