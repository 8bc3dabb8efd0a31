#include "base/Files.h"
#include "base/Format.h"
#include "base/JsonMapping.h"
#include "base/ScopeExit.h"
#include "base/Text.h"
#include "engine/system/ChildProcess.h"
#include "platform/native/Wire.h"
#include "platform/sockets/SocketStream.h"
#include "server/api/Routes.h"
#include "support/EngineTest.h"
#include "support/TestBackend.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>

namespace {

/// The connections to a local port that the listener has taken: those still in its backlog have no inode yet.
int AcceptedAt(int port) {
    constexpr std::string_view Established = "01";
    int accepted = 0;
    std::istringstream table(Files::Read("/proc/net/tcp"));
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, user, timeout, inode;
        fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> user >> timeout >> inode;
        const size_t colon = local.find(':');
        if (colon != std::string::npos && std::stoi(local.substr(colon + 1), nullptr, 16) == port &&
            state == Established && inode != "0")
            ++accepted;
    }
    return accepted;
}

} // namespace

// A stop finds connections waiting for their turn to shake hands, and a login whose answer waits for the chat broker
// to take the player's rights: the back end still ends as it should, rather than crashing on its way out.
TEST(Backend, StopsCleanlyWithHandshakesWaitingAndAnAnswerHeld) {
    TestBackend backend;
    const std::vector<int> brokers = backend.Children("mosquitto");
    ASSERT_EQ(brokers.size(), 1u);
    ASSERT_EQ(kill(brokers[0], SIGSTOP), 0);
    const ScopeExit resume{[&] { kill(brokers[0], SIGCONT); }};

    Backend::BlockingClient newcomer(backend.Address("game"), backend.Authority());
    newcomer.SendRaw(Platform::Wire::Frame(Json::Object({{"id", 1},
                                                         {"route", MetagameRoutes::AuthenticateUserRoute},
                                                         {"body", Json::Object({{"AccessToken", ToJson(UniqueId())}})}})
                                               .ToString()));
    // Its record is made, and its answer held.
    ASSERT_TRUE(StepUntilReal([&] { return !backend.PlayerIds().empty(); }));

    // Silent, and many more than shake hands at once, so that most of them wait in the door's queue.
    constexpr int Silent = 12;
    const int port = ParseInt(Text::Split(backend.Address("game"), ':').back());
    std::vector<std::unique_ptr<Platform::SocketStream>> silent;
    for (int index = 0; index < Silent; ++index) {
        silent.push_back(std::make_unique<Platform::SocketStream>());
        silent.back()->Connect("127.0.0.1", port);
    }
    // Taken by the door beside the newcomer's.
    ASSERT_TRUE(StepUntilReal([&] { return AcceptedAt(port) > Silent; }));

    backend.Process().Signal(SIGTERM);
    kill(brokers[0], SIGCONT);
    EXPECT_EQ(backend.Process().WaitForExit(std::chrono::seconds(20)), 0);
}
