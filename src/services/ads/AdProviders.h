#pragma once
#include "base/Event.h"
#include "core/Singleton.h"
#include "services/ads/AdsTypes.h"

#include <set>

// The four ad networks, each behind the provider contract of the mediation, over the networks' stand-in SDK.

namespace Vexlo::Modules {

// ---- Their configuration assets ----

class EngineAdsData final : public ProviderData {
    DESCRIBED(EngineAdsData)

public:
    struct EngineAdsConfig {
        DESCRIBED(EngineAdsConfig)
        std::string GameId;
    };
    /// The Android settings, with the remote configuration's "gameId" over them.
    static EngineAdsConfig Config();

private:
    EngineAdsConfig _iOSConfig, _AndroidConfig; // NOLINT(readability-identifier-naming): the settings' keys
};

namespace AdsModule {

class VungleData final : public ProviderData {
    DESCRIBED(VungleData)

public:
    struct VungleConfig {
        DESCRIBED(VungleConfig)
        std::string AppId;
    };
    static VungleConfig Config();

private:
    VungleConfig _iOSConfig, _AndroidConfig; // NOLINT(readability-identifier-naming): the settings' keys
};

class AppLovinData final : public ProviderData {
    DESCRIBED(AppLovinData)

public:
    struct AppLovinConfig {
        DESCRIBED(AppLovinConfig)
        std::string AppKey;
    };
    static AppLovinConfig Config();

private:
    AppLovinConfig _iOSConfig, _AndroidConfig; // NOLINT(readability-identifier-naming): the settings' keys
};

class FacebookData final : public ProviderData {
    DESCRIBED(FacebookData)

public:
    struct FacebookConfig {
        DESCRIBED(FacebookConfig)
    };

private:
    FacebookConfig _iOSConfig, _AndroidConfig; // NOLINT(readability-identifier-naming): the settings' keys
};

/// Receives the event texts that the network addresses to its object, and raises them as event ids.
class AppLovinCallbackReceiver final : public Engine::Component {
    ENGINE_COMPONENT(AppLovinCallbackReceiver)

public:
    enum class AppLovinEventId {
        NONE,
        LOADEDINTER,
        LOADEDREWARDED,
        LOADINTERFAILED,
        LOADREWARDEDFAILED,
        DISPLAYEDINTER,
        DISPLAYEDREWARDED,
        CLICKED,
        HIDDENINTER,
        HIDDENREWARDED,
        VIDEOBEGAN,
        VIDEOSTOPPED,
        REWARDAPPROVED,
        REWARDREJECTED
    };
    static inline Event<AppLovinEventId> EventReceived;

    static AppLovinEventId Parse(const std::string& text);
    void OnCreated() override;
    void onAppLovinEventReceived(const std::string& text);
};

} // namespace AdsModule

/// What the four networks share: their id, whether they are up, and the readiness of a placement as their SDK sees it.
class AdNetworkProvider : public IProvider, public IVideo, public IInterstitial, public Tracked {
public:
    explicit AdNetworkProvider(std::string id) : _id(std::move(id)) {}

    std::string Id() const override { return _id; }
    bool Initialized() const override { return _initialized; }
    void SetInitialized(bool initialized) override { _initialized = initialized; }
    void UpdatePlacements(const PlacementsMap&) override {}
    bool HasVideoAvailable(const AttributedProvider& attrProvider) override;
    bool HasInterstitialAvailable(const AttributedProvider& attrProvider) override;

    /// What a network is told of consent: a refusal is passed on as one, and only an unknown status is undefined.
    static std::string ConsentFor(int gdprConsentStatus);

protected:
    /// Starts the network's SDK with the player's consent, as the consent helper has it now, and the network's key.
    void StartNetwork(const std::string& key);

    /// Wraps an answer from the network's SDK so that it does nothing once this provider is gone: the SDK answers in
    /// a later frame, when the ads module may have been made anew with other providers.
    template <class Callback> auto WhileAlive(Callback callback) {
        return [alive = Ref<AdNetworkProvider>(this), callback = std::move(callback)](auto&&... args) {
            if (alive) callback(std::forward<decltype(args)>(args)...);
        };
    }

    bool _initialized = false;

private:
    std::string _id;
};

/// The engine maker's network: it caches by itself, and serves videos, interstitials and banners.
class EngineAds final : public AdNetworkProvider, public IBanner {
public:
    EngineAds() : AdNetworkProvider("engineads") {}
    static void Register();

    void Initialize(const PlacementsMap& allPlacements) override;
    void UpdatePlacements(const PlacementsMap& allPlacements) override;

    void ShowVideo(AttributedProviderPtr attrProvider, const std::string& analyticsLocation) override;
    void CacheVideo(AttributedProviderPtr) override {}
    void ShowInterstitial(AttributedProviderPtr attrProvider, const std::string& analyticsLocation) override;
    void CacheInterstitial(AttributedProviderPtr) override {}
    void ShowBanner(AttributedProviderPtr attrProvider, const std::string& analyticsLocation, BannerAdPosition position,
                    int width, int height) override;
    void Close(const AttributedProvider& attrProvider) override;

    // The SDK's listener.
    void OnAdReady(const std::string& placement);
    void OnAdDidError(const std::string& message);
    void OnAdDidStart(const std::string& placement);
    void OnAdDidFinish(const std::string& placement, int result);

private:
    void Show(const AttributedProviderPtr& attrProvider, const std::string& location, bool video);
    AttributedProviderPtr AttrProviderOf(const std::string& placement, bool video) const;
    std::string LocationOf(const std::string& placement, bool video) const;

