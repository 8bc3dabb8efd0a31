/*
 * Checks the connection and request rules of the client against a scripted server: the queue with
 * one request in flight, parallel requests beside it, timeouts, refusals, pushes and the ways a
 * connection can end. Tests create requests with a hook that writes what it is told into a list,
 * then answer, refuse or stay silent by hand. The failure of a task, the text in the list and the
 * client's events are separate outcomes, and many tests compare them.
 */
#include "engine/system/Application.h"
#include "platform/native/Wire.h"
#include "server/ConnectedClient.h"

using namespace testing;
using ConnectionResult = MetagameClientBase::ConnectionResult;
using DisconnectReason = MetagameClientBase::DisconnectReason;

namespace {

const Json Ok = Json::Object({{"code", "200"}});

struct MetagameClient : ConnectedClient {
    MetagameClientBase::ErrorHook Hook() {
        return [this](auto&, auto& code, auto& message) { reports.push_back(code + ": " + message); };
    }
    auto Queued(const char* route) { return client->CreateRequest(route, Json::Object(), Hook()); }
    auto Parallel(const char* route) { return client->CreateParallelRequest(route, Json::Object(), Hook()); }

    // Listens from this call on, so the ending must still be undelivered when it is called; the
    // frames run by Until bring it in. The handler writes to a local, so it is registered under a
    // listener that lives no longer than that local.
    DisconnectReason NextDisconnection() {
        const Tracked listener;
        std::optional<DisconnectReason> seen;
        client->EventServerDisconnected.Add(&listener, [&](DisconnectReason reason, bool) { seen = reason; });
        EXPECT_TRUE(server.Until([&] { return seen.has_value(); }));
        return seen.value();
    }

    /// The routes of all that has been sent, which a parallel request flushes through.
    std::vector<std::string> SentRoutes() {
        // The frames give the queue time to send whatever it would send. A parallel request does
        // not wait for the queue, so once the marker arrives, a route missing from the list was
        // held back.
        StepFrames(3);
        Parallel("marker");
        EXPECT_TRUE(
            server.Until([&] { return !server.requests.empty() && server.requests.back()["route"] == "marker"; }));
        std::vector<std::string> routes;
        for (const Json& request : server.requests) {
            // Markers stay in the server's list, so those of earlier calls are skipped too.
            if (request["route"] != "marker") routes.push_back(request["route"].AsText());
        }
        return routes;
    }

    // The hooks point into this fixture, and its list is destroyed before the base class lets go
    // of the client. Ending the client here keeps a late report from reaching a dead list.
    void TearDown() override { Engine::DestroyNow(app); }

