// Hostile clients against a real back end and its real match servers on loopback: what a player's public id, an
// unasked connection or a local process can get, beside the honest path.

#include "backend/server/Refusal.h"
#include "base/Files.h"
#include "base/JsonMapping.h"
#include "base/Text.h"
#include "core/Constants.h"
#include "engine/net/Messages.h"
#include "engine/net/Transport.h"
#include "engine/system/FreePort.h"
#include "match/network/MatchMessages.h"
#include "server/api/Routes.h"
#include "support/EngineTest.h"
#include "support/TestBackend.h"

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <thread>

using namespace Engine;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

constexpr int16_t AdmissionMessage = Constants::NetworkMessages::CmdClientConnect;

/// One connection to a match server, spoken by hand over the engine's transport.
class Knock {
public:
    enum class Wait { UntilOpen, No };

    /// By default waits for the connection, trying again while the match server is starting.
    explicit Knock(int port, Wait wait = Wait::UntilOpen) {
        if (wait == Wait::No) {
            _transport = Transport::Connect("127.0.0.1", port);
            return;
        }
        for (const auto deadline = Clock::now() + 60s; Clock::now() < deadline;) {
            _transport = Transport::Connect("127.0.0.1", port);
            _closed = false;
            while (!_closed && _peer == 0) Poll(10ms);
            if (_peer != 0) return;
        }
        ADD_FAILURE() << "the match server on port " << port << " takes no connection";
    }

    /// A connection that has asked to be admitted.
    static Knock Asking(int port, UniqueId publicId, const std::string& ticket) {
        Knock knock(port);
        knock.Ask(publicId, ticket);
        return knock;
    }

    void Ask(UniqueId publicId, const std::string& ticket) {
        Send(MakePacket(PacketKind::Message, AdmissionMessage,
                        NetworkClientConnectMessage{publicId.ToString(), "", ticket}));
    }
    void Send(PacketKind kind) { Send(MakePacket(kind)); }

    /// The code of the admission's answer; empty when the connection closes first, or nothing comes in time.
    std::optional<int16_t> AwaitAnswer(std::chrono::seconds patience = 60s) {
        const auto deadline = Clock::now() + patience;
        while (!_answer && !_closed && Clock::now() < deadline) Poll(10ms);
        return _answer;
    }
    /// True once the server has closed it; false when it stays open that long. It looks at least once.
    bool AwaitClosed(std::chrono::milliseconds patience) {
        const auto deadline = Clock::now() + patience;
        do Poll(1ms);
        while (!_closed && Clock::now() < deadline);
        return _closed;
    }
    bool IsOpen() const { return _peer != 0 && !_closed; }
    int PacketsOfKind(PacketKind kind) const { return static_cast<int>(std::ranges::count(_kinds, kind)); }

private:
    void Send(const NetworkWriter& packet) {
        _transport->Send(_peer, Channel::Reliable, packet.Bytes());
        _transport->Flush();
    }

    void Poll(std::chrono::milliseconds pause) {
        while (const std::optional<TransportEvent> event = _transport->Poll()) Take(*event);
        std::this_thread::sleep_for(pause);
    }

    void Take(const TransportEvent& event) {
        if (event.kind == TransportEvent::Kind::Opened) _peer = event.peer;
        if (event.kind == TransportEvent::Kind::Closed) _closed = true;
        if (event.kind != TransportEvent::Kind::Received || event.bytes.empty()) return;
        NetworkReader reader(event.bytes);
        const auto kind = static_cast<PacketKind>(reader.ReadByte());
        _kinds.push_back(kind);
        if (kind == PacketKind::Message && reader.ReadInt16() == AdmissionMessage) _answer = reader.ReadInt16();
    }

    std::unique_ptr<Transport> _transport;
    PeerId _peer = 0;
    bool _closed = false;
    std::optional<int16_t> _answer;
    std::vector<PacketKind> _kinds;
};

/// Where a search seated the player.
struct Seat {
    int port = 0;
    std::string ticket;
};

Seat Search(TestPlayer& player) {
    player.CallInSync(MetagameRoutes::FindCasualMatchRoute);
    const Json found = player.AwaitPush(MetagameRoutes::FindMatchRoute);
    return {found.At("port").AsInt(), found.At("ticket").AsText()};
}

Json Report(UniqueId player) {
    const Json line = Json::Object({{"playerPublicId", ToJson(player)},
                                    {"winner", true},
                                    {"eloDelta", 5000},
                                    {"scoreDelta", 5000},
                                    {"kills", 99}});
    return Json::Object(
        {{"players", Json::Array({line})}, {"matchId", "forged"}, {"gameMode", "Conquest"}, {"tie", false}});
}

