/*
 * Checks how the remote configuration is downloaded, stored and read, in two ways. RunOnce
 * restarts the module against a real local server and returns the events it raised as one text,
 * which suits tests of storage across runs. The RemoteConfigDownloads fixture replaces the
 * download by a function that keeps the completions, so a test decides when an answer arrives and
 * can look at the state before it. Both read sections through Get, which falls back to defaults
 * while the document has nothing usable.
 */
#include "core/services/RemoteConfig.h"
#include "base/Fields.h"
#include "engine/assets/Preferences.h"
#include "engine/scene/FrameLoop.h"
#include "platform/PluginCalls.h"
#include "platform/TestServers.h"
#include "platform/plugins/ServiceStandIns.h"
#include "support/EngineTest.h"

using namespace testing;
using Vexlo::Modules::RemoteConfig;

// The member defaults are what Get returns when the caller passes no fallback and the document
// lacks the section.
struct RaterSection {
    DESCRIBED(RaterSection)
    int battles = 5;
    std::string link = "none";
};
DESCRIBE(RaterSection, FIELDS(battles, link))

namespace {

int Battles() {
    return RemoteConfig::Get<RaterSection>("AppRater")->battles;
}

/// Starts the module as a new run would, and gives the events raised until its download has ended.
std::string RunOnce() {
    const Tracked listener;
    std::string events;
    bool ended = false;
    RemoteConfig::Changed.Add(&listener, [&] { events += "changed "; });
    RemoteConfig::ConfigUnchanged.Add(&listener, [&] { events += "unchanged "; });
    // The two closing events add no trailing space, so the expected texts also fix the order:
    // "changed" or "unchanged" comes before "finished".
    RemoteConfig::DownloadFinished.Add(&listener, [&] { events += "finished", ended = true; });
    RemoteConfig::DownloadFailed.Add(&listener, [&] { events += "failed", ended = true; });
    // The listeners are in place before the restart, so nothing raised during Create is missed;
    // they stay subscribed through Reset.
    RemoteConfig::Reset();
    RemoteConfig::Create();
    EXPECT_TRUE(StepUntilReal([&] { return ended; }));
    return events;
}

/// Downloads that wait until the test completes them.
struct RemoteConfigDownloads : Test {
    void SetUp() override {
        RemoteConfig::Initialize([this](auto&, auto&, auto&, auto&, const auto& completion, auto& query) {
            completions.push_back(completion);
            lastQuery = query;
        });
        // The first request is made by the time these frames have run, so completions.at(0) exists
        // when a test body starts.
        StepFrames();
    }

    void Complete(size_t index, const std::string& document) {
        // Called through a copy, because completing one download can start the next: its push_back
        // may reallocate the vector and destroy the function while it runs.
        RemoteConfig::Completion(completions.at(index))(true, document);
    }

    // In the order of the requests, so the index tells which download is answered.
    std::vector<RemoteConfig::Completion> completions;
    Platform::NameValues lastQuery;
};

TEST(RemoteConfig, TheStoredDocumentOutlivesEmptyAnswersAndTheService) {
    {
        // The inner scope ends the server's life, so the last run below finds nobody to ask and
        // must live on the stored document.
        TestWebServer server;
        server.Serve("/config", R"({"AppRater": {"battles": 9}})");
        EXPECT_EQ(RunOnce(), "changed finished");
        EXPECT_THAT(server.Requests().at(0).target,
                    AllOf(StartsWith("/config?region="), HasSubstr("&fresh_install=True&")));
        EXPECT_THAT(server.Requests().at(0).authorization, StartsWith("Basic "));
        EXPECT_EQ(RunOnce(), "unchanged finished");

        // An empty body counts as no news, whether the status is 200 or 304, and must not wipe
        // what is stored.
        for (const int status : {200, 304}) {
            server.Serve("/config", "", status);
            EXPECT_EQ(RunOnce(), "unchanged finished");
        }
        server.Serve("/config", "down", 500);
        EXPECT_EQ(RunOnce(), "failed");
    }
    EXPECT_EQ(RunOnce(), "failed");
    EXPECT_EQ(Battles(), 9);
    EXPECT_FALSE(WasLogged("MvoPde"));
}

TEST_F(RemoteConfigDownloads, ASectionIsReadOverACopyOfTheDefault) {
    const auto fallback = std::make_shared<RaterSection>(1, "store");
    // Pointer equality: without a document the caller gets its own fallback object back, not a
    // copy.
    EXPECT_EQ(RemoteConfig::Get("AppRater", fallback), fallback);
    Complete(0, R"({"AppRater": {"battles": 9}, "Broken": {"battles": "many"}})");

    const auto section = RemoteConfig::Get("AppRater", fallback);
    EXPECT_EQ(std::tie(section->battles, section->link), std::tuple(9, "store"));
    EXPECT_EQ(fallback->battles, 1);
    // The section is built once and then shared. This call passes no fallback and still gets the
    // object whose link is "store", so the first successful read settles the defaults for later
    // ones.
    EXPECT_EQ(RemoteConfig::Get<RaterSection>("AppRater"), section);
    EXPECT_EQ(RemoteConfig::Get("Missing", fallback), fallback);
    // A value of the wrong type discards the whole section, and the failure is reported to
    // monitoring.
    EXPECT_EQ(RemoteConfig::Get("Broken", fallback), fallback);
    EXPECT_THAT(CallsTo<Platform::MonitoringStandIn>("send"), Contains(HasSubstr("failToDeserializeResponse")));
}

TEST_F(RemoteConfigDownloads, AForcedUpdateDropsTheDownloadUnderWay) {
    RemoteConfig::AddCustomParameters(std::make_shared<Platform::NameValues>(Platform::NameValues{{"group", "b"}}));
    RemoteConfig::ForceUpdate();
    // The update waits for the running download instead of starting a second one beside it.
    EXPECT_EQ(completions.size(), 1u);

    Complete(0, R"({"AppRater": {"battles": 1}})");
    // The outdated answer is thrown away, so the default 5 shows and not 1. Completing it has also
    // sent the second request, now with the custom parameter.
    EXPECT_EQ(Battles(), 5);
    EXPECT_THAT(lastQuery.back(), Pair("group", "b"));
    Complete(1, R"({"AppRater": {"battles": 2}})");
    EXPECT_EQ(Battles(), 2);
}

TEST_F(RemoteConfigDownloads, AResumeDownloadsOnlyOnceTheDocumentHasExpired) {
    Complete(0, "{}");
    // The waits add up: 600 seconds after the download a resume asks for nothing, at 700 it does.
    // Time spent paused counts.
    for (const auto& [seconds, downloads] : {std::pair(600, 1u), {100, 2u}}) {
        Engine::World::SetPaused(true);
        Engine::FrameLoop::Step(seconds);
        Engine::World::SetPaused(false);
        EXPECT_EQ(completions.size(), downloads);
    }
}

} // namespace
