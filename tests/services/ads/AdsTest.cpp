/*
 * Exercises ad mediation from the configuration down to the single networks. The Mediation tests
 * put a fake network behind the static Ads class: Ads asks it to cache or show an entry, the fake
 * records that entry, and the test plays the network by handing the entry back through the Did...
 * calls. Results are checked after stepping frames or seconds. The remaining tests take smaller
 * parts by themselves, such as the one-time executor, the blacklist, consent and the loading of
 * settings. Since Ads keeps its state statically, the tests that use it initialise it again first
 * or put back the flag they change.
 */
#include "services/ads/Ads.h"
#include "core/MainThreadDispatcher.h"
#include "core/services/GDPRHelper.h"
#include "platform/ads/AdNetworks.h"
#include "platform/plugins/ServiceStandIns.h"
#include "services/ads/AdProviders.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

using namespace Vexlo::Modules;

namespace {

/// A network that the test answers for.
class FakeNetwork final : public IProvider, public IVideo, public IInterstitial {
public:
    // Must match the first key of the entries in TestConfig, or the mediation would have no
    // placement to ask this network for.
    std::string Id() const override { return "test"; }
    bool Initialized() const override { return initialized; }
    void SetInitialized(bool value) override { initialized = value; }
    void Initialize(const PlacementsMap&) override { initialized = true; }
    void UpdatePlacements(const PlacementsMap&) override {}
    // Records the entry and reports nothing back, so a show stays open until the test itself sends
    // an outcome for it.
    void ShowVideo(AttributedProviderPtr entry, const std::string&) override { shown = entry; }
    bool HasVideoAvailable(const AttributedProvider&) override { return ready; }
    void CacheVideo(AttributedProviderPtr entry) override { requested.push_back(entry); }
    void ShowInterstitial(AttributedProviderPtr entry, const std::string&) override { shown = entry; }
    bool HasInterstitialAvailable(const AttributedProvider&) override { return ready; }
    void CacheInterstitial(AttributedProviderPtr entry) override { requested.push_back(entry); }

    bool initialized = false, ready = false;
    // Video and interstitial requests land in the same list in order of arrival, so back() is the
    // latest request of either kind.
    std::vector<AttributedProviderPtr> requested;
    AttributedProviderPtr shown;
};

// Names one placement for each of three ad types, all on the fake network. The placements differ
// in text, which lets a test tell from a recorded entry which list it came from.
AdsConfig TestConfig() {
    AdsConfig config;
    config.networks.videos = {{{"test", "video"}}};
    config.networks.interstitials = {{{"test", "interstitial"}}};
    config.crossPromoNetworks.interstitials = {{{"test", "promo"}}};
    config.videosShowForPayingUser = true;
    return config;
}

// Starts the mediation with the fake network registered and not yet ready. After SetUp a cache run
// for videos is already under way and waiting for an answer, which the timeout test relies on.
struct Mediation : testing::Test {
    std::shared_ptr<FakeNetwork> network = std::make_shared<FakeNetwork>();