Json With(Json body, std::initializer_list<std::pair<const char*, Json>> members) {
    for (const auto& [key, value] : members) body.Set(key, value);
    return body;
}

} // namespace

// Public ids are shown everywhere; a seat's ticket is given to its player alone, and opens only its own match server.
TEST(MatchDoors, ASeatIsTakenOnlyWithItsTicketAndOnlyOnItsServer) {
    TestBackend backend(2);
    backend.Admin("fix-matches Conquest any");
    const auto victim = backend.LogIn(), attacker = backend.LogIn();
    const Seat seat = Search(*victim);
    backend.Admin("fix-matches TeamDeathMatch any");
    const Seat elsewhere = Search(*attacker);
    ASSERT_NE(seat.port, elsewhere.port);
    ASSERT_GE(seat.ticket.size(), 32u);

    // The victim's id with no ticket, a made-up one, or the attacker's own.
    for (const std::string& ticket : {std::string(), std::string(32, '0'), elsewhere.ticket}) {
        Knock thief = Knock::Asking(seat.port, victim->id, ticket);
        EXPECT_EQ(thief.AwaitAnswer(), std::nullopt) << "ticket " << ticket;
        EXPECT_FALSE(thief.IsOpen());
    }
    // The right ticket at another match server.
    Knock astray = Knock::Asking(elsewhere.port, victim->id, seat.ticket);
    EXPECT_EQ(astray.AwaitAnswer(), std::nullopt);

    Knock player = Knock::Asking(seat.port, victim->id, seat.ticket);
    EXPECT_EQ(player.AwaitAnswer(), 0);
    // Without the ticket, a second connection for the seat does not push the player out.
    Knock evictor = Knock::Asking(seat.port, victim->id, "");
    EXPECT_EQ(evictor.AwaitAnswer(), std::nullopt);
    EXPECT_FALSE(player.AwaitClosed(500ms));

    // The player comes back on a new connection after a drop, with the same ticket.
    Knock back = Knock::Asking(seat.port, victim->id, seat.ticket);
    EXPECT_EQ(back.AwaitAnswer(), 0);
    EXPECT_TRUE(player.AwaitClosed(5s));
    for (const auto& file : std::filesystem::recursive_directory_iterator(backend.DataFolder()))
        EXPECT_THAT(Files::TryRead(file).value_or(""), testing::Not(testing::HasSubstr(seat.ticket))) << file;
}

// A silent connection gives its slot up, and one that is not admitted gets nothing of the match.
TEST(MatchDoors, UnaskedConnectionsHoldNoSlotAndGetNothing) {
    TestBackend backend(1);
    const auto honest = backend.LogIn();
    const Seat seat = Search(*honest);

    // One address holds eight slots at most, of the sixteen, and a silent peer loses its own in about two seconds.
    Knock first(seat.port);
    const auto start = Clock::now();
    std::vector<std::unique_ptr<Knock>> silent;
    silent.reserve(15);
    for (int count = 0; count < 15; ++count) silent.push_back(std::make_unique<Knock>(seat.port, Knock::Wait::No));
    // The number of them open, once `done` says so of it or the time is up.
    const auto openOnce = [&](const std::function<bool(std::ptrdiff_t)>& done, std::chrono::milliseconds patience) {
        const auto open = [&] { return std::ranges::count_if(silent, &Knock::IsOpen); };
        for (const auto until = Clock::now() + patience; Clock::now() < until && !done(open());)
            for (const auto& knock : silent) knock->AwaitClosed(0ms);
        return open();
    };
    openOnce([](std::ptrdiff_t open) { return open >= 7; }, 3s);
    EXPECT_EQ(openOnce([](std::ptrdiff_t) { return false; }, 300ms), 7);
    // Those left waiting would come in as the others leave.
    std::erase_if(silent, [](const auto& knock) { return !knock->IsOpen(); });
    EXPECT_TRUE(first.AwaitClosed(5s));
    EXPECT_EQ(openOnce([](std::ptrdiff_t open) { return open == 0; }, 3s), 0);
    EXPECT_LT(Clock::now() - start, 8s);

    // Then the player still comes in.
    Knock player = Knock::Asking(seat.port, honest->id, seat.ticket);
    ASSERT_EQ(player.AwaitAnswer(), 0);
    player.Send(PacketKind::Ready);
    player.Send(PacketKind::RequestPlayer);
    EXPECT_FALSE(player.AwaitClosed(2s));
    EXPECT_GT(player.PacketsOfKind(PacketKind::Spawn), 0);

    // The spawns and states of every player, with their public ids, were the prize.
    Knock watcher(seat.port);
    watcher.Send(PacketKind::Ready);
    watcher.Send(PacketKind::RequestPlayer);
    EXPECT_TRUE(watcher.AwaitClosed(5s));
    EXPECT_EQ(watcher.PacketsOfKind(PacketKind::Spawn), 0);
    EXPECT_EQ(watcher.PacketsOfKind(PacketKind::State), 0);
    EXPECT_FALSE(player.AwaitClosed(0ms));
}

