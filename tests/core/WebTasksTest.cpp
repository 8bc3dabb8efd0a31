/*
 * Checks that web tasks give the body, status and error of a request to a local page server, and
 * that a request without progress times out.
 */
#include "core/tasks/WebTasks.h"

#include "core/PageServer.h"
#include "support/EngineTest.h"

using namespace Framework;

TEST(WebTasks, GiveTheBodyOrTheStatusOfTheFailure) {
    const PageServer server(std::map<std::string, std::string>{{"/page", "history"}});
    const auto page = std::make_shared<WWWTask>(server.Url("/page"));
    const auto missing = std::make_shared<WWWTask>(server.Url("/missing"));
    const auto request = EngineWebRequestTask::Get(server.Url("/missing"));
    request->Send();
    // There is no status until an answer has arrived.
    EXPECT_EQ(page->StatusCode(), -1);
    ASSERT_TRUE(StepUntilReal([&] { return page->IsFinished() && missing->IsFinished() && request->IsFinished(); }));

    EXPECT_EQ(page->Text(), "history");
    EXPECT_EQ(page->StatusCode(), 200);
    EXPECT_EQ(page->Progress(), 1);
    EXPECT_EQ(missing->StatusCode(), 404);
    // A 404 on this kind of task doesn't count as an unread failure.
    EXPECT_NO_THROW(missing->Dispose());
    EXPECT_EQ(request->ErrorMessage(), "NotFound");
}

TEST(WebTasks, FailWhenProgressStalls) {
    const auto unsent = EngineWebRequestTask::Get("http://127.0.0.1/");
    unsent->SetTimeout(0.1f); // raised to a second
    // 0.9 s is past the 0.1 s asked for but within the one-second minimum; 1.2 s in all exceeds
    // it, though the request was never sent.
    StepSeconds(0.9);
    EXPECT_FALSE(unsent->IsFinished());
    StepSeconds(0.3);
    EXPECT_EQ(unsent->ErrorMessage(), "Timeout 408");
    EXPECT_EQ(unsent->StatusCode(), 408);
}
