#include "base/Error.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/Constants.h"
#include "engine/net/Messages.h"
#include "engine/net/Transport.h"
#include "match/network/MatchMessages.h"
#include "match/network/NetworkMessageList.h"
#include "platform/native/Wire.h"
#include "platform/sockets/SocketStream.h"
#include "player/controller/UserInput.h"
#include "server/api/Routes.h"
#include "support/EngineTest.h"
#include "support/MqttPeer.h"
#include "support/TestBackend.h"

#include <gmock/gmock.h>

#include <arpa/inet.h>
#include <limits>
#include <map>
#include <mutex>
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
constexpr auto FloodTime = 30s;
constexpr int HonestRequests = 1000, HonestPlayers = 4;
constexpr auto BetweenRequests = 8ms;
/// The web port's client, beside them, asks at least that many times, so that its 99th percentile is not its slowest
/// answer.
constexpr size_t WebRequests = 200;
constexpr auto BetweenWebRequests = 20ms;
/// The players in a match on the match server meanwhile, each timed at every state of its own player (about eight
/// times a second) while the flood lasts. With the hostile peers' share, they leave the server room for a newcomer.
constexpr int MatchPlayerCount = 6;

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

/// Honest players in a match on the match server, spoken by hand as the game speaks: each is admitted with its
/// seat's ticket, asks for its player, spawns and sends an input every physics step, one a message. Each state of its
/// own player names the newest input that the server has simulated; how long before that state arrived the input was
/// sent is the player's round trip, from a key pressed to the server's answer to it. (The states come ten times a
/// second, and the wait for the next one is the game's own pace, not the server's.)
class MatchPlayers {
public:
    struct Seat {
        UniqueId id;
        int port = 0;
        std::string ticket;
    };

    explicit MatchPlayers(const std::vector<Seat>& seats) {
        // Each from an address of its own, as players are, so that none of the server's limits for one address applies.
        for (const Seat& seat : seats)
            _players.push_back({.seat = seat,
                                .link = Engine::Transport::Connect("127.0.0.1", seat.port,
                                                                   Format("127.0.1.{0}", _players.size() + 1))});
        // Each on a thread of its own, as each player has a machine of their own: a thread that this host's load holds
        // back delays the answers that it reads, which would be counted as the server's.
        _threads.reserve(_players.size());
        for (Player& player : _players)
            _threads.emplace_back([this, &player](const std::stop_token& stop) { Run(stop, player); });
    }

    /// True once an input of each of them has been answered.
    bool AwaitPlaying(std::chrono::seconds patience) const {
        for (const auto until = Clock::now() + patience; Clock::now() < until; std::this_thread::sleep_for(50ms))
            if (_playing == static_cast<int>(_players.size())) return true;
        return false;
    }
    /// Keeps the round trips from now on, or stops keeping them.
    void Measure(bool on) { _measuring = on; }
    std::vector<double> RoundTrips() const {
        const std::scoped_lock lock(_mutex);
        return _roundTrips;
    }
    /// The connections that the server closed.
    int Closed() const { return _closed; }
    /// The transport's own measure of the first player's round trip, as the game shows it.
    int Ping() const { return _ping; }

private:
    static constexpr auto InputInterval = 20ms;
    /// A player who has been answered nothing for that long is dead or not yet deployed, and asks to spawn again.
    static constexpr auto SpawnAgain = 1s;

    struct Player {
        Seat seat;
        std::unique_ptr<Engine::Transport> link;
        Engine::PeerId peer = 0;
        uint32_t object = 0;
        std::optional<uint8_t> component;
        int32_t tick = 0, answered = 0;
        std::map<int32_t, Clock::time_point> sent;
        Clock::time_point nextInput{}, lastAnswer{};
        bool closed = false;
    };

    void Run(const std::stop_token& stop, Player& player) {
        const bool first = &player == &_players.front();
        while (!stop.stop_requested()) {
            while (const auto event = player.link->Poll()) Take(player, *event);
            if (player.component && !player.closed) Play(player);
            if (first && player.peer != 0) _ping = player.link->RoundTripMilliseconds(player.peer);
            std::this_thread::sleep_for(1ms);
        }
    }

    static void Send(Player& player, const Engine::NetworkWriter& packet,
                     Engine::Channel channel = Engine::Channel::Reliable) {
        player.link->Send(player.peer, channel, packet.Bytes());
        player.link->Flush();
    }

