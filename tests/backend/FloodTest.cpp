#include "base/Error.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"
#include "engine/net/Transport.h"
#include "platform/native/Wire.h"
#include "platform/sockets/SocketStream.h"
#include "server/api/Routes.h"
#include "support/EngineTest.h"
#include "support/MqttPeer.h"
#include "support/TestBackend.h"

#include <gmock/gmock.h>

#include <arpa/inet.h>
#include <random>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

/// How long the flood lasts, and what the honest players ask meanwhile, one request after another: enough that ten
/// waits lie above the 99th percentile, which a single unlucky one cannot move. They take turns, so that each keeps to
/// the pace that the back end allows a connection.
constexpr auto FloodTime = 25s;
constexpr int HonestRequests = 1000, HonestPlayers = 4;
constexpr auto BetweenRequests = 8ms;

/// A process's resident memory, in MiB.
double ResidentMiB(int pid) {
    for (const std::string& line : Text::Split(Files::TryRead(Format("/proc/{0}/status", pid)).value_or(""), '\n'))
        if (line.starts_with("VmRSS:")) return ParseInt(Text::Trim(line.substr(6, line.size() - 9))) / 1024.0;
    return 0;
}

/// The port that the back end's first match server listens on, once it does.
int MatchServerPort(const TestBackend& backend) {
    constexpr std::string_view Listening = "Start Server on 127.0.0.1:";
    std::optional<int> port;
    EXPECT_TRUE(StepUntilReal([&] {
        const std::string log = Files::TryRead(backend.DataFolder() / "private/match-servers.log").value_or("");
        const size_t at = log.find(Listening);
        if (at != std::string::npos) port = TryParseInt(Text::Split(log.substr(at + Listening.size()), '\n').front());
        return port.has_value();
    }));
    return port.value_or(0);
}

/// The niceness of a thread that runs only on a core that nothing else wants.
constexpr int LowestPriority = 19;

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