// The match servers' door knows each server by its credential, and a server speaks only for its own room.
// The back end's own match servers all come from this machine, however many it runs; players from one address hold a
// few connections at most, and those from other addresses are served beside them.
TEST(MatchDoors, OneAddressHoldsAFewPlayersButEveryMatchServerOfTheMachine) {
    constexpr int PastPlayersLimit = 17;
    TestBackend backend;
    std::vector<std::unique_ptr<Backend::BlockingClient>> servers;
    for (int server = 0; server < PastPlayersLimit; ++server)
        EXPECT_NO_THROW(servers.push_back(
            std::make_unique<Backend::BlockingClient>(backend.MatchServersDoor(), backend.Authority())))
            << server;

    std::vector<std::unique_ptr<Backend::BlockingClient>> players;
    for (int player = 1; player < PastPlayersLimit; ++player)
        players.push_back(std::make_unique<Backend::BlockingClient>(backend.Address("game"), backend.Authority()));
    EXPECT_THROW(backend.LogIn(), Error) << "the seventeenth from one address";
    EXPECT_NO_THROW(backend.LogIn({}, "127.0.0.2")) << "from another address";
}

TEST(MatchDoors, TheMatchServersDoorTakesOnlyKnownServersAndTheirOwnPlayers) {
    TestBackend backend(1);
    const auto victim = backend.LogIn();
    const Seat seat = Search(*victim);
    Knock player = Knock::Asking(seat.port, victim->id, seat.ticket);
    ASSERT_EQ(player.AwaitAnswer(), 0);
    const Json before = victim->Reload()["player"];

    Backend::BlockingClient stranger(backend.MatchServersDoor(), backend.Authority());
    const auto errorOf = [&](std::string_view route, const Json& body) -> std::string {
        try {
            stranger.Call(route, body);
            return "";
        } catch (const Backend::Refusal& refusal) {
            return refusal.Code();
        }
    };
    using Routes = MatchServerRoutes;
    const Json advertise = Json::Object({{"port", seat.port}, {"host", "203.0.113.9"}, {"advertisedPort", 9}});
    const Json admit = Json::Object({{"playerPublicId", ToJson(victim->id)}, {"ticket", seat.ticket}});
    for (const Json& credential : {Json(), Json("forged"), Json(7)})
        for (const auto& [route, body] : {std::pair{Routes::MatchEndedRoute, Report(victim->id)},
                                          {Routes::AdvertiseAddressRoute, advertise},
                                          {Routes::GetPlayerProfileRoute, admit},
                                          {Routes::GetServerTimeRoute, Json::Object()}})
            EXPECT_EQ(errorOf(route, With(body, {{"credential", credential}})), "ZRV-403") << route;

    // A server that the operator let in speaks for its own room only: one that it opens by saying where it is.
    const std::string far = backend.Admin("match-server-credential far");
    const auto withFar = [&](const Json& body) { return With(body, {{"credential", Json(far)}}); };
    EXPECT_EQ(errorOf(Routes::MatchEndedRoute, withFar(Report(victim->id))), "");
    EXPECT_TRUE(stranger.Call(Routes::GetPlayerProfileRoute, withFar(admit)).At("response").IsNull());
    EXPECT_EQ(errorOf(Routes::AdvertiseAddressRoute, withFar(advertise)), "");
    // The clock that players see on the web door, moved by the operator.
    backend.Admin("clock 86400");
    const int64_t time = stranger.Call(Routes::GetServerTimeRoute, withFar(Json::Object())).At("unixSeconds").AsInt64();
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    EXPECT_NEAR(static_cast<double>(time - std::chrono::duration_cast<std::chrono::seconds>(now).count()), 86400, 60);
    const Json after = victim->Reload();
    for (const char* figure : {"elo", "softCurrency", "xp"})
        EXPECT_EQ(after["player"][figure], before[figure]) << figure;
    EXPECT_EQ(after["currentMatch"]["port"], seat.port);
    EXPECT_EQ(after["currentMatch"]["ip"], "127.0.0.1");

    // The server's own credential is in a file that only its user reads, never on its command line or in its
    // environment, which any local user can read.
    const std::string processLine = "Match server process ";
    const std::string log = Files::Read(backend.DataFolder() / "private/match-servers.log");
    const size_t at = log.rfind(processLine);
    ASSERT_NE(at, std::string::npos);
    const std::string pid = Text::Split(log.substr(at + processLine.size()), '\n').at(0);
    // It takes the time over this door, and never loads the HTTP library and the many it brings.
    EXPECT_THAT(Files::Read("/proc/" + pid + "/maps"), testing::Not(testing::HasSubstr("libcurl")));
    const auto files = std::filesystem::directory_iterator(backend.DataFolder() / "private/match-servers");
    for (const std::filesystem::path& file : files) {
        struct stat status{};
        ASSERT_EQ(stat(file.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u) << file;
        const std::string credential = Files::Read(file);
        for (const char* part : {"cmdline", "environ"})
            EXPECT_THAT(Files::TryRead("/proc/" + pid + "/" + part).value_or(""),
                        testing::Not(testing::HasSubstr(credential)));
        // Even with it, a server names no other's address.
        EXPECT_EQ(errorOf(Routes::AdvertiseAddressRoute,
                          With(advertise, {{"credential", Json(credential)}, {"port", seat.port + 1}})),
                  "ZRV-403");
    }
}

// A match server started elsewhere joins with the operator's credential, and the back end seats players there while
// it is connected.
TEST(MatchDoors, AMatchServerStartedElsewhereJoinsWithTheOperatorsCredential) {
    TestBackend backend(0, {"--match-server-port", std::to_string(FreePort(Protocol::Tcp))});
    const std::filesystem::path credential = TestFolder() / "far.credential";
    Files::WriteAtomically(credential, backend.Admin("match-server-credential far"), Files::Access::OwnerOnly);
    const auto start = [&](int port) {
        return std::make_unique<ChildProcess>(ChildProcess::Options{
            .program = Files::ProgramFolder() / "gravik-match-server",
            .arguments = {"--backend", backend.PublicFolder().string(), "--services", backend.MatchServersDoor(),
                          "--credential", credential.string(), "--port", std::to_string(port), "--advertise",
                          "127.0.0.1:" + std::to_string(port)},
            .outputFile = TestFolder() / "far.log"});
    };
    auto far = start(FreePort(Protocol::Udp));
    backend.AdvertisedMatchServerPort();
    EXPECT_EQ(far->Stop(20s), 0);
    // Waits until the back end has seen the server go that many times.
    const auto awaitLost = [&](size_t times) {
        const auto lost = [&] {
            const std::string log = Files::Read(backend.LogFile());
            size_t seen = 0;
            for (auto at = log.find("far has lost its connection"); at != std::string::npos;
                 at = log.find("far has lost its connection", at + 1))
                ++seen;
            return seen >= times;
        };
        for (const auto deadline = Clock::now() + 20s; !lost() && Clock::now() < deadline;)
            std::this_thread::sleep_for(50ms);
        return lost();
    };
    ASSERT_TRUE(awaitLost(1));

    // The search waits for the server to come back, here on another port, and sends nobody to the old one.
    const auto player = backend.LogIn();
    player->CallInSync(MetagameRoutes::FindCasualMatchRoute);
    const int port = FreePort(Protocol::Udp);
    far = start(port);
    const Json found = player->AwaitPush(MetagameRoutes::FindMatchRoute);
    ASSERT_EQ(found.At("port"), port);
    Knock knock = Knock::Asking(port, player->id, found.At("ticket").AsText());
    EXPECT_EQ(knock.AwaitAnswer(), 0);
    EXPECT_EQ(player->CallInSync(MetagameRoutes::CurrentMatchRoute).At("port"), port);

    // Once it goes, a player who comes back to the menu is not sent back to it.
    EXPECT_EQ(far->Stop(20s), 0);
    ASSERT_TRUE(awaitLost(2));
    EXPECT_FALSE(player->CallInSync(MetagameRoutes::CurrentMatchRoute).Contains("port"));

    // Nor is a new search sent there once its room, left by everyone, is made ready for another match: the search
    // lapses unanswered.
    player->CallInSync(MetagameRoutes::FindCasualMatchRoute);
    for (const auto lapsed = Clock::now() + 9s; Clock::now() < lapsed;) {
        player->CallInSync(MetagameRoutes::CurrentMatchRoute);
        ASSERT_FALSE(player->HasPush(MetagameRoutes::FindMatchRoute));
        std::this_thread::sleep_for(200ms);
    }
}
