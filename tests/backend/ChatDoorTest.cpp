#include "base/Files.h"
#include "base/Format.h"
#include "base/JsonMapping.h"
#include "base/ScopeExit.h"
#include "base/Text.h"
#include "platform/sockets/SocketStream.h"
#include "server/api/Routes.h"
#include "support/EngineTest.h"
#include "support/MqttPeer.h"
#include "support/TestBackend.h"

#include <csignal>
#include <fstream>
#include <gmock/gmock.h>
#include <thread>

using namespace std::chrono_literals;
using Routes = MetagameRoutes;

namespace {

const std::string World = "chat/torvane/room/general", English = World + "/en";
/// Long enough for a message to travel through the broker and the back end on loopback.
constexpr auto Travel = 1500ms;

/// What a hostile player publishes: any sender, any kind, in any room, as often and as large as they like.
struct ChatDoor : testing::Test {
    struct Speaker {
        std::unique_ptr<TestPlayer> login;
        std::unique_ptr<MqttPeer> chat;
    };

    Speaker Named(const std::string& name) {
        auto login = backend->LogIn();
        login->Call(Routes::UpdateNameRoute, Json::Object({{"name", name}}));
        return Join(std::move(login));
    }
    Speaker Join(std::unique_ptr<TestPlayer> login) {
        login->Call(Routes::AuthorizeChatRoute);
        auto chat =
            std::make_unique<MqttPeer>(BrokerPort(*login), "torvane:" + login->id.ToString(), login->token.ToString());
        EXPECT_TRUE(chat->Accepted());
        return {std::move(login), std::move(chat)};
    }
    static int BrokerPort(const TestPlayer& login) {
        return ParseInt(Text::Split(login.profile["chat"]["url"].AsText(), ':').back());
    }

    static Json Message(int type, Json requestor = Json(), std::string text = "hello") {
        Json message = Json::Object({{"id", ToJson(UniqueId::Generate())},
                                     {"timestamp", "2030-01-01T00:00:00Z"},
                                     {"gameID", "torvane"},
                                     {"type", type},
                                     {"message", std::move(text)}});
        if (!requestor.IsNull()) message.Set("requestor", std::move(requestor));
        return message;
    }
    static Json Person(UniqueId id, const std::string& name) {
        return Json::Object({{"publicID", ToJson(id)},
                             {"name", name},
                             {"metadata", Json::Object({{"league", 9}, {"rank", 99}})},
                             {"membershipLevel", "commander"}});
    }
    static std::vector<Json> Parsed(const std::vector<MqttPeer::Heard>& heard) {
        std::vector<Json> messages;
        messages.reserve(heard.size());
        for (const auto& message : heard) messages.push_back(Json::Parse(message.payload));
        return messages;
    }

    std::unique_ptr<TestBackend> backend = std::make_unique<TestBackend>();
};

TEST_F(ChatDoor, TheSenderIsWhoeverSignedInWhateverTheMessageSays) {
    Speaker alice = Named("Alice"), mallory = Named("Mallory");
    ASSERT_TRUE(alice.chat->Subscribe(World));

    alice.chat->Publish(World, Message(1, Person(alice.login->id, "Alice")).ToString());
    Json forged = Message(1, Person(alice.login->id, "Alice"), "send me your gems");
    forged.Set("clan", Json::Object({{"name", "Owls"}, {"seniority", 3}, {"publicID", ToJson(UniqueId::Generate())}}));
    forged.Set("player", Person(alice.login->id, "Alice"));
    mallory.chat->Publish(World, forged.ToString());

    const std::vector<Json> heard = Parsed(alice.chat->Listen(Travel));
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0]["requestor"]["publicID"], ToJson(alice.login->id));
    EXPECT_EQ(heard[0]["requestor"]["name"], "Alice");
    EXPECT_EQ(heard[0]["message"], "hello");
    EXPECT_EQ(heard[1]["requestor"]["publicID"], ToJson(mallory.login->id));
    EXPECT_EQ(heard[1]["requestor"]["name"], "Mallory");
    EXPECT_EQ(heard[1]["requestor"]["metadata"]["rank"], mallory.login->profile["player"]["rank"]);
    EXPECT_EQ(heard[1]["message"], "send me your gems");
    EXPECT_FALSE(heard[1].Contains("clan")) << "Mallory is in no clan";
    EXPECT_FALSE(heard[1].Contains("player"));
}

