/*
 * Drives the two REST clients against a test web server and checks what reaches it. Both tests
 * step the engine in real time until a callback sets a flag, then inspect the recorded requests
 * and the log.
 */
#include "platform/TestServers.h"
#include "server/client/BaseRestClient.h"
#include "server/roomservice/CantrevClient.h"
#include "support/EngineTest.h"

using namespace testing;
using Platform::HttpMethod;

TEST(BaseRestClient, SendsTheMethodsItKnowsAndDropsTheRest) {
    TestWebServer server;
    bool answered = false;
    const auto done = [&](const auto*) { answered = true; };
    // The log names this method as not implemented, and the size check below shows that it reaches
    // no server; the Patch that follows is the one recorded request.
    BaseRestClient::CreateRequest(server.Url(), "rooms", HttpMethod::Delete, {}, {}, done);
    BaseRestClient::CreateRequest(server.Url(), "rooms", HttpMethod::Patch, {{"id", "7"}}, {{"state", "full"}}, done);
    ASSERT_TRUE(StepUntilReal([&] { return answered; }));

    ASSERT_THAT(server.Requests(), SizeIs(1));
    EXPECT_EQ(server.Requests()[0].target + " " + server.Requests()[0].body, R"(/rooms?id=7 {"state":"full"})");
    EXPECT_TRUE(WasLogged("BaseRestClient: method not implemented:Delete"));
}

TEST(CantrevClient, ReportsTheRoomOnceInitialisedAndPingsByItself) {
    using namespace CantrevClient;
    // Static so that the lambdas without captures can reach it, and therefore reset by hand before
    // use.
    static std::atomic<bool> askedToEnd;
    askedToEnd = false;
    TestWebServer server;
    const std::string path = "/schedulers/eu/rooms/7/reports";
    server.Serve(path, "welcome");
    EXPECT_EQ(PlayerEvent(CantrevClient::Event::Join, "{}"), "");
    EXPECT_TRUE(WasLogged("calling methods before initialization"));

    Initialize(server.Url(), "eu", "7", true, 1.9f, [] { askedToEnd = true; }, R"({"map":1})");
    // This second call passes other arguments, yet the reports still carry the path and metadata
    // of the first, so the first initialisation stands.
    Initialize("https://127.0.0.1:1", "", "", false, 0, nullptr, "{}");
    UpdateStatus(Status::Occupied, R"({"players":2})");
    EXPECT_EQ(PlayerEvent(CantrevClient::Event::Join, "{}"), "welcome");
    // From here on a report is answered with the order to terminate.
    server.Serve(path, R"({"terminate": true})");
    ASSERT_TRUE(StepUntilReal([] { return askedToEnd.load(); }));

    std::vector<std::string> reports;
    for (const auto& request : server.Requests()) reports.push_back(request.body);
    EXPECT_THAT(reports, IsSupersetOf({R"({"report":"occupied","metadata":{"players":2}})",
                                       R"({"report":"ping","metadata":{"map":1}})"}));
}
