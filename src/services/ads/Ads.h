/*
 * Callers reach ad networks through the static functions of Ads, which keeps the registered
 * networks, two interstitial and two video controllers, and one for banners. A controller holds
 * ordered lists of entries with a cursor into them, and a reference back to Ads for the shared
 * state. Networks answer through the static Did functions, naming the entry concerned. Ads keeps
 * timers, pending completions and the asking cache run in maps keyed by that entry, so a late
 * answer can be matched to its request. Banners keep their state per network instead, inside their
 * own controller.
 */
#pragma once
#include "core/Singleton.h"
#include "services/ads/AdsTools.h"

#include <unordered_map>

// The ads mediation: waterfalls of ad networks per ad type, cache runs with time-outs, and shows of interstitials,
// rewarded videos and banners through one controller per type.

namespace Vexlo::Modules {

// Declared ahead because the controllers hold a reference to Ads, while Ads, defined last, owns
// them by unique_ptr and needs their full types.
class Ads;

using AttributedProviders = std::vector<AttributedProviderPtr>;
// Holds one value per key, so storing again for the same entry through operator[] replaces what
// was there.
template <class T>
using ByAttributedProvider = std::unordered_map<AttributedProviderKey, T, AttributedProviderHash>;

/// The interstitial and video controllers are twins; `Video` says which this one is.
class AdController {
public:
    // The reference is kept for the controller's whole life, so the Ads instance must outlive it.
    // Ads meets this by owning its controllers.
    AdController(Ads& adsInstance, bool video, bool enableRegular, bool enableCrosspromo);

    // Replaces the list but leaves the cursor where it was. Call ResetWaterfall as well when the
    // new list is to be walked from its first entry.
    void SetWaterfall(AttributedProviders list) { waterfallRegular = std::move(list); }
    void SetCrosspromoWaterfall(AttributedProviders list) { waterfallCrosspromo = std::move(list); }
    int WaterfallSize() const;
    // Rewinds both lists together. The blacklist is separate and stays as it is until
    // ClearBlacklist.
    void ResetWaterfall() { iteratorRegular = iteratorCrosspromo = 0; }
    void ClearBlacklist() { blacklist.Clear(); }
    AttributedProviderPtr GetNext();
    // The cursor comes by reference, so one routine can walk either list and move the matching
    // member, iteratorRegular or iteratorCrosspromo.
    AttributedProviderPtr TryGetNextProvider(bool isListEnabled, const AttributedProviders& waterfall, int& iterator);
    CacheState Cache(const AttributedProviderPtr& attrProvider);
    bool CanShow();
    bool Show(const std::string& analyticsLocation, std::function<void(bool)> completed);
    int GetWaterfallOrder(const AttributedProvider& attrProvider) const;

    void DidCacheSuccess(const AttributedProvider& attrProvider, int64_t elapsedTime, const Executor& executor);
    // The run is passed in because Kind() cannot supply it: a regular and a crosspromo controller
    // of the same kind give the same value there.
    void DidCacheFail(const AttributedProvider& attrProvider, int64_t elapsedTime, const Executor& executor,
                      AdType run);
    void DidViewError(const AttributedProvider& attrProvider, const std::string& location, int64_t viewDuration);
    void DidViewStart(const AttributedProvider& attrProvider, const std::string& location, int64_t viewDuration);
    void DidViewClose(const AttributedProvider& attrProvider, const std::string& location, int64_t viewDuration);
    void DidViewClick(const AttributedProvider& attrProvider, const std::string& location);
    void DidViewReward(const AttributedProvider& attrProvider, const std::string& location);
    void DidViewNoReward(const AttributedProvider& attrProvider, const std::string& location);

    Ads& adsInstance;
    ProviderBlacklist blacklist;
    // Indexes into the two lists below, not pointers, so replacing a list leaves them defined but
    // no longer tied to the entry they stood for.
    int iteratorRegular = 0, iteratorCrosspromo = 0;
    AttributedProviders waterfallRegular, waterfallCrosspromo;
    // These have no default value, so a constructor that does not set them would leave them
    // indeterminate.
    bool enableRegular, enableCrosspromo;

protected:
    /// Whether the entry's network serves this controller's kind; logs when it does not.
    bool HasSupport(const AttributedProvider& attrProvider) const;

private:
    // Gives one of two values, so code that must tell crosspromo from regular has to be handed the
    // ad type separately.
    AdType Kind() const { return _video ? AdType::Video : AdType::Interstitial; }
    bool IsAvailable(const AttributedProvider& attrProvider) const;