/// How long the web port takes to tell the time to a client of its own.
double WebMilliseconds(const TestBackend& backend) {
    const auto start = Clock::now();
    Platform::SocketStream stream;
    stream.Connect("127.0.0.1", ParseInt(Text::Split(backend.Address("web"), ':').back()));
    stream.SetReadLimit(5s);
    stream.StartTls("127.0.0.1", [](const Crypto::Certificate&) { return true; });
    stream.Write("GET /time HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    std::array<char, 1024> block{};
    const std::string answer(block.data(), stream.Read(block));
    EXPECT_THAT(answer, testing::StartsWith("HTTP/1.1 200"));
    return Milliseconds(Clock::now() - start);
}

double Percentile(std::vector<double> values, double share) {
    std::ranges::sort(values);
    return values.empty() ? 0 : values[std::min(values.size() - 1, static_cast<size_t>(share * values.size()))];
}

/// Hostile clients, each connection on a thread of its own, until the flood ends.
class Flood {
public:
    Flood(const TestBackend& backend, int matchServerPort) : _backend(backend), _matchServerPort(matchServerPort) {}
    ~Flood() { Stop(); }

    void Start() {
        const int game = PortOf(_backend.Address("game")), web = PortOf(_backend.Address("web"));
        const auto chatLogin = _backend.LogIn();
        const int chat = PortOf(chatLogin->profile["chat"]["url"].AsText());
        const std::string hugeFrame = std::string("\x7F\xFF\xFF\xFF", 4) + std::string(64 << 10, '{'),
                          hugeHead = "GET /time HTTP/1.1\r\nX-Filler: " + std::string(64 << 10, 'f'),
                          hugePacket = std::string("\x10\xFF\xFF\xFF\x7F", 5) + std::string(64 << 10, 'p');
        // Silent before the handshake, silent after it, garbage, oversized and too fast, at every door.
        Spawn(100, [=, this](int index) { Hold(game, index, Tls::No, {}); });
        Spawn(65, [=, this](int index) { Hold(game, index, Tls::Yes, {}); });
        Spawn(50, [=, this](int index) { Hold(game, index, Tls::No, Garbage(index)); });
        Spawn(50, [=, this](int index) { Hold(game, index, Tls::Yes, hugeFrame); });
        Spawn(25, [=, this](int index) { Hold(game, index, Tls::Yes, Garbage(index)); });
        Spawn(10, [=, this](int) { TooFastAtTheGame(); });
        Spawn(50, [=, this](int index) { Hold(web, index, Tls::No, {}); });
        Spawn(50, [=, this](int index) { Hold(web, index, Tls::Yes, "GET /time HTTP/1.1\r\n", "X"); });
        Spawn(10, [=, this](int index) { Hold(web, index, Tls::Yes, hugeHead); });
        Spawn(10, [=, this](int index) { TooFastAtTheWeb(web, index); });
        Spawn(40, [=, this](int index) { Hold(chat, index, Tls::No, {}); });
        Spawn(20, [=, this](int index) { Hold(chat, index, Tls::Yes, {}); });
        Spawn(5, [=, this](int index) { Hold(chat, index, Tls::Yes, hugePacket); });
        Spawn(5, [=, this](int index) { Hold(chat, index, Tls::Yes, Garbage(index)); });
        Spawn(10, [=, this](int) { TooFastInTheChat(); });
        Spawn(1, [=, this](int) { SilentMatchPeers(60); }, 60);
        Spawn(1, [=, this](int) { MatchGarbage(15); }, 15);
    }
    void Stop() {
        _until = Clock::now();
        _threads.clear();
    }
    int Attackers() const { return _attackers; }
    int Connections() const { return _connections; }

private:
    enum class Tls { No, Yes };

    static int PortOf(const std::string& address) { return ParseInt(Text::Split(address, ':').back()); }
    static std::string From(int index) { return Format("127.0.0.{0}", 10 + index % 200); }
    static std::string Garbage(int index) {
        std::mt19937 random(index);
        std::string junk(512, '\0');
        for (char& byte : junk) byte = static_cast<char>(random());
        return junk;
    }

    /// A thread for each, which blocks as a simple client would; the match server's hostile peers share one. Each
    /// takes a core only when the servers and the honest player leave one, as an attacker on a machine of their own
    /// would: otherwise the player's wait would measure the flood's own handshakes and loops on this host's cores.
    void Spawn(int count, const std::function<void(int)>& work, int connectionsEach = 1) {
        for (int index = 0; index < count; ++index)
            _threads.emplace_back([work, index] {
                setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), LowestPriority);
                work(index);
            });
        _attackers += count * connectionsEach;
    }
    bool Running() const { return Clock::now() < _until.load(); }

    /// Keeps one connection open that sends `first`, then `drip` now and then, and opens it again whenever the
    /// server ends it.
    void Hold(int port, int index, Tls tls, const std::string& first, const std::string& drip = {}) {
        while (Running()) {
            try {
                Platform::SocketStream stream;
                stream.Connect("127.0.0.1", port, From(index));
                ++_connections;
                stream.SetReadLimit(200ms);
                if (tls == Tls::Yes) stream.StartTls("127.0.0.1", [](const Crypto::Certificate&) { return true; });
                if (!first.empty()) stream.Write(first);
                std::array<char, 1024> block{};
                while (Running()) {
                    if (!drip.empty()) stream.Write(drip);
                    try {
                        if (stream.Read(block) == 0) break;
                    } catch (const Error& error) {
                        if (error.Kind() != ErrorKind::Timeout) break;
                    }
                }
            } catch (const Error&) {
                std::this_thread::sleep_for(50ms);
            }
        }
    }

    /// A logged-in player who sends requests as fast as the socket takes them, and never reads an answer.
    void TooFastAtTheGame() {
        while (Running()) {
            try {
                const auto player = _backend.LogIn();
                ++_connections;
                const std::string frame = Platform::Wire::Frame(
                    Json::Object({{"id", 1}, {"route", MetagameRoutes::GetQuestsRoute}, {"body", Json::Object()}})
                        .ToString());
                std::string burst;
                for (int count = 0; count < 100; ++count) burst += frame;
                while (Running()) player->SendRaw(burst);
            } catch (const Error&) {
                // Dropped by the server, which is its defence: come back.
            } catch (const std::exception&) {
            }
        }
    }

    /// Requests one after another, as fast as they are answered.
    void TooFastAtTheWeb(int port, int index) {
        while (Running()) {
            try {
                Platform::SocketStream stream;
                stream.Connect("127.0.0.1", port, From(index));
                ++_connections;
                stream.SetReadLimit(1s);
                stream.StartTls("127.0.0.1", [](const Crypto::Certificate&) { return true; });
                stream.Write("GET /time HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
                std::array<char, 1024> block{};
                stream.Read(block);
            } catch (const Error&) {
            }
        }
    }

    /// A player who publishes as fast as the connection takes it.
    void TooFastInTheChat() {
        try {
            const auto player = _backend.LogIn();
            MqttPeer chat(PortOf(player->profile["chat"]["url"].AsText()), "torvane:" + player->id.ToString(),
                          player->token.ToString());
            ++_connections;
            const std::string message = R"({"type": 1, "message": "spam"})";
            while (Running() && !chat.IsClosed(0ms))
                for (int count = 0; count < 100; ++count) chat.Publish("chat/torvane/room/general", message);
        } catch (const std::exception&) {
        }
    }

    /// ENet peers from one address that connect and never ask to be admitted, each connecting again as soon as it is
    /// let go. (Silent peers from as many addresses as a server has seats would fill it whatever it did.)
    void SilentMatchPeers(int count) {
        std::vector<std::unique_ptr<Engine::Transport>> peers;
        const auto Connect = [this] {
            ++_connections;
            return Engine::Transport::Connect("127.0.0.1", _matchServerPort, "127.0.0.250");
        };
        for (int index = 0; index < count; ++index) peers.push_back(Connect());
        while (Running()) {
            for (int index = 0; index < count; ++index)
                while (const auto event = peers[index]->Poll())
                    if (event->kind == Engine::TransportEvent::Kind::Closed) {
                        peers[index] = Connect();
                        break;
                    }
            std::this_thread::sleep_for(10ms);
        }
    }

    /// Datagrams that are no match message, large and small, as fast as they go.
    void MatchGarbage(int count) {
        std::mt19937 random(7);
        sockaddr_in server{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(_matchServerPort))};
        inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
        std::vector<int> sockets;
        for (int index = 0; index < count; ++index) {
            sockets.push_back(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
            ++_connections;
        }
        std::string junk(1400, '\0');
        while (Running()) {
            for (const int sending : sockets) {
                for (char& byte : junk) byte = static_cast<char>(random());
                sendto(sending, junk.data(), random() % junk.size(), 0, reinterpret_cast<const sockaddr*>(&server),
                       sizeof server);
            }
            std::this_thread::sleep_for(1ms);
        }
        for (const int open : sockets) close(open);
    }

    const TestBackend& _backend;
    int _matchServerPort;
    std::atomic<Clock::time_point> _until = Clock::now() + FloodTime;
    std::atomic<int> _attackers = 0, _connections = 0;
    std::vector<std::jthread> _threads;
};

} // namespace