    void Play(Player& player) {
        using namespace Engine;
        namespace Messages = Constants::NetworkMessages;
        const auto now = Clock::now();
        if (now - player.lastAnswer > SpawnAgain) {
            Send(player, MakePacket(PacketKind::Message, Messages::CmdClientSpawnNow, ChangeLoadOutMessage{0}),
                 Channel::SecondReliable);
            player.lastAnswer = now;
        }
        if (now < player.nextInput) return;
        // Kept on its schedule, unless this thread fell far behind it.
        player.nextInput = std::max(player.nextInput + InputInterval, now);
        const UserInput input{.Tick = ++player.tick};
        player.sent[input.Tick] = now;
        Send(player, MakePacket(PacketKind::Message, Messages::CmdClientInputs,
                                NetworkMessageList<UserInput>(std::span(&input, 1))));
    }

    void Take(Player& player, const Engine::TransportEvent& event) {
        using namespace Engine;
        if (event.kind == TransportEvent::Kind::Opened) {
            player.peer = event.peer;
            Send(player, MakePacket(PacketKind::Message, Constants::NetworkMessages::CmdClientConnect,
                                    NetworkClientConnectMessage{player.seat.id.ToString(), "", player.seat.ticket}));
        }
        if (event.kind == TransportEvent::Kind::Closed && !std::exchange(player.closed, true)) ++_closed;
        if (event.kind != TransportEvent::Kind::Received || event.bytes.empty()) return;
        NetworkReader reader(event.bytes);
        switch (static_cast<PacketKind>(reader.ReadByte())) {
        case PacketKind::Message:
            if (reader.ReadInt16() == Constants::NetworkMessages::CmdClientConnect && reader.ReadInt16() == 0) {
                Send(player, MakePacket(PacketKind::Ready));
                Send(player, MakePacket(PacketKind::RequestPlayer));
            }
            return;
        case PacketKind::Spawn: return TakeSpawn(player, reader);
        case PacketKind::State: return TakeState(player, reader);
        default: return;
        }
    }

    /// Its own player's: which of its components carries the player's state is the one whose profile names it.
    static void TakeSpawn(Player& player, Engine::NetworkReader& reader) {
        const uint32_t object = reader.ReadPacked();
        reader.ReadText();
        reader.Read<Vector3>();
        reader.Read<Quaternion>();
        if (!reader.ReadBool()) return;
        const std::string publicId = player.seat.id.ToString();
        for (uint8_t index = 0; reader.Remaining() > 0; ++index) {
            reader.ReadPacked();
            const std::span<const uint8_t> state = reader.ReadBytes(reader.ReadPacked());
            if (Text::Contains(std::string_view(reinterpret_cast<const char*>(state.data()), state.size()), publicId))
                player.component = index;
        }
        player.object = object;
        player.lastAnswer = Clock::now() - SpawnAgain;
    }

    void TakeState(Player& player, Engine::NetworkReader& reader) {
        if (reader.ReadPacked() != player.object || reader.ReadByte() != player.component) return;
        reader.ReadPacked();
        const int32_t tick = reader.ReadInt32();
        if (tick <= player.answered) return;
        const auto now = Clock::now();
        if (player.answered == 0) ++_playing;
        player.answered = tick;
        player.lastAnswer = now;
        if (const auto sent = player.sent.find(tick); sent != player.sent.end() && _measuring) {
            const std::scoped_lock lock(_mutex);
            _roundTrips.push_back(Milliseconds(now - sent->second));
        }
        player.sent.erase(player.sent.begin(), player.sent.upper_bound(tick));
    }