    // Fixed by the derived constructors: InterstitialController passes false and VideoController
    // passes true.
    bool _video;
};

// Adds no state to the base. AdController has no virtual destructor, so an instance must be
// destroyed through its own type, as the unique_ptr fields of Ads do.
class InterstitialController final : public AdController {
public:
    InterstitialController(Ads& ads, bool enableRegular, bool enableCrosspromo)
        : AdController(ads, false, enableRegular, enableCrosspromo) {}
    AttributedProviderPtr GetNextInterstitial() { return GetNext(); }
    bool CanShowInterstitial() { return CanShow(); }
    // Opens the protected check of the base to outside callers under a name that tells the kind.
    bool HasInterstitialSupport(const AttributedProvider& attrProvider) const { return HasSupport(attrProvider); }
};

class VideoController final : public AdController {
public:
    VideoController(Ads& ads, bool enableRegular, bool enableCrosspromo)
        : AdController(ads, true, enableRegular, enableCrosspromo) {}
    AttributedProviderPtr GetNextVideo() { return GetNext(); }
    bool CanShowVideo() { return CanShow(); }
    bool HasVideoSupport(const AttributedProvider& attrProvider) const { return HasSupport(attrProvider); }
};

/// Walks the banner waterfall, keeps the banner of highest priority, and starts again after a wait.
class BannerController {
public:
    // Idle comes first and so has the value 0, which is what bannersState[provider] creates for a
    // network not seen before. Keep it first if states are added.
    enum class BannerProviderState { Idle, Loading, Invalidated };

    explicit BannerController(Ads& ads) : ads(ads) {}

    void SetupBannersWaterfall(AttributedProviders list);
    void InvalidateLoadingProviders();
    void LoadBanner(const std::string& analyticsLocation, int width, int height);
    void StopLoadingBanners();
    // Moves the index alone. The current banner, the loads under way and the reloader are not
    // touched.
    void RestartWaterfall() { bannerWaterfallIndex = 0; }
    void StopReloader();
    void CloseCurrentBanner();
    void TryToLoadNextBanner();
    bool CanLoadBanner();
    AttributedProviderPtr GetNextBannerProvider();
    void LoadAvailableBanner();
    void LoadBannerWithAttrProvider(const AttributedProviderPtr& attrProvider);
    // Common end of a load attempt: DidViewStart arrives here with displayed true, DidViewError
    // with false. Changes to what follows an attempt therefore affect both outcomes.
    void DidLoadFinish(const AttributedProviderPtr& thisProvider, const std::string& analyticsLocation, bool displayed);
    void DidLoadTimeout(const AttributedProviderPtr& attrProvider, int64_t elapsedTime);
    void DidViewStart(const AttributedProviderPtr& attrProvider, const std::string& location) {
        DidLoadFinish(attrProvider, location, true);
    }
    void DidViewError(const AttributedProviderPtr& attrProvider, const std::string& location) {
        DidLoadFinish(attrProvider, location, false);
    }
    void DidViewClick(const AttributedProvider& attrProvider, const std::string& location);
    void CloseBanner(const AttributedProviderPtr& attrProvider);
    void SetupBannerReloader();
    int GetWaterfallOrder(const AttributedProvider& attrProvider) const;

    Ads& ads;
    AttributedProviders bannersWaterfall;
    AttributedProviderPtr currentBannerAttrProvider;
    bool isAllowedLoadingBanner = false;
    int bannerWaterfallIndex = 0;
    // Keyed by network, not by entry: if the entries at index 0 and 2 use the same IProvider, they
    // share one state, one executor and one timer. The raw pointers own nothing and rely on the
    // shared_ptr list in Ads.
    std::map<IProvider*, BannerProviderState> bannersState;
    std::map<IProvider*, Executor> executors;
    std::map<IProvider*, Stopwatch> timers;
    Executor bannerReloader;
    // The location and size are kept because later steps such as TryToLoadNextBanner and
    // LoadAvailableBanner take no arguments, while LoadBanner receives them.
    std::string currentAnalyticsLocation;
    int currentWidth = 0, currentHeight = 0;
};

class Ads final : public AutoCreateManager<Ads> {
    ENGINE_COMPONENT(Ads)

public:
    using Ad = AdType;
    using ConfigDelegate = std::function<AdsConfig()>;
    using FirstSessionDelegate = std::function<bool()>;