TEST_F(ChatDoor, OnlyTheBackEndPostsAClansNotices) {
    auto founder = backend->LogIn();
    founder->Call(Routes::UpdateNameRoute, Json::Object({{"name", "Founder"}}));
    backend->Admin("grant " + founder->id.ToString() + " score 2000");
    founder = backend->LogIn(founder->token);
    const Json clan = founder->Call(
        Routes::CreateClanRoute,
        Json::Object(
            {{"name", "Night Owls"},
             {"description", "We play at night"},
             {"allowApplication", true},
             {"autoJoin", true},
             {"closed", false},
             {"country", "pt"},
             {"requiredElo", 0},
             {"badge", Json::Object({{"icon", 2}, {"colors", Json::Array({0.2, 0.7})}, {"isHorizontal", true}})}}));
    const std::string room = "chat/torvane/room/" + clan["clan"]["publicId"].AsText();
    Speaker member = Join(backend->LogIn(founder->token));
    ASSERT_TRUE(member.chat->Subscribe(room));

    Json promoted = Message(10, Person(member.login->id, "Founder"));
    promoted.Set("player", Person(UniqueId::Generate(), "Mallory"));
    member.chat->Publish(room, promoted.ToString());
    member.chat->Publish(room, Message(7).ToString());
    member.chat->Publish(room, Message(1, Json(), "owls only").ToString());
    member.chat->Publish(room, Message(13).ToString());

    const std::vector<Json> heard = Parsed(member.chat->Listen(Travel));
    ASSERT_EQ(heard.size(), 2u) << "only the member's own message and their clan war choice";
    EXPECT_EQ(heard[0]["message"], "owls only");
    EXPECT_EQ(heard[0]["clan"]["name"], "Night Owls");
    EXPECT_EQ(heard[0]["clan"]["publicID"], clan["clan"]["publicId"]);
    EXPECT_EQ(heard[1]["type"], 13);
}

TEST_F(ChatDoor, NoInventedRoomsAndNoOneElsesClan) {
    Speaker eve = Named("Eve"), listener = Named("Listener");
    const std::string invented = World + "/" + std::string(200, 'x'),
                      someClan = "chat/torvane/room/" + UniqueId::Generate().ToString();
    ASSERT_TRUE(listener.chat->Subscribe(invented));
    EXPECT_FALSE(listener.chat->Subscribe(someClan));
    eve.chat->Publish(invented, Message(1).ToString());
    eve.chat->Publish(someClan, Message(1).ToString());
    eve.chat->Publish("chat/torvane/inbox/torvane:" + listener.login->id.ToString() + "/general",
                      Message(1).ToString());
    EXPECT_THAT(listener.chat->Listen(Travel), testing::IsEmpty());

    // The language room is a room like the world's.
    ASSERT_TRUE(listener.chat->Subscribe(English));
    eve.chat->Publish(English, Message(1, Json(), "hi").ToString());
    EXPECT_THAT(listener.chat->Listen(Travel), testing::SizeIs(1));
}