    void SetUp() override {
        MainThreadDispatcher::Initialize();
        Ads::Initialize(TestConfig, [] { return false; });
        Ads::RegisterProvider(network);
        // The mediation asks for its first ads over the following frames; without these steps the
        // list of requests could still be empty when a test begins.
        StepFrames(3);
    }
};

TEST_F(Mediation, AShowEndsWithItsFirstOutcomeSoARewardIsPaidOnce) {
    network->ready = true;
    std::vector<bool> outcomes;
    ASSERT_TRUE(Ads::Show(Ads::Ad::Video, "AdsFreeGems", [&](bool paid) { outcomes.push_back(paid); }));
    EXPECT_TRUE(Ads::DisplayingAd());
    // Three outcomes are reported for one show: reward, error, reward. The first settles it, so
    // the callback hears a single true and the other two change nothing.
    Ads::DidViewReward(Ads::Ad::Video, network->shown, "AdsFreeGems");
    Ads::DidViewError(Ads::Ad::Video, network->shown, "AdsFreeGems");
    Ads::DidViewReward(Ads::Ad::Video, network->shown, "AdsFreeGems");
    StepFrames(2);
    EXPECT_THAT(outcomes, testing::ElementsAre(true));
    EXPECT_FALSE(Ads::DisplayingAd());
}

TEST_F(Mediation, NothingToShowLeavesNothingDisplayingAndStartsACacheRun) {
    bool completed = false;
    // The network is not ready, so Show returns false. The callback stays silent even after two
    // more frames: a caller learns of the failure from the return value.
    EXPECT_FALSE(Ads::Show(Ads::Ad::Video, "AdsFreeGems", [&](bool) { completed = true; }));
    EXPECT_FALSE(Ads::DisplayingAd());
    StepFrames(2);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(Ads::IsCacheRunning(Ads::Ad::Video));
}

TEST_F(Mediation, ASilentNetworkTimesOutAndTheRunEnds) {
    ASSERT_FALSE(network->requested.empty());
    EXPECT_TRUE(Ads::IsCacheRunning(Ads::Ad::Video));
    // The fake has not answered the request made during SetUp. Six seconds are enough for the wait
    // to time out, and with no other video entry configured the run ends.
    StepSeconds(6);
    EXPECT_FALSE(Ads::IsCacheRunning(Ads::Ad::Video));
}

TEST_F(Mediation, AnAnswerEndsTheRunThatAskedForIt) {
    Ads::CacheAd(Ads::Ad::InterstitialCrosspromo);
    StepFrames(3);
    ASSERT_TRUE(Ads::IsCacheRunning(Ads::Ad::InterstitialCrosspromo));
    // The cross-promotion request was made last, so it is at the back; the placement check makes
    // sure that it is not the video or the regular interstitial.
    const AttributedProviderPtr promo = network->requested.back();
    ASSERT_EQ(promo->Placement(), "promo");
    // The network reports the regular type for a cross-promotion entry.
    Ads::DidCacheSuccess(Ads::Ad::Interstitial, promo);
    // The run is found by the entry, not by the reported type; otherwise the cross-promotion run
    // would go on waiting for an answer it already has.
    EXPECT_FALSE(Ads::IsCacheRunning(Ads::Ad::InterstitialCrosspromo));
}

TEST(Executor, TheFirstOfRunAndStopWins) {
    const Ref<Engine::SceneObject> host = Engine::SceneObject::Create("Host");
    const Ref<Engine::Component> component = host->AddComponent<MainThreadDispatcher>();
    int runs = 0;
    const auto executor = std::make_shared<OneTimeExecutor>(*component);
    // Adds 10 if it runs, while the immediate action adds 1. Half a second later the delay of 0.1
    // has long passed, so a total of 1 instead of 11 shows that the immediate action cancelled the
    // delayed one.
    executor->ExecuteWithDelay([&] { runs += 10; }, 0.1f);
    executor->Execute([&] { ++runs; });
    // Stop tells whether it came first: false once an action has run, true on a fresh executor,
    // and false again when that one is already stopped.
    EXPECT_FALSE(executor->Stop());
    StepSeconds(0.5);
    EXPECT_EQ(runs, 1);
    const auto fresh = std::make_shared<OneTimeExecutor>(*component);
    EXPECT_TRUE(fresh->Stop());
    EXPECT_FALSE(fresh->Stop());
}

TEST(Blacklist, AnEntryLastsUntilItsHardTimeout) {
    ProviderBlacklist blacklist;
    blacklist.Add("vungle", 2);
    StepSeconds(1.5);
    // Adding the entry again at 1.5 seconds does not restart its time. At 2.1 seconds it is gone,
    // though the second Add is just 0.6 seconds old.
    blacklist.Add("vungle", 2);
    EXPECT_TRUE(blacklist.IsBlacklisted("vungle", 2));
    StepSeconds(0.6);
    EXPECT_FALSE(blacklist.IsBlacklisted("vungle", 2));
    EXPECT_FALSE(blacklist.IsBlacklisted("applovin", 2));
}

TEST(AdsAnalytics, CodesOfProvidersAndTypes) {
    EXPECT_EQ(AdsAnalytics::ProviderCode("Vungle"), "vu");
    EXPECT_EQ(AdsAnalytics::ProviderCode("housenet"), "vexloadnet");
    // An unknown provider name is an error, whereas the event number cast below yields a code of
    // its own.
    EXPECT_THROW(AdsAnalytics::ProviderCode("nobody"), Error);
    EXPECT_EQ(AdsAnalytics::AdTypeCode(AdType::VideoCrosspromo), "rewardedVideo");
    EXPECT_EQ(AdsAnalytics::EventCode(static_cast<AdsAnalytics::AdEvent>(40)), "u");
}

TEST(AdNetworkConsent, ARefusalIsNeverPassedOnAsConsent) {
    using Status = GDPRHelper::GDPRConsentStatus;
    // Each row holds the status, the text passed to the networks and the yes or no passed to
    // AppLovin. An unknown answer keeps its own text, but a bool has no third value, so there it
    // must become false.
    const std::tuple<Status, std::string, bool> cases[] = {{Status::ConsentUnknown, "unknown", false},
                                                           {Status::ConsentNotApplicable, "granted", true},
                                                           {Status::ConsentGranted, "granted", true},
                                                           {Status::ConsentNotGranted, "denied", false}};
    for (const auto& [status, text, applovin] : cases) {
        EXPECT_EQ(AdNetworkProvider::ConsentFor(static_cast<int>(status)), text);
        EXPECT_EQ(AppLovinProvider::Consents(static_cast<int>(status)), applovin);
    }
}

// Each network starts with the player's answer as the consent helper has it, and with its own key from the ads data.
TEST(AdNetworkConsent, ARefusalReachesEveryNetworkBesideItsKey) {
    auto& consent = Platform::StandIn::Get<Platform::ConsentStandIn>();
    consent.inGdprCountry = true;
    consent.refused = true;
    // The helper has to start after the two flags are set, and before the networks, which take
    // their consent from it.
    GDPRHelper::Initialize();
    ASSERT_EQ(GDPRHelper::GetCurrentConsentStatus(), GDPRHelper::GDPRConsentStatus::ConsentNotGranted);
    const std::pair<std::shared_ptr<IProvider>, std::string> cases[] = {
        {std::make_shared<EngineAds>(), "3100227"},
        {std::make_shared<VungleProvider>(), "local-vungle-app"},
        {std::make_shared<AppLovinProvider>(), "local-applovin-key"},
        {std::make_shared<Facebook>(), ""}};
    for (const auto& [provider, key] : cases) {
        // No placements are given, so what is checked below does not depend on them.
        provider->Initialize({});
        const Platform::AdNetwork& network = Platform::AdNetwork::Get(provider->Id());
        EXPECT_TRUE(network.Started()) << provider->Id();
        EXPECT_EQ(network.Consent(), "denied") << provider->Id();
        EXPECT_EQ(network.Key(), key) << provider->Id();
    }
    StepFrames(2);
    // The consent object is held by reference and outlives this test, so its flags go back for
    // whatever runs next.
    consent.refused = consent.inGdprCountry = false;
}

TEST(AudienceNetworkBanner, ItsViewFollowsTheRequestedSizeAndPlace) {
    using Position = BannerAdPosition;
    // Each row gives the requested width and height, the position, and the view height and edge
    // expected. Both dimensions count: 300x250 gives a view 250 high, but 250x300 matches no such
    // format and falls back to 50. Centered is treated as not at the top.
    const std::tuple<int, int, Position, int, bool> cases[] = {{320, 50, Position::TopLeft, 50, true},
                                                               {320, 90, Position::BottomRight, 90, false},
                                                               {300, 250, Position::TopCenter, 250, true},
                                                               {250, 300, Position::Centered, 50, false}};
    for (const auto& [width, height, position, viewHeight, top] : cases) {
        const Facebook::BannerView view = Facebook::BannerFor("banner", position, width, height);
        EXPECT_EQ(view.height, viewHeight) << width << "x" << height;
        EXPECT_EQ(view.top, top) << width << "x" << height;
    }
}

TEST(AttributedProviders, EqualByProviderPlacementAndType) {
    FakeNetwork network;
    // The first two are separate objects with the same content, so they must be equal and share a
    // hash. The third differs in type alone, and the last has no placement, which makes it
    // invalid.
    const AttributedProvider a(&network, "p", AdType::Video), b(&network, "p", AdType::Video),
        c(&network, "p", AdType::Interstitial), empty(&network, "", AdType::Video);
    EXPECT_TRUE(a.Equals(&b));
    EXPECT_EQ(a.Hash(), b.Hash());
    EXPECT_FALSE(a.Equals(&c));
    EXPECT_FALSE(empty.Valid());
}

} // namespace

