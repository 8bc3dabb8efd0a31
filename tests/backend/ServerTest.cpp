#include "backend/server/Server.h"
#include "backend/server/Peer.h"
#include "base/JsonMapping.h"
#include "platform/native/Wire.h"
#include "server/api/Routes.h"
#include "support/TestScope.h"

#include <gmock/gmock.h>

namespace {

class RecordingPeer final : public Backend::Peer {
public:
    using Peer::Peer;
    void Send(std::string_view payload) override { answers.emplace_back(payload); }
    /// The server marks it `closed` as it calls this.
    void Close() override {}

    std::vector<std::string> answers;
};

} // namespace

// A connection cannot carry an answer over a frame's size; the caller learns why, instead of losing the connection.
TEST(BackendServer, AnAnswerTooLargeForAFrameIsAnErrorThatSaysSo) {
    Backend::Server server({.dataFolder = TestScope::Current().Folder() / "backend", .matchServers = 0});
    server.Serve("large", Backend::Server::Access::Operator, [](Backend::Request& request) {
        return Json::Object({{"text", std::string(request.Argument<int>("size"), 'x')}});
    });
    RecordingPeer operatorPeer(Backend::Door::Operator);
    const auto ask = [&](int size) {
        server.Receive(
            operatorPeer,
            Json::Object({{"id", size}, {"route", "large"}, {"body", Json::Object({{"size", size}})}}).ToString());
        return Json::Parse(operatorPeer.answers.back());
    };

    EXPECT_EQ(ask(1000)["body"]["text"].AsText().size(), 1000u);
    const Json refused = ask(Platform::Wire::MaxFrameSize);
    EXPECT_EQ(refused["id"], Platform::Wire::MaxFrameSize);
    EXPECT_THAT(refused["error"]["msg"].AsText(), testing::HasSubstr("too large for a frame"));
    EXPECT_LE(operatorPeer.answers.back().size(), Platform::Wire::MaxFrameSize);
    EXPECT_FALSE(operatorPeer.closed);
    EXPECT_TRUE(TestScope::Current().WasLogged("too large for a frame"));
}

// A request that a connection sent before the server closed it may still be on its way in: the connection is
// answered no more, and a login read from it after a second login took its place cannot end that one in turn.
TEST(BackendServer, AClosedConnectionIsServedNoMore) {
    Backend::Server server({.dataFolder = TestScope::Current().Folder() / "backend", .matchServers = 0});
    const auto logIn = [&](RecordingPeer& peer, const Json& token) {
        const Json body = Json::Object({{"AccessToken", token}, {"locale", "BR"}});
        server.Receive(
            peer,
            Json::Object({{"id", 1}, {"route", MetagameRoutes::AuthenticateUserRoute}, {"body", body}}).ToString());
    };
    RecordingPeer first(Backend::Door::Players), second(Backend::Door::Players);
    logIn(first, ToJson(UniqueId()));
    const Json token = Json::Parse(first.answers.back())["body"]["response"]["player"]["accessToken"];
    logIn(second, token);
    ASSERT_TRUE(first.closed);
    ASSERT_TRUE(server.IsOnline(second.player));

    const size_t answered = first.answers.size();
    logIn(first, token);
    EXPECT_FALSE(second.closed) << "the closed connection's login ended the one that took its place";
    EXPECT_TRUE(server.IsOnline(second.player));
    EXPECT_EQ(first.answers.size(), answered);
}