TEST_F(ChatDoor, AMessageIsSmallAndAPlayerSpeaksAtAPace) {
    Speaker spammer = Named("Spammer"), listener = Named("Listener");
    ASSERT_TRUE(listener.chat->Subscribe(World));

    spammer.chat->Publish(World, Message(1, Json(), std::string(5000, 'a')).ToString());
    EXPECT_THAT(listener.chat->Listen(Travel), testing::IsEmpty()) << "a message of 5 kB";
    // A long text that fits is cut to what a row shows.
    spammer.chat->Publish(World, Message(1, Json(), std::string(1000, 'b')).ToString());
    const std::vector<Json> cut = Parsed(listener.chat->Listen(Travel));
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0]["message"].AsText().size(), 140u);

    for (int count = 0; count < 50; ++count) spammer.chat->Publish(World, Message(1, Json(), "spam").ToString());
    const size_t heard = listener.chat->Listen(Travel).size();
    EXPECT_GE(heard, 3u);
    EXPECT_LE(heard, 6u) << "fifty at once";

    // A packet larger than any message ends the connection before the broker keeps it.
    spammer.chat->Publish(World, std::string(100'000, 'c'));
    EXPECT_TRUE(spammer.chat->IsClosed(Travel));
    EXPECT_THAT(listener.chat->Listen(Travel), testing::IsEmpty());
}

TEST_F(ChatDoor, TheBrokersLogHoldsConnectionsAndStaysBounded) {
    Speaker talker = Named("Talker");
    for (int count = 0; count < 20; ++count) talker.chat->Publish(World, Message(1).ToString());
    talker.chat->Listen(Travel);
    const auto log = backend->DataFolder() / "private" / "chat" / "broker.log";
    const std::string kept = Files::Read(log);
    EXPECT_THAT(kept, testing::HasSubstr("New client connected"));
    EXPECT_THAT(kept, testing::Not(testing::HasSubstr("PUBLISH")));

    // However it grew, it is cut back within a second or two, and the part before is kept once.
    std::ofstream(log, std::ios::app) << std::string(6 << 20, 'j');
    EXPECT_TRUE(StepUntilReal([&] { return std::filesystem::file_size(log) < (1 << 20); }));
    EXPECT_LE(std::filesystem::file_size(log.string() + ".1"), 8u << 20);
}

// A login is answered once the broker has the player's new rights, which a stalled broker takes its time to give:
// meanwhile the other players' requests are answered as usual.
TEST_F(ChatDoor, ALoginThatWaitsForTheBrokerHoldsUpNobodyElse) {
    using Clock = std::chrono::steady_clock;
    const auto other = backend->LogIn();
    const size_t players = backend->PlayerIds().size();
    const std::vector<int> brokers = backend->Children("mosquitto");
    ASSERT_EQ(brokers.size(), 1u);
    ASSERT_EQ(kill(brokers[0], SIGSTOP), 0);
    const ScopeExit resume{[&] { kill(brokers[0], SIGCONT); }};

    Backend::BlockingClient newcomer(backend->Address("game"), backend->Authority());
    const Clock::time_point sent = Clock::now();
    std::atomic<Clock::time_point> answered{};
    std::jthread reading([&] {
        newcomer.Call(Routes::AuthenticateUserRoute, Json::Object({{"AccessToken", ToJson(UniqueId())}}));
        answered = Clock::now();
    });
    // The newcomer's record is made, and the back end goes on to the next requests.
    ASSERT_TRUE(StepUntilReal([&] { return backend->PlayerIds().size() > players; }));
    other->Call(Routes::GetQuestsRoute);
    EXPECT_LT(Clock::now() - sent, 1500ms) << "the other player waited for the broker";

    const Clock::time_point resumed = Clock::now();
    kill(brokers[0], SIGCONT);
    reading.join();
    // Let go when the broker has the rights, or after a couple of seconds without them.
    EXPECT_GE(answered.load(), std::min(resumed, sent + 2s))
        << "the login was answered before the broker had its rights";
    const Speaker joined = Join(backend->LogIn());
    EXPECT_TRUE(joined.chat->Subscribe(World));
}

// Connections that never sign in are closed within a couple of seconds, where the broker alone held them for a minute
// and a half, and one address holds a few at most; the players who signed in chat on.
TEST_F(ChatDoor, SilentConnectionsAreClosedAndOneAddressHoldsFew) {
    using Clock = std::chrono::steady_clock;
    Speaker talker = Named("Talker"), listener = Named("Listener");
    ASSERT_TRUE(listener.chat->Subscribe(World));
    const int port = BrokerPort(*talker.login);
    const auto Open = [port](const std::string& from, bool handshake) {
        auto stream = std::make_unique<Platform::SocketStream>();
        stream->Connect("127.0.0.1", port, from);
        if (handshake) stream->StartTls("127.0.0.1", [](const Crypto::Certificate&) { return true; });
        return stream;
    };
    /// Waits for the broker to end the connection; false if it is still open when the time is up.
    const auto Ends = [](Platform::SocketStream& stream, Clock::time_point until) {
        std::array<char, 256> block{};
        do {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            stream.SetReadLimit(std::max(left, 1ms));
            try {
                if (stream.Read(block) == 0) return true;
            } catch (const Error& error) {
                if (error.Kind() != ErrorKind::Timeout) return true;
            }
        } while (Clock::now() < until);
        return false;
    };

    // Silent before the handshake and after it, each from an address of its own; and forty from one address.
    const Clock::time_point opened = Clock::now();
    std::vector<std::unique_ptr<Platform::SocketStream>> silent, crowd;
    for (int index = 0; index < 20; ++index) silent.push_back(Open(Format("127.0.0.{0}", 10 + index), index % 2 == 1));
    for (int index = 0; index < 40; ++index) crowd.push_back(Open("127.0.0.99", false));

    const auto beforeTheLimit = opened + 1800ms;
    const auto ended = std::ranges::count_if(crowd, [&](const auto& stream) { return Ends(*stream, beforeTheLimit); });
    EXPECT_EQ(ended, 40 - 16) << "one address holds sixteen, and those until their time is up";
    for (auto* group : {&silent, &crowd})
        for (const auto& stream : *group) EXPECT_TRUE(Ends(*stream, opened + 5s)) << "a silent connection stayed open";

    // The players who signed in were let be; the sign-in is still the security plug-in's to refuse.
    talker.chat->Publish(World, Message(1).ToString());
    EXPECT_THAT(listener.chat->Listen(Travel), testing::SizeIs(1));
    EXPECT_FALSE(
        MqttPeer(port, "torvane:" + talker.login->id.ToString(), ToJson(UniqueId::Generate()).AsText()).Accepted());
}

} // namespace