TEST(AdsConfiguration, AnEntryCountsByItsFirstKeyAndAnEmptySettingOverridesNothing) {
    MainThreadDispatcher::Initialize();
    Ads::Initialize([] {
        AdsConfig config;
        // Two of the four entries count for "test". The second has no placement, and the third
        // belongs to "vungle", its first key, so "x" is left out. The repeated "a" is kept, which
        // gives the list "a", "a".
        config.networks.videos = {{{"test", "a"}}, {{"test", ""}}, {{"vungle", "v"}, {"test", "x"}}, {{"test", "a"}}};
        config.providersSetup["test"] = {{"key", "remote"}, {"gameId", ""}};
        return config;
    });
    PlacementsMap placements = Ads::GetAllPlacementsForProvider("test");
    // Five keys come back although regular videos are the one list configured; a type without
    // entries maps to an empty list.
    EXPECT_EQ(placements.size(), 5u);
    EXPECT_THAT(placements[Ads::RegularVideosKey], testing::ElementsAre("a", "a"));
    EXPECT_THAT(placements[Ads::CrosspromoVideosKey], testing::IsEmpty());

    // LoadProviderConfig writes through its last argument only when it finds a setting with text
    // in it. Thus "remote" replaces the key, while the empty gameId and the provider without any
    // setup leave the packaged values.
    std::string key = "packaged", gameId = "packaged", appId = "packaged";
    ProviderData::LoadProviderConfig("test", "key", key);
    ProviderData::LoadProviderConfig("test", "gameId", gameId);
    ProviderData::LoadProviderConfig("vungle", "appId", appId);
    EXPECT_EQ(key, "remote");
    EXPECT_EQ(gameId, "packaged");
    EXPECT_EQ(appId, "packaged");
}