    static constexpr const char* OneTimeAdPrefix = "Vexlo.Ads.OneTimeAd";
    // These are C strings, so compare them through std::string; == between two const char*
    // compares addresses, not text.
    static constexpr const char* KeyProviderAdColony = "adcolony";
    static constexpr const char* KeyProviderAdMob = "admob";
    static constexpr const char* KeyProviderAppLovin = "applovin";
    static constexpr const char* KeyProviderChartboost = "chartboost";
    static constexpr const char* KeyProviderFacebook = "facebook";
    static constexpr const char* KeyProviderInMobi = "inmobi";
    static constexpr const char* KeyProviderMoPub = "mopub";
    static constexpr const char* KeyProviderEngineAds = "engineads";
    static constexpr const char* KeyProviderVungle = "vungle";
    static constexpr const char* KeyProviderCrossPromo = "xp";
    static constexpr const char* KeyProviderIronSource = "ironsource";
    static constexpr const char* KeyProviderHouseNet = "housenet";
    static constexpr const char* KeyProviderDummy = "test";
    static constexpr const char* KeyProviderTikTok = "tiktok";
    static constexpr const char* RegularBannersKey = "regular_banners";
    static constexpr const char* RegularInterstitialsKey = "regular_interstitials";
    static constexpr const char* RegularVideosKey = "regular_videos";
    static constexpr const char* CrosspromoInterstitialsKey = "crosspromo_interstitials";
    static constexpr const char* CrosspromoVideosKey = "crosspromo_videos";

    static inline bool LogsEnabled = false;

    // Both delegates may be left out and are then empty. Calling an empty std::function throws
    // std::bad_function_call, so test them before use.
    static void Initialize(ConfigDelegate config = {}, FirstSessionDelegate firstSessionDelegate = {});
    /// False when nothing is shown; then `completed` runs only when ads are off. Otherwise it runs once, in a later
    /// frame, with true when the ad paid its reward (or an interstitial closed).
    static bool Show(Ad adType, const std::string& analyticsLocation, const std::function<void(bool)>& completed);
    static void RegisterProvider(std::shared_ptr<IProvider> provider);
    static void SetAutoCache(bool enable);
    static void SetActiveOneTimeAd(bool enable);
    static void InitializeProviders();
    static bool ShowOneTimeAd();
    static void CacheAd(Ad adType);
    static void LoadBanner(const std::string& analyticsLocation, int width, int height);
    static void StopLoadingBanner();
    static void LogAdOpportunityEvent(Ad adType, const std::string& analyticsLocation);
    static void TryToCacheNextAd(Ad adType);

    // The providers' reports.
    static void DidCacheSuccess(Ad adType, const AttributedProviderPtr& attrProvider);
    static void DidCacheFail(Ad adType, const AttributedProviderPtr& attrProvider);
    static void DidViewStart(Ad adType, const AttributedProviderPtr& attrProvider, const std::string& location);
    static void DidViewError(Ad adType, const AttributedProviderPtr& attrProvider, const std::string& location);
    static void DidViewClick(Ad adType, const AttributedProviderPtr& attrProvider, const std::string& location);
    static void DidViewClose(Ad adType, const AttributedProviderPtr& attrProvider, const std::string& location);
    static void DidViewReward(Ad adType, const AttributedProviderPtr& attrProvider, const std::string& location);
    static void DidViewNoReward(Ad adType, const AttributedProviderPtr& attrProvider, const std::string& location);

    static std::vector<std::shared_ptr<IProvider>> RegisteredProviders();
    // One plain flag for the whole program, not a count: after two calls with true, a single call
    // with false already reads as no ad on display.
    static bool DisplayingAd() { return displayingAd; }
    static void SetDisplayingAd(bool displaying) { displayingAd = displaying; }
    static bool PayingUser();
    static AdsConfig Config();
    static bool ProviderHasAutoCache(const AttributedProvider& attrProvider);
    static PlacementsMap GetAllPlacementsForProvider(const std::string& providerId);
    static Ad FixAdTypeForPayingUser(Ad adType);
    static bool IsCacheRunning(Ad adType);

    bool firstSession() const;
    // Overwrites a timer that is still there, so the measure starts again. With requests at 0 ms
    // and 300 ms, a reading at 500 ms gives 200.
    void SetViewRequestTimer(const AttributedProviderPtr& attrProvider) { viewRequestTimers[{attrProvider}] = {}; }
    void AddVideoAction(const AttributedProviderPtr& attrProvider, std::function<void(bool)> completed);
    void AddInterstitialAction(const AttributedProviderPtr& attrProvider, std::function<void(bool)> completed);
    /// The milliseconds since the entry's request or start, once: the timer goes. -1, with a warning, without one.
    int64_t GetCacheRequestElapsedTime(const AttributedProvider& attrProvider);
    // Not const, because reading removes the timer. Call it once per event and keep the result; a
    // second call gives -1, which must not be counted as a duration.
    int64_t GetViewRequestElapsedTime(const AttributedProvider& attrProvider);
    int64_t GetViewStartElapsedTime(const AttributedProvider& attrProvider);
    void InitializeProvider(const AttributedProvider& attrProvider);
    // The pointer is not for the caller to delete. BannerController does not derive from
    // AdController, so the banner controller cannot be reached this way.
    AdController* ControllerOf(Ad adType);