    std::vector<std::string> bannerPlacements, interstitialPlacements, videoPlacements;
    std::map<std::string, AttributedProviderPtr> interstitialAttrProvider, videoAttrProvider;
    std::map<std::string, std::string> interstitialAnalyticsLocation, videoAnalyticsLocation;
    std::map<std::string, bool> bannerIsReady;
    std::map<std::string, std::function<void()>> bannerOnReadyActions;
    /// The placement of the banner on show; empty while none is.
    std::string shownBanner;
};

/// A network that caches on request and reports whether a placement is playable.
class VungleProvider final : public AdNetworkProvider {
public:
    VungleProvider() : AdNetworkProvider("vungle") {}
    static void Register();

    void Initialize(const PlacementsMap& allPlacements) override;
    void UpdatePlacements(const PlacementsMap& allPlacements) override;

    void ShowVideo(AttributedProviderPtr attrProvider, const std::string& analyticsLocation) override;
    void CacheVideo(AttributedProviderPtr attrProvider) override { Cache(attrProvider, true); }
    void ShowInterstitial(AttributedProviderPtr attrProvider, const std::string& analyticsLocation) override;
    void CacheInterstitial(AttributedProviderPtr attrProvider) override { Cache(attrProvider, false); }

    // The SDK's events.
    void OnInitialized();
    void OnAdPlayable(const std::string& placement, bool playable);
    void OnAdStarted(const std::string& placement);
    void OnAdFinished(const std::string& placement, bool completedView, bool clicked);
    bool initializing = false;

private:
    void Cache(const AttributedProviderPtr& attrProvider, bool video);
    bool IsVideo(const std::string& placement) const;
    bool IsInterstitial(const std::string& placement) const;

    std::vector<std::string> videoPlacements, interstitialPlacements;
    std::map<std::string, AttributedProviderPtr> videoProviders, interstitialProviders;
    std::map<std::string, std::string> videoAnalyticsLocations, interstitialAnalyticsLocations;
    std::set<std::string> pendingCacheRequests;
    bool displayingVideo = false, displayingInterstitial = false;
};

/// A network whose SDK reports with event texts sent to a scene object; it holds one request of each kind.
class AppLovinProvider final : public AdNetworkProvider {
public:
    AppLovinProvider() : AdNetworkProvider("applovin") {}
    static void Register();

    void Initialize(const PlacementsMap& allPlacements) override;

    void ShowVideo(AttributedProviderPtr attrProvider, const std::string& analyticsLocation) override;
    void CacheVideo(AttributedProviderPtr attrProvider) override;
    void ShowInterstitial(AttributedProviderPtr attrProvider, const std::string& analyticsLocation) override;
    void CacheInterstitial(AttributedProviderPtr attrProvider) override;

    void CallbackHandler(AdsModule::AppLovinCallbackReceiver::AppLovinEventId eventId);
    /// Whether the network may be told that the player consented: only when they did, or when none is needed.
    static bool Consents(int gdprConsentStatus);

private:
    AttributedProviderPtr interstitialProvider, videoProvider, lastProviderUsed;
    std::string interstitialAnalyticsLocation, videoAnalyticsLocation, lastAnalyticsLocation;
};

/// The social network's audience network: a fresh ad object for every cache request.
class Facebook final : public AdNetworkProvider, public IBanner {
public:
    Facebook() : AdNetworkProvider("facebook") {}
    static void Register();

    void Initialize(const PlacementsMap& allPlacements) override;

    void ShowVideo(AttributedProviderPtr attrProvider, const std::string& analyticsLocation) override;
    bool HasVideoAvailable(const AttributedProvider& attrProvider) override;
    void CacheVideo(AttributedProviderPtr attrProvider) override;
    void ShowInterstitial(AttributedProviderPtr attrProvider, const std::string& analyticsLocation) override;
    bool HasInterstitialAvailable(const AttributedProvider& attrProvider) override;
    void CacheInterstitial(AttributedProviderPtr attrProvider) override;
    void ShowBanner(AttributedProviderPtr attrProvider, const std::string& analyticsLocation, BannerAdPosition position,
                    int width, int height) override;
    void Close(const AttributedProvider& attrProvider) override;

    /// The network's banner view: its height follows the requested size, and it sits at the top or the bottom.
    struct BannerView {
        std::string placement;
        int height = 50;
        bool top = false;
    };
    static BannerView BannerFor(const std::string& placement, BannerAdPosition position, int width, int height);
    /// Whether each position puts the banner at the top; the others put it at the bottom.
    static inline const std::map<BannerAdPosition, bool> PositionDict = {
        {BannerAdPosition::TopLeft, true},     {BannerAdPosition::TopCenter, true},
        {BannerAdPosition::TopRight, true},    {BannerAdPosition::Centered, false},
        {BannerAdPosition::BottomLeft, false}, {BannerAdPosition::BottomCenter, false},
        {BannerAdPosition::BottomRight, false}};

private:
    /// The object that the network's ad objects and banner views report to, made once.
    void EnsureHandler();
    /// What the log says when an ad of a kind has loaded, and when it has not.
    struct LoadTexts {
        const char* loaded;
        const char* failed;
    };
    /// Loads the placement's ad of that kind and keeps in `loadedOf` whether it came.
    void Load(std::map<std::string, bool>& loadedOf, AdType kind, const AttributedProviderPtr& attrProvider,
              LoadTexts texts);
    std::string LocationOf(const std::map<std::string, std::string>& locations,
                           const AttributedProvider& attrProvider) const;

    Ref<Engine::SceneObject> m_adHandler;
    std::map<std::string, bool> interstitialLoaded, videoLoaded;
    std::map<std::string, std::string> interstitialAnalyticsLocations, videoAnalyticsLocations,
        bannerAnalyticsLocations;
    bool didReceiveReward = false;
    std::shared_ptr<BannerView> _lastBanner;
};

} // namespace Vexlo::Modules