TEST(AdNetworkAnswers, ReachNoProviderThatIsGone) {
    // Logging is switched on because the checks below look for missing messages; with it off,
    // their absence would prove nothing.
    const bool logsWere = std::exchange(Ads::LogsEnabled, true);
    auto provider = std::make_shared<Facebook>();
    const auto entry = std::make_shared<const AttributedProvider>(provider.get(), "video", AdType::Video);
    provider->CacheVideo(entry);
    // The module is made anew, with other providers, before the network answers.
    provider.reset();
    // Gives the pending answer time to arrive after its provider has been destroyed. Neither
    // success nor failure may be reported then.
    StepFrames(3);
    EXPECT_FALSE(WasLogged("rewarded video was loaded"));
    EXPECT_FALSE(WasLogged("rewarded video failed to load"));
    Ads::LogsEnabled = logsWere;
}

TEST(VungleEvents, AShowTheMediationDidNotAskForReportsNothing) {
    const bool logsWere = std::exchange(Ads::LogsEnabled, true);
    VungleProvider vungle;
    // Makes both placements known to the provider as a video and an interstitial, so the events
    // below concern placements it recognises but was not asked to show.
    vungle.UpdatePlacements({{Ads::RegularVideosKey, {"video"}}, {Ads::RegularInterstitialsKey, {"interstitial"}}});
    for (const char* placement : {"video", "interstitial"}) {
        vungle.OnAdStarted(placement);
        vungle.OnAdFinished(placement, true, true);
    }
    EXPECT_FALSE(WasLogged("attrProvider is null"));
    Ads::LogsEnabled = logsWere;
}