    // These getters return references to objects held by the unique_ptr fields below, so a
    // reference must not be kept past the life of this Ads.
    InterstitialController& GetInterstitialController();
    InterstitialController& GetInterstitialCrosspromoController();
    VideoController& GetVideoController();
    VideoController& GetVideoCrosspromoController();
    BannerController& GetBannerController();

    void OnStarted() override;
    // Forwards the engine's hook unchanged, so pause handling belongs in OnPauseChanged.
    void OnPaused(bool paused) override { OnPauseChanged(paused); }
    void OnDestroyed() override;
    void OnPauseChanged(bool paused);

    // Session figures live in the instance and start at zero with a new one, whereas displayingAd
    // is static and keeps its value when the instance goes.
    int numInterstitialsShownInSession = 0;
    int numVideoShownInSession = 0;
    double lastInterstitialShowTime = 0;

private:
    // The static functions have no instance of their own; this gives them the one whose fields
    // they work on.
    static Ref<Ads> Module();
    void SetupProvidersConfigs();
    // Returns the entries by value, which suits the waterfall setters of the controllers, as they
    // take their list by value and can have it moved in.
    AttributedProviders SetupAttributedProviders(const std::vector<OrderedMap<std::string, std::string>>& configs,
                                                 Ad adType) const;
    bool TriggerOneTimeAd();
    // Takes the ad type beside the controller, since the controller alone does not tell regular
    // from crosspromo.
    bool TryToShowVideo(Ad type, AdController& controller, const std::string& location,
                        std::function<void(bool)> completed);
    bool TryToShowInterstitial(Ad type, AdController& controller, const std::string& location,
                               std::function<void(bool)> completed);
    // Takes its own copy of the completion, because the call happens in a later frame, when the
    // caller's object may be gone.
    static void TriggerCompletedAction(std::function<void(bool)> completed, bool value);
    /// Runs the completion stored for the entry with this outcome, once: a show is finished by its first outcome.
    void Complete(const AttributedProvider& attrProvider, bool video, bool value);
    void SetCacheRunning(Ad adType, bool running);
    Routine TryToCacheNextAdRoutine(Ad adType);
    void OnRemoteConfigChanged();
    // Shared by the three elapsed-time getters, which differ in the map and the warning. The map
    // is a mutable reference because the timer is taken out: after 1200 ms the first call gives
    // 1200 and the next gives -1.
    int64_t TakeElapsed(ByAttributedProvider<Stopwatch>& timers, const AttributedProvider& attrProvider,
                        const char* warning);
    void DoCacheAd(Ad adType);

    static inline bool displayingAd = false;

    // A vector keeps the order of registration and does not itself refuse a repeated key. It also
    // keeps alive the networks whose raw pointers BannerController uses as keys.
    std::vector<std::pair<std::string, std::shared_ptr<IProvider>>> m_registeredProviders;
    ByAttributedProvider<Executor> providerExecutors;
    /// Which run asked each entry to cache, so that its answer ends or continues that run.
    ByAttributedProvider<Ad> cacheRequestRuns;
    // Three separate maps, so an entry can have a cache request, a view request and a running view
    // timed side by side.
    ByAttributedProvider<Stopwatch> cacheRequestTimers, viewRequestTimers, viewStartTimers;
    // There is one slot per entry and kind, so two pending shows of the same entry cannot both
    // keep a completion here.
    ByAttributedProvider<std::function<void(bool)>> videoActions, interstitialActions;
    bool oneTimeEnable = true;
    bool autoCacheEnabled = true;
    ConfigDelegate config;
    FirstSessionDelegate firstSessionDelegate;
    // A type without an entry counts as not running: operator[] creates it as false.
    std::map<Ad, bool> cacheRunning;
    // The controllers are declared after the maps and the network list. Members are destroyed in
    // reverse order, so the controllers go first, while the state they refer to still exists.
    std::unique_ptr<InterstitialController> _interstitialController, _interstitialCrosspromoController;
    std::unique_ptr<VideoController> _videoController, _videoCrosspromoController;
    std::unique_ptr<BannerController> _bannerController;
};

/// The name callers outside the module use for the ad types.
using Ad = AdType;

} // namespace Vexlo::Modules