    std::vector<Player> _players;
    std::atomic<int> _playing = 0, _closed = 0, _ping = 0;
    std::atomic<bool> _measuring = false;
    mutable std::mutex _mutex;
    std::vector<double> _roundTrips;
    std::vector<std::jthread> _threads;
};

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
        // At the match server's port: silent peers, garbage inside a connection and outside any, packets past the
        // largest that it takes and datagrams as large as UDP carries, and peers that send as fast as they can.
        // The peers come from one address, which holds half of the server's slots at most: from as many addresses as
        // it has seats, they would fill it whatever it did.
        Spawn(
            1,
            [=, this](int) {
                MatchPeers(64, "127.0.0.250",
                           {{{}, 10ms}, {SendGarbage, 10ms}, {SendOversized, 100ms}, {TooFastAtTheMatch, 1ms}});
            },
            64);
        Spawn(1, [=, this](int) { MatchDatagrams(15, 1400, 1ms); }, 15);
        Spawn(1, [=, this](int) { MatchDatagrams(5, 65000, 10ms); }, 5);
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

    static void SendGarbage(Engine::Transport& link, int peer) {
        static thread_local int count = 0;
        const std::string junk = Garbage(++count);
        link.Send(peer, Engine::Channel::Reliable,
                  std::span(reinterpret_cast<const uint8_t*>(junk.data()), junk.size()));
    }
    /// A packet four times the largest that the match server takes.
    static void SendOversized(Engine::Transport& link, int peer) {
        const std::vector<uint8_t> huge(4 * Engine::Transport::MaxPacketBytes, 0x05);
        link.Send(peer, Engine::Channel::Reliable, huge);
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

    /// What a hostile peer does with its connection, how often: nothing, when `act` is empty.
    struct PeerKind {
        std::function<void(Engine::Transport&, int)> act;
        std::chrono::milliseconds every;
    };

    /// ENet peers from one address, each of the kinds in turn, which connect again as soon as they are let go.
    void MatchPeers(int count, const std::string& from, const std::vector<PeerKind>& kinds) {
        struct Peer {
            std::unique_ptr<Engine::Transport> link;
            Engine::PeerId id = 0;
            Clock::time_point next{};
        };
        std::vector<Peer> peers;
        const auto Connect = [&] {
            ++_connections;
            return Peer{Engine::Transport::Connect("127.0.0.1", _matchServerPort, from)};
        };
        peers.reserve(count);
        for (int index = 0; index < count; ++index) peers.push_back(Connect());
        while (Running()) {
            for (size_t index = 0; index < peers.size(); ++index) {
                Peer& peer = peers[index];
                while (const auto event = peer.link->Poll()) {
                    if (event->kind == Engine::TransportEvent::Kind::Opened) peer.id = event->peer;
                    if (event->kind != Engine::TransportEvent::Kind::Closed) continue;
                    peer = Connect();
                    break;
                }
                const PeerKind& kind = kinds[index % kinds.size()];
                if (peer.id == 0 || !kind.act || Clock::now() < peer.next) continue;
                peer.next = Clock::now() + kind.every;
                kind.act(*peer.link, peer.id);
                peer.link->Flush();
            }
            std::this_thread::sleep_for(1ms);
        }
    }

    /// Admission requests for made-up players and tickets, with whatever else a client may send, as fast as the
    /// connection takes them.
    static void TooFastAtTheMatch(Engine::Transport& link, int peer) {
        using namespace Engine;
        static thread_local std::mt19937 random(11);
        const UserInput input{.Tick = static_cast<int32_t>(random() % 1000)};
        for (int count = 0; count < 20; ++count) {
            const auto channel = count % 2 == 0 ? Channel::Reliable : Channel::Unreliable;
            const NetworkClientConnectMessage asking{UniqueId::Generate().ToString(), "", std::to_string(random())};
            link.Send(peer, channel,
                      MakePacket(PacketKind::Message, Constants::NetworkMessages::CmdClientConnect, asking).Bytes());
            link.Send(peer, channel, MakePacket(PacketKind::Ready).Bytes());
            link.Send(peer, channel, MakePacket(PacketKind::RequestPlayer).Bytes());
            link.Send(peer, channel,
                      MakePacket(PacketKind::Message, Constants::NetworkMessages::CmdClientInputs,
                                 NetworkMessageList<UserInput>(std::span(&input, 1)))
                          .Bytes());
        }
    }

    /// Datagrams that are no match message, as fast as they go; up to the largest that UDP carries when `largest`
    /// says so.
    void MatchDatagrams(int count, size_t largest, std::chrono::milliseconds pause) {
        std::mt19937 random(7);
        sockaddr_in server{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(_matchServerPort))};
        inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
        std::vector<int> sockets;
        for (int index = 0; index < count; ++index) {
            sockets.push_back(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
            ++_connections;
        }
        std::string junk(largest, '\0');
        while (Running()) {
            for (const int sending : sockets) {
                for (size_t at = 0; at < junk.size(); at += 4) junk[at] = static_cast<char>(random());
                sendto(sending, junk.data(), largest > 1400 ? largest : random() % largest, 0,
                       reinterpret_cast<const sockaddr*>(&server), sizeof server);
            }
            std::this_thread::sleep_for(pause);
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
// quickly by the back end, the web port and the chat, the players of a match on the match server still see their
// inputs answered quickly, a newcomer still reaches that server beside the silent peers, and no process grows
// without bound.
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
    players.reserve(HonestPlayers);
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

    // Players seated by the search, in a match on the match server with their tickets.
    std::vector<std::unique_ptr<TestPlayer>> fighters;
    std::vector<MatchPlayers::Seat> seats;
    for (int count = 0; count < MatchPlayerCount; ++count) {
        fighters.push_back(backend.LogIn());
        fighters.back()->CallInSync(MetagameRoutes::FindCasualMatchRoute);
    }
    for (const auto& fighter : fighters) {
        const Json found = fighter->AwaitPush(MetagameRoutes::FindMatchRoute);
        seats.push_back({fighter->id, found.At("port").AsInt(), found.At("ticket").AsText()});
        ASSERT_EQ(seats.back().port, matchServerPort);
    }
    MatchPlayers match(seats);
    ASSERT_TRUE(match.AwaitPlaying(60s)) << "the players' match never started";
    match.Measure(true);
    std::this_thread::sleep_for(3s);
    match.Measure(false);
    const double matchQuiet = Percentile(match.RoundTrips(), 0.99);
    const size_t quietRoundTrips = match.RoundTrips().size();
    const auto before = Memory();

    Flood flood(backend, matchServerPort);
    const auto floodStart = Clock::now();
    flood.Start();
    std::this_thread::sleep_for(2s);
    match.Measure(true);
    // A client of the web port asks the time meanwhile, on a thread of its own; an answer that never came counts as
    // one that came too late.
    std::vector<double> web;
    std::jthread webClient([&](const std::stop_token& stop) {
        while (!stop.stop_requested() || web.size() < WebRequests) {
            try {
                web.push_back(WebMilliseconds(backend));
            } catch (const Error& error) {
                ADD_FAILURE() << "the web port did not answer: " << error.what();
                web.push_back(std::numeric_limits<double>::infinity());
            }
            std::this_thread::sleep_for(BetweenWebRequests);
        }
    });
    const std::vector<double> requests = Requests(HonestRequests);
    webClient.request_stop();
    webClient.join();
    std::vector<double> said;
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
    // The match's players are timed until the flood nearly ends.
    std::this_thread::sleep_until(floodStart + FloodTime - 2s);
    const auto during = Memory();
    match.Measure(false);
    const std::vector<double> roundTrips = [&] {
        std::vector<double> all = match.RoundTrips();
        all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(quietRoundTrips));
        return all;
    }();
    const int ping = match.Ping();
    flood.Stop();

    const double p99 = Percentile(requests, 0.99), webP99 = Percentile(web, 0.99), chatMax = Percentile(said, 1);
    std::printf("flood attackers=%d connections=%d quiet_p99_ms=%.1f request_p50_ms=%.1f request_p99_ms=%.1f "
                "request_max_ms=%.1f web_answers=%zu web_p99_ms=%.1f chat_max_ms=%.1f newcomer_admitted=%d "
                "back_end_mib=%.0f->%.0f "
                "match_server_mib=%.0f->%.0f broker_mib=%.0f->%.0f match_round_trips=%zu match_quiet_p99_ms=%.1f "
                "match_p50_ms=%.1f match_p99_ms=%.1f match_max_ms=%.1f match_ping_ms=%d\n",
                flood.Attackers(), flood.Connections(), quiet, Percentile(requests, 0.5), p99, Percentile(requests, 1),
                web.size(), webP99, chatMax, opened ? 1 : 0, before[0], during[0], before[1], during[1], before[2],
                during[2], roundTrips.size(), matchQuiet, Percentile(roundTrips, 0.5), Percentile(roundTrips, 0.99),
                Percentile(roundTrips, 1), ping);
    EXPECT_GE(flood.Attackers(), 500);
    // The player's requests are timed after the flood is under way, and only theirs. A web answer takes a handshake of
    // its own, and the chat is asked five times only, so that its bound is its slowest answer's.
    EXPECT_LT(p99, 50) << "the honest player waited behind the flood";
    EXPECT_LT(webP99, 500) << "the web port's answers waited behind the flood";
    EXPECT_LT(chatMax, 1000) << "the honest player's chat waited behind the flood";
    EXPECT_TRUE(opened) << "the silent peers kept a newcomer out of the match server";
    // The players in the match are timed as often as the p99 of the back end's requests, and only during the flood.
    EXPECT_GE(roundTrips.size(), 1000u);
    EXPECT_LT(Percentile(roundTrips, 0.99), 50) << "the players in the match waited behind the flood";
    EXPECT_EQ(match.Closed(), 0) << "the flood cost a player in the match their connection";
    // What each of its 1,024 connections may hold while it waits for its handshake, and after it, is bounded.
    EXPECT_LT(during[0] - before[0], 100) << "the back end grew without bound";
    EXPECT_LT(during[1] - before[1], 100) << "the match server grew without bound";
    EXPECT_LT(during[2] - before[2], 100) << "the broker grew without bound";
}