// Many hostile clients at once, on loopback alone, for a bounded time: a player who is logged in is still answered
// quickly by the back end, the web port and the chat, a newcomer still reaches the match server beside the silent
// peers, and no process grows without bound.
TEST(Flood, TheDoorsKeepServingAPlayerWhileHostileClientsPress) {
    TestBackend backend(1);
    const int matchServerPort = MatchServerPort(backend);
    const int backEnd = backend.Process().Id();
    const auto matchServers = backend.Children("gravik-match-se"), brokers = backend.Children("mosquitto");
    ASSERT_FALSE(matchServers.empty());
    ASSERT_EQ(brokers.size(), 1u);
    const auto Memory = [&] {
        return std::array{ResidentMiB(backEnd), ResidentMiB(matchServers[0]), ResidentMiB(brokers[0])};
    };

    const auto honest = backend.LogIn();
    MqttPeer chat(ParseInt(Text::Split(honest->profile["chat"]["url"].AsText(), ':').back()),
                  "torvane:" + honest->id.ToString(), honest->token.ToString());
    ASSERT_TRUE(chat.Subscribe("chat/torvane/room/general"));
    std::vector<std::unique_ptr<TestPlayer>> players;
    for (int count = 0; count < HonestPlayers; ++count) players.push_back(backend.LogIn());
    const auto Requests = [&](int count) {
        std::vector<double> taken;
        for (int index = 0; index < count; ++index) {
            const auto start = Clock::now();
            players[index % HonestPlayers]->Call(MetagameRoutes::GetQuestsRoute);
            taken.push_back(Milliseconds(Clock::now() - start));
            std::this_thread::sleep_for(BetweenRequests);
        }
        return taken;
    };
    const double quiet = Percentile(Requests(100), 0.99);
    const auto before = Memory();

    Flood flood(backend, matchServerPort);
    flood.Start();
    std::this_thread::sleep_for(2s);
    const std::vector<double> requests = Requests(HonestRequests);
    std::vector<double> web, said;
    for (int count = 0; count < 50; ++count) web.push_back(WebMilliseconds(backend));
    // The chat lets a player say one thing a second.
    for (int count = 0; count < 5; ++count, std::this_thread::sleep_for(1s)) {
        const std::string text = Format("honest {0}", count);
        const auto start = Clock::now();
        chat.Publish("chat/torvane/room/general", Json::Object({{"type", 1}, {"message", text}}).ToString());
        const auto heard = chat.Listen(
            5s, [&](const MqttPeer::Heard& message) { return Text::Contains(message.payload, "\"" + text + "\""); });
        said.push_back(!heard.empty() && Text::Contains(heard.back().payload, text) ? Milliseconds(Clock::now() - start)
                                                                                    : 5000);
    }
    // A newcomer at the match server is let in beside the silent peers.
    const auto newcomer = Engine::Transport::Connect("127.0.0.1", matchServerPort);
    bool opened = false;
    for (const auto until = Clock::now() + 5s; !opened && Clock::now() < until; std::this_thread::sleep_for(10ms))
        while (const auto event = newcomer->Poll()) opened |= event->kind == Engine::TransportEvent::Kind::Opened;
    const auto during = Memory();
    flood.Stop();

    const double p99 = Percentile(requests, 0.99), webP99 = Percentile(web, 0.99), chatMax = Percentile(said, 1);
    std::printf("flood attackers=%d connections=%d quiet_p99_ms=%.1f request_p50_ms=%.1f request_p99_ms=%.1f "
                "request_max_ms=%.1f web_p99_ms=%.1f chat_max_ms=%.1f newcomer_admitted=%d back_end_mib=%.0f->%.0f "
                "match_server_mib=%.0f->%.0f broker_mib=%.0f->%.0f\n",
                flood.Attackers(), flood.Connections(), quiet, Percentile(requests, 0.5), p99, Percentile(requests, 1),
                webP99, chatMax, opened ? 1 : 0, before[0], during[0], before[1], during[1], before[2], during[2]);
    EXPECT_GE(flood.Attackers(), 500);
    // The player's requests are timed after the flood is under way, and only theirs. The web and the chat are asked
    // fewer times, so their bounds leave room for one slow answer.
    EXPECT_LT(p99, 50) << "the honest player waited behind the flood";
    EXPECT_LT(webP99, 500) << "the web port's answers waited behind the flood";
    EXPECT_LT(chatMax, 1000) << "the honest player's chat waited behind the flood";
    EXPECT_TRUE(opened) << "the silent peers kept a newcomer out of the match server";
    // What each of its 1,024 connections may hold while it waits for its handshake, and after it, is bounded.
    EXPECT_LT(during[0] - before[0], 100) << "the back end grew without bound";
    EXPECT_LT(during[1] - before[1], 100) << "the match server grew without bound";
    EXPECT_LT(during[2] - before[2], 100) << "the broker grew without bound";
}