    std::vector<std::string> reports;
};

TEST_F(MetagameClient, OneQueuedRequestIsInFlightEvenAfterReconnecting) {
    // The fixture is connected already, so this is a second connection; the rule of one request in
    // flight must hold on it as well.
    ASSERT_EQ(Connect(*client), ConnectionResult::Success);
    const auto first = Queued("first");
    Queued("second");
    EXPECT_THAT(SentRoutes(), ElementsAre("first"));

    server.Answer(server.NextRequest(), Ok);
    EXPECT_TRUE(Finished(first)->Valid());
    ASSERT_TRUE(server.Until([&] { return server.requests.back()["route"] == "second"; }));
}

TEST_F(MetagameClient, AFailureCancelsWhatWaitsBehindItButNotLaterRequests) {
    const auto first = Queued("first");
    const auto second = Queued("second");
    server.Refuse(server.NextRequest(), R"({"code": "ZRV-404", "msg": "gone"})"_json);

    EXPECT_TRUE(Finished(second)->IsCancelled());
    EXPECT_TRUE(ErrorAs<MetagameClientBase::RequestFailException>(first->Exception()));
    EXPECT_EQ(first->ErrorMessage(), "ZRV-404");
    // Just one report: the refused request reaches its hook, with its route added to the message,
    // while the cancelled one behind it is silent.
    EXPECT_THAT(reports, ElementsAre("ZRV-404: gone Route: first"));
    Queued("later");
    // "second" was never sent, and the queue accepts new work after the failure.
    EXPECT_THAT(SentRoutes(), ElementsAre("first", "later"));
}

TEST_F(MetagameClient, EveryOddAnswerEndsItsRequest) {
    for (const bool parallel : {false, true}) {
        const auto send = [&] {
            StepFrames(2);
            return parallel ? Parallel("route") : Queued("route");
        };
        auto task = send();
        // An object without any members counts as no answer: the task is cancelled, not failed,
        // and the hook hears code 000.
        server.Answer(server.NextRequest(), Json::Object());
        EXPECT_TRUE(Finished(task)->IsCancelled());
        EXPECT_EQ(reports.back(), "000: empty response");

        task = send();
        // Valid JSON that is not an object fails the task with a format error.
        server.Answer(server.NextRequest(), "[1]"_json);
        EXPECT_EQ(KindOf(Finished(task)->Exception()), ErrorKind::Format);

        task = send();
        // A refusal without a code falls back to QLT-000 with an empty message. For a queued
        // request the route is still added, which gives the two spaces in "QLT-000:  Route:
        // route".
        server.Refuse(server.NextRequest(), Json::Object());
        EXPECT_EQ(Finished(task)->ErrorMessage(), "QLT-000");
        EXPECT_EQ(reports.back(), parallel ? "QLT-000: " : "QLT-000:  Route: route");
    }
}

TEST_F(MetagameClient, ASilentServerTimesTheRequestOut) {
    // With no time allowed, the request runs out before the server has replied.
    client->RequestTimeout = 0;
    int mismatches = 0;
    client->EventDataMismatch.Add([&] { ++mismatches; });
    EXPECT_EQ(Finished(client->ApplyAdsReward())->ErrorMessage(), "QLT_RC_TIMEOUT");
    EXPECT_EQ(mismatches, 1);

    // The answer comes after the timeout. It must be ignored: nothing is sent again and the
    // connection stays up.
    server.Answer(server.NextRequest(), Ok);
    EXPECT_THAT(SentRoutes(), SizeIs(1));
    EXPECT_TRUE(client->IsConnected());
}

TEST_F(MetagameClient, ANewConnectionEndsEveryOpenRequest) {
    const auto inFlight = Queued("first");
    const auto waiting = Queued("second");
    server.NextRequest();
    // Both tasks are ended by the time Connect returns, as no frame runs before the checks. The
    // one in flight fails with a code, the waiting one is cancelled.
    const auto replaced = client->Connect();

    EXPECT_EQ(inFlight->ErrorMessage(), "QLT-LIB-INT");
    EXPECT_TRUE(waiting->IsCancelled());
    EXPECT_EQ(Connect(*client), ConnectionResult::Success);
    // The second attempt replaces this one, which ends as a connection error instead of staying
    // open for ever.
    EXPECT_EQ(replaced->Result(), ConnectionResult::ConnectionError);
}

TEST_F(MetagameClient, RequestsCutOffByOurOwnHandAreNoFault) {
    // A new attempt lets go of the requests in flight: a hook hears of it, but the failure needs no reader.
    const auto unheard = client->CreateRequest("unheard", Json::Object(), nullptr);
    Parallel("heard");
    // Both requests are taken from the server first, so that they are known to be in flight when
    // the new attempt starts.
    server.NextRequest();
    server.NextRequest();
    client->Connect();
    EXPECT_THAT(reports, ElementsAre("QLT-LIB-INT: quillit exited"));
    EXPECT_TRUE(unheard->IsFaulted());
    // Nobody has read this failure, and disposing of the task must still not complain about it.
    EXPECT_NO_THROW(unheard->Dispose());
    ASSERT_EQ(Connect(*client), ConnectionResult::Success);

    // The game quits with a request open: nothing is reported.
    const auto last = client->CreateRequest("last", Json::Object(), nullptr);
    Parallel("heard");
    server.NextRequest();
    server.NextRequest();
    Engine::Application::Quit();
    Engine::DestroyNow(app);
    EXPECT_TRUE(last->IsFaulted());
    EXPECT_NO_THROW(last->Dispose());
    // The one report is the earlier one from reconnecting; quitting adds none, though "heard" was
    // open with a hook.
    EXPECT_THAT(reports, SizeIs(1));
}

TEST_F(MetagameClient, AfterALostConnectionRequestsAreRefused) {
    const auto inFlight = Parallel("first");
    server.NextRequest();
    server.DropConnection();
    EXPECT_EQ(NextDisconnection(), DisconnectReason::Disconnected);
    EXPECT_EQ(inFlight->ErrorMessage(), "QLT_RC_RESET");
    // A reset that we did not cause is the server's loss, and is reported.
    EXPECT_THAT(reports, ElementsAre(StartsWith("QLT_RC_RESET: ")));

    reports.clear();
    int refusals = 0;
    client->EventRequestFail.Add([&] { ++refusals; });
    EXPECT_TRUE(Queued("queued")->IsCancelled());
    EXPECT_TRUE(Parallel("parallel")->IsCancelled());
    // Two requests are refused and both are cancelled, but together they raise the event once and
    // reach a hook once.
    EXPECT_EQ(refusals, 1);
    EXPECT_THAT(reports, ElementsAre("NOT CONNECTED: Client not connected"));
}

TEST_F(MetagameClient, EachWayOfEndingHasItsReason) {
    // Leaving and being kicked both count as Disconnected. Bytes that cannot be read as a message
    // give Error.
    const std::pair<std::function<void()>, DisconnectReason> endings[] = {
        {[&] { client->Disconnect(); }, DisconnectReason::Disconnected},
        {[&] { server.Push(Platform::Wire::KickRoute, {}); }, DisconnectReason::Disconnected},
        {[&] { server.SendBytes("\x7f\xff\xff\xff"); }, DisconnectReason::Error},
        {[&] { server.SendBytes(Platform::Wire::Frame("not json")); }, DisconnectReason::Error},
    };
    for (const auto& [end, reason] : endings) {
        ASSERT_EQ(Connect(*client), ConnectionResult::Success);
        SentRoutes();
        // SentRoutes waits for a marker at the end of the list. An old marker left there would
        // satisfy it at once on the next pass, before the new connection had carried anything.
        server.requests.clear();
        end();
        EXPECT_EQ(NextDisconnection(), reason);
    }
}

TEST_F(MetagameClient, RefusesAServerOfAnotherAuthorityAndSurvivesAnAbsentOne) {
    // The fixture's live connection is replaced by the attempts below, and that must not raise the
    // event either.
    client->EventServerDisconnected.Add([] { ADD_FAILURE() << "a failed attempt is no disconnection"; });
    {
        TestGameServer stranger(Crypto::Identity::CreateAuthority("Other").Issue("Stranger", {"127.0.0.1"}));
        const auto attempt = client->Connect();
        // The second server has to run its own side of the handshake, so the wait goes through it
        // and not through the fixture's server.
        ASSERT_TRUE(stranger.Until([&] { return attempt->IsFinished(); }));
        EXPECT_EQ(attempt->Result(), ConnectionResult::ConnectionError);
    }
    // The other server is gone at the end of its scope, so this attempt finds nobody listening.
    EXPECT_EQ(Connect(*client), ConnectionResult::ConnectionError);
}

TEST_F(MetagameClient, PushesKeepTheirOrderAndOutliveAThrowingHandler) {
    std::vector<int> seen;
    // The handler is registered before the connection is renewed, so the test also shows that
    // registrations outlive a reconnection.
    client->RegisterForPush(MetagameRoutes::UpdateQuestsPushRoute, [&](const Json& body) {
        if (body["n"] == 2) throw Error("broken handler");
        seen.push_back(body["n"].AsInt());
    });
    ASSERT_EQ(Connect(*client), ConnectionResult::Success);
    SentRoutes();
    std::string frames;
    for (int n = 1; n <= 3; ++n) {
        frames +=
            Platform::Wire::Frame(fmt::format(R"({{"route":"metagame.questHandler.update","body":{{"n":{}}}}})", n));
    }
    // All three frames go out in one piece, so the client must split them itself. The handler
    // throws at 2, and 3 still arrives after 1.
    server.SendBytes(frames);

    ASSERT_TRUE(server.Until([&] { return seen.size() == 2; }));
    EXPECT_THAT(seen, ElementsAre(1, 3));
    EXPECT_THAT(TakeFaults(), ElementsAre(HasSubstr("broken handler")));
}

TEST_F(MetagameClient, ARoomReachesOnlyTheLatestSearchAndOnlyOnce) {
    server.respond = [](const Json&) { return Ok; };
    std::vector<int> ports;
    // This search is not awaited. The next one takes over its callback, so the room must never get
    // here.
    client->FindMatch(true, {}, [](const auto&) { ADD_FAILURE() << "the search was replaced"; });
    Finished(client->FindMatch(false, {}, [&](const auto& room) { ports.push_back(room->port); }));
    server.Push(MetagameRoutes::FindMatchRoute, R"({"port": 1, "mode": "Conquest"})"_json);
    server.Push(MetagameRoutes::FindMatchRoute, R"({"port": 2})"_json);
    // The answer to this request follows the pushes on the same connection, so once it is in, they
    // have arrived too. Port 2 finds no search waiting and is dropped.
    Finished(Queued("after the pushes"));
    StepFrames(2);
    EXPECT_THAT(ports, ElementsAre(1));
}

TEST_F(MetagameClient, AOneTimeHandlerMayListenAgainFromWithin) {
    server.respond = [](const Json&) { return Ok; };
    int heard = 0;
    MetagameHandlerClient::PushCallback listen = [&](const Json&) {
        ++heard;
        // The one-time registration in use must be given up before the handler is called; if it
        // were removed afterwards, the new one would go with it and the second push would be lost.
        client->RegisterForPush(MetagameRoutes::UpdateQuestsPushRoute, listen, true);
    };
    client->RegisterForPush(MetagameRoutes::UpdateQuestsPushRoute, listen, true);
    client->RegisterForPush(MetagameRoutes::UpdateQuestsPushRoute, nullptr); // leaves the handler in place
    Finished(Queued("before the pushes"));
    for (int push = 0; push < 2; ++push) server.Push(MetagameRoutes::UpdateQuestsPushRoute, Json::Object());
    Finished(Queued("after the pushes"));
    StepFrames(2);
    EXPECT_EQ(heard, 2);
}

TEST_F(MetagameClient, OnlySomeCodesMeanADataMismatch) {
    const std::pair<const char*, bool> codes[] = {{"ZRV-400", true},  {"ZRV-412", true},  {"QLT_RC_RESET", true},
                                                  {"ZRV-201", false}, {"zrv-400", false}, {"QLT-LIB-INT", false}};
    bool raised = false;
    client->EventDataMismatch.Add([&] { raised = true; });
    for (const auto& [code, mismatch] : codes) {
        client->HandleError(std::make_exception_ptr(Error(code)), code, "message");
        // The exchange clears the flag for the next code, so one mismatch cannot pass for another.
        // Codes are compared with their case: "ZRV-400" raises the event, "zrv-400" does not.
        EXPECT_EQ(std::exchange(raised, false), mismatch) << code;
    }
}

TEST(QuillitError, ReadsAProtocolBuffersBody) {
    using namespace Quillit;
    // The text is built from a C literal and would end at a zero byte, so the body must not
    // contain one.
    const std::string body = "\x0a\x07ZRV-500\x12\x04oops\x20\x01\x1a\x06\x0a\x01k\x12\x01v";
    const QuillitError error = QuillitError::Parse(body, QuillitSerializer::Protobuf);
    EXPECT_EQ(error.Code + " " + error.Msg, "ZRV-500 oops");
    EXPECT_THAT(error.Metadata, ElementsAre(Pair("k", "v")));
    // Five bytes end in the middle of the code. Parse does not throw or return the part it has,
    // but falls back to QLT-000.
    EXPECT_EQ(QuillitError::Parse(body.substr(0, 5), QuillitSerializer::Protobuf).Code, "QLT-000");
}

} // namespace
