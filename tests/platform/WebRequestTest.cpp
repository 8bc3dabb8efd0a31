/*
 * Sends real requests to local HTTPS servers and checks trust, error text, the bundle cache and
 * what happens to a request that is dropped. A helper sends a request and steps until it is done,
 * whether it succeeded or failed.
 */
#include "base/Files.h"
#include "engine/assets/BundleCache.h"
#include "platform/TestServers.h"
#include "platform/http/Download.h"
#include "support/EngineTest.h"

using namespace Platform;

namespace {

std::shared_ptr<WebRequest> Finished(std::shared_ptr<WebRequest> request) {
    request->Send();
    EXPECT_TRUE(StepUntilReal([&] { return request->IsDone(); }));
    return request;
}

TEST(WebRequest, TrustsOnlyTheJoinedBackEnd) {
    TestWebServer server;
    server.Serve("/page", "hello");
    EXPECT_EQ(Finished(WebRequest::Get(server.Url() + "/page"))->Body(), "hello");

    // This certificate is issued for the right address, so only its unknown authority can be the
    // reason for the refusal.
    TestWebServer stranger(Crypto::Identity::CreateAuthority("Other").Issue("Stranger", {"127.0.0.1"}));
    EXPECT_TRUE(Finished(WebRequest::Get(stranger.Url() + "/page"))->IsNetworkError());
    // The refusal comes during the handshake, before the request itself is sent.
    EXPECT_TRUE(stranger.Requests().empty());
    EXPECT_TRUE(Finished(WebRequest::Get("file:///etc/passwd"))->IsNetworkError());
}

TEST(WebRequest, ADownloadsErrorBeginsWithTheStatus) {
    TestWebServer server;
    const Download download(server.Url() + "/missing");
    ASSERT_TRUE(StepUntilReal([&] { return download.IsDone(); }));
    EXPECT_THAT(download.ErrorText(), testing::StartsWith("404 "));
}

TEST(WebRequest, CachesOnlyABundleWhoseCrcHolds) {
    TestWebServer server;
    const std::string url = server.Url() + "/arena.bundle";
    const std::string bytes(300'000, 'b');
    const Hash128 hash = Hash128::Of(bytes);
    // The hash and checksum are those of the sound bytes, whatever the server hands out.
    const auto fetch = [&] { return Finished(WebRequest::GetBundle(url, hash, Crc32(bytes))); };

    server.Serve("/arena.bundle", "damaged");
    EXPECT_TRUE(fetch()->IsNetworkError());
    EXPECT_FALSE(WebRequest::IsCached(url, hash));

    server.Serve("/arena.bundle", bytes);
    EXPECT_EQ(fetch()->DownloadedBytes(), std::ssize(bytes));
    EXPECT_EQ(fetch()->Body(), bytes);
    // One request for the damaged body and one for the sound one: the third fetch was served from
    // the cache.
    EXPECT_EQ(server.Requests().size(), 2u);

    // A cached file that has gone bad must be noticed and replaced by a new download.
    Files::WriteAtomically(DownloadCache().FileOf("arena.bundle", hash), "rotted on disk");
    EXPECT_EQ(fetch()->Body(), bytes);
}

TEST(WebRequest, DroppingARequestEndsItsOperation) {
    TestWebServer server;
    // The request is a temporary that dies with this statement, while its operation lives on and
    // must report an end.
    const auto operation = WebRequest::Get(server.Url())->Send();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FALSE(operation->Failure().empty());
    StepFrames(2);
}

} // namespace
