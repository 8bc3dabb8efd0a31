/*
 * Runs the ad mediation: it turns the configuration's ordered network lists into waterfalls, walks
 * them to cache ads, and routes shows and network callbacks to the controller of the ad kind.
 * Registered providers are matched to configuration entries by id, so an entry counts only if its
 * provider was registered before the waterfalls were built. A cache run tries one entry after
 * another until one has an ad or the waterfall ends, and it must then release its running mark, or
 * later runs of that kind are turned away. Timers, executors and completion callbacks are kept per
 * entry, which is how a network's answer finds its request.
 */
#include "services/ads/Ads.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/MainThreadDispatcher.h"
#include "core/services/RemoteConfig.h"
#include "engine/assets/Preferences.h"
#include "engine/scene/Time.h"
#include "services/analytics/AnalyticsModule.h"
#include "services/billing/Iap.h"

#include <algorithm>

namespace Vexlo::Modules {

DESCRIBE(Ads, ADDED_BY_CODE)

namespace {

using Ad = AdType;

// Cross-promotion kinds count too, so the type substituted for a paying player takes the same path
// as the regular one.
bool IsInterstitialKind(Ad type) {
    return type == Ad::Interstitial || type == Ad::InterstitialCrosspromo;
}
bool IsVideoKind(Ad type) {
    return type == Ad::Video || type == Ad::VideoCrosspromo;
}

/// The provider's placements in one list of the configuration, in its order.
std::vector<std::string> GetPlacementsForProvider(const std::string& providerId,
                                                  const std::vector<OrderedMap<std::string, std::string>>& list) {
    std::vector<std::string> placements;
    // Only the first pair of each entry is read: an entry {vungle: a} yields a for vungle and
    // nothing for another id. Repeated placements are kept.
    for (const auto& entry : list)
        if (!entry.empty() && entry.begin()->first == providerId && !entry.begin()->second.empty())
            placements.push_back(entry.begin()->second);
    return placements;
}

} // namespace

// ---- Creation and registration ----

Ref<Ads> Ads::Module() {
    return Instance();
}

// Passing either delegate resets the module first. The instance found afterwards takes both
// arguments as given, so an omitted delegate falls back to the remote configuration or to the
// analytics answer.
void Ads::Initialize(ConfigDelegate configDelegate, FirstSessionDelegate firstSession) {
    Analytics::Initialize();
    if (configDelegate || firstSession) Reset();
    if (const Ref<Ads> module = Instance()) {
        module->config = std::move(configDelegate);
        module->firstSessionDelegate = std::move(firstSession);
    }
    Create();
}

// The first provider of an id wins, and the list keeps the order of registration. A null provider,
// a repeated id or a disabled configuration leaves the list as it was, so a provider refused while
// ads were disabled has to be registered again.
void Ads::RegisterProvider(std::shared_ptr<IProvider> provider) {
    if (!provider || !Config().enable) return;
    const Ref<Ads> module = Module();
    if (!module) return;
    // Read before the pointer is moved into the list below.
    const std::string id = provider->Id();
    for (const auto& [registered, _] : module->m_registeredProviders)
        if (registered == id) return;
    AdsLogger::Log("Registering " + id);
    module->m_registeredProviders.emplace_back(id, std::move(provider));
}

std::vector<std::shared_ptr<IProvider>> Ads::RegisteredProviders() {
    std::vector<std::shared_ptr<IProvider>> providers;
    if (const Ref<Ads> module = Instance())
        for (const auto& [_, provider] : module->m_registeredProviders) providers.push_back(provider);
    return providers;
}

void Ads::OnStarted() {
    // The waterfalls come first, because the one-time ad is shown from the cross-promotion
    // waterfall that they fill.
    SetupProvidersConfigs();
    TriggerOneTimeAd();
    RemoteConfig::Changed.Add(this, &Ads::OnRemoteConfigChanged);
}

void Ads::OnDestroyed() {
    // Undoes the subscription made in OnStarted, so that a later configuration change does not
    // call into a destroyed module.
    RemoteConfig::Changed.Remove(this, &Ads::OnRemoteConfigChanged);
    AutoCreateManager<Ads>::OnDestroyed();
}

void Ads::OnRemoteConfigChanged() {
    AdsLogger::Log("RemoteConfig changed: initializing providers");
    SetupProvidersConfigs();
    TriggerOneTimeAd();
}

// Repeats the setup of OnStarted on demand, which brings providers registered since then into the
// waterfalls. It does not call a provider's Initialize itself; a cache run does that when it
// reaches the provider's entry.
void Ads::InitializeProviders() {
    if (const Ref<Ads> module = Module()) {
        module->SetupProvidersConfigs();
        module->TriggerOneTimeAd();
    }
}

bool Ads::ShowOneTimeAd() {
    const Ref<Ads> module = Module();
    return module && module->TriggerOneTimeAd();
}

void Ads::SetAutoCache(bool enable) {
    if (const Ref<Ads> module = Module()) module->autoCacheEnabled = enable;
    AdsLogger::Log(std::string("Auto cache is ") + (enable ? "enabled" : "disabled"));
}

void Ads::SetActiveOneTimeAd(bool enable) {
    if (const Ref<Ads> module = Module()) module->oneTimeEnable = enable;
}

// Read afresh on each call and not stored here, so a changed answer applies from the next read.
// The delegate wins over the remote configuration, for which the settings of AdsData serve as the
// default.
AdsConfig Ads::Config() {
    const Ref<Ads> module = Instance();
    if (module && module->config) return module->config();
    return *RemoteConfig::Get<AdsConfig>("VexloAds", std::make_shared<AdsConfig>(AdsModule::AdsData::Config()));
}

bool Ads::PayingUser() {
    return Iap::IsPayingUser();
}

bool Ads::firstSession() const {
    return firstSessionDelegate ? firstSessionDelegate() : Analytics::IsFirstSession();
}

// Rebuilds the waterfalls from the current configuration and then asks for one interstitial and
// one video run. With ads disabled it stops before any waterfall is set.
void Ads::SetupProvidersConfigs() {
    std::vector<std::string> ids;
    ids.reserve(m_registeredProviders.size());
    for (const auto& [id, _] : m_registeredProviders) ids.push_back(id);
    AdsLogger::LogFormat("{0} provider{1} registered: {2}", static_cast<int>(ids.size()), ids.size() == 1 ? "" : "s",
                         Text::Join(ids, ", "));
    const AdsConfig current = Config();
    if (!current.enable) return AdsLogger::Log("Ads display is disabled");

    const AttributedProviders banners = SetupAttributedProviders(current.networks.banners, Ad::Banner);
    const AttributedProviders videos = SetupAttributedProviders(current.networks.videos, Ad::Video);
    // Cross-promotion entries carry the regular ad type; the controller that holds the list makes
    // the difference. This is why cacheRequestRuns records separately which kind of run asked for
    // an entry.
    const AttributedProviders crossVideos = SetupAttributedProviders(current.crossPromoNetworks.videos, Ad::Video);
    const AttributedProviders interstitials =
        SetupAttributedProviders(current.networks.interstitials, Ad::Interstitial);
    const AttributedProviders crossInterstitials =
        SetupAttributedProviders(current.crossPromoNetworks.interstitials, Ad::Interstitial);

    // Each cross-promotion list goes to two controllers: the regular one gets it beside its own
    // waterfall, and the cross-promotion one, which serves paying players and the one-time ad,
    // gets it alone.
    GetInterstitialController().SetWaterfall(interstitials);
    GetInterstitialController().SetCrosspromoWaterfall(crossInterstitials);
    GetVideoController().SetWaterfall(videos);
    GetVideoController().SetCrosspromoWaterfall(crossVideos);
    GetBannerController().SetupBannersWaterfall(banners);
    GetInterstitialCrosspromoController().SetCrosspromoWaterfall(crossInterstitials);
    GetVideoCrosspromoController().SetCrosspromoWaterfall(crossVideos);
    // Runs are requested last, since they read the waterfalls set above. For a paying player both
    // turn into cross-promotion runs.
    CacheAd(Ad::Interstitial);
    CacheAd(Ad::Video);
}

// Keeps the order of the configuration, which becomes the order of the waterfall. Entries of
// unregistered networks drop out and repeated ones count once: with only vungle registered, the
// list applovin a, vungle b, vungle b gives the single entry vungle b.
AttributedProviders Ads::SetupAttributedProviders(const std::vector<OrderedMap<std::string, std::string>>& configs,
                                                  Ad adType) const {
    AttributedProviders list;
    for (const auto& entry : configs) {
        if (entry.empty()) continue;
        const auto& [id, placement] = *entry.begin();
        for (const auto& [registered, provider] : m_registeredProviders) {
            if (registered != id) continue;
            // The entry gets a bare pointer; ownership stays with m_registeredProviders, so a
            // provider must not leave that list while entries refer to it.
            auto attributed = std::make_shared<const AttributedProvider>(provider.get(), placement, adType);
            if (std::ranges::none_of(list, [&](const auto& other) { return other->Equals(attributed.get()); }))
                list.push_back(std::move(attributed));
        }
    }
    return list;
}

// All five keys are present in the result, with an empty list where the configuration names no
// placement for this provider.
PlacementsMap Ads::GetAllPlacementsForProvider(const std::string& providerId) {
    const AdsConfig current = Config();
    return {
        {RegularBannersKey, GetPlacementsForProvider(providerId, current.networks.banners)},
        {RegularInterstitialsKey, GetPlacementsForProvider(providerId, current.networks.interstitials)},
        {RegularVideosKey, GetPlacementsForProvider(providerId, current.networks.videos)},
        {CrosspromoInterstitialsKey, GetPlacementsForProvider(providerId, current.crossPromoNetworks.interstitials)},
        {CrosspromoVideosKey, GetPlacementsForProvider(providerId, current.crossPromoNetworks.videos)}};
}

void Ads::InitializeProvider(const AttributedProvider& attrProvider) {
    IProvider* provider = attrProvider.Provider;
    if (!provider) return;
    const PlacementsMap placements = GetAllPlacementsForProvider(provider->Id());
    // Cache runs come through here for each entry they try, so a provider that is already up only
    // receives the current placements and is not started twice.
    if (provider->Initialized()) return provider->UpdatePlacements(placements);
    AdsLogger::LogFormat("Initializing provider {0}", provider->Id());
    provider->Initialize(placements);
    // A cache event from such a provider retries the one-time ad, which may have found nothing to
    // show earlier. The handler holds no module and looks it up when it runs, so it may outlive
    // this one.
    if (auto* crosspromo = dynamic_cast<ICrosspromo*>(provider))
        crosspromo->SetCacheEventHandler([] {
            if (const Ref<Ads> module = Instance()) module->TriggerOneTimeAd();
        });
}

// ---- Controllers ----

InterstitialController& Ads::GetInterstitialController() {
    // Made on first use and then kept, so the waterfall and blacklist set on it last from call to
    // call.
    if (!_interstitialController) _interstitialController = std::make_unique<InterstitialController>(*this, true, true);
    return *_interstitialController;
}

InterstitialController& Ads::GetInterstitialCrosspromoController() {
    if (!_interstitialCrosspromoController)
        _interstitialCrosspromoController = std::make_unique<InterstitialController>(*this, false, true);
    return *_interstitialCrosspromoController;
}

VideoController& Ads::GetVideoController() {
    if (!_videoController) _videoController = std::make_unique<VideoController>(*this, true, true);
    return *_videoController;
}

VideoController& Ads::GetVideoCrosspromoController() {
    if (!_videoCrosspromoController) _videoCrosspromoController = std::make_unique<VideoController>(*this, false, true);
    return *_videoCrosspromoController;
}

BannerController& Ads::GetBannerController() {
    if (!_bannerController) _bannerController = std::make_unique<BannerController>(*this);
    return *_bannerController;
}

// Null for a banner, which has a controller of another type and no cache run. Callers must check
// the result or rule out other kinds first, as Show does with its tests of the kind.
AdController* Ads::ControllerOf(Ad adType) {
    switch (adType) {
    case Ad::Interstitial: return &GetInterstitialController();
    case Ad::InterstitialCrosspromo: return &GetInterstitialCrosspromoController();
    case Ad::Video: return &GetVideoController();
    case Ad::VideoCrosspromo: return &GetVideoCrosspromoController();
    default: return nullptr;
    }
}

// ---- Cache runs ----

Ad Ads::FixAdTypeForPayingUser(Ad adType) {
    // For a paying player Interstitial becomes InterstitialCrosspromo and Video becomes
    // VideoCrosspromo. A converted type comes back unchanged, so it does no harm that both
    // DoCacheAd and SetCacheRunning convert.
    if (!Iap::IsPayingUser()) return adType;
    if (adType == Ad::Interstitial) return Ad::InterstitialCrosspromo;
    if (adType == Ad::Video) return Ad::VideoCrosspromo;
    return adType;
}

bool Ads::IsCacheRunning(Ad adType) {
    const Ref<Ads> module = Instance();
    if (!module) return false;
    // Converts as SetCacheRunning does. Otherwise a paying player's run, marked under
    // InterstitialCrosspromo, would not be found when asked for as Interstitial. A kind that was
    // never marked counts as idle.
    const auto found = module->cacheRunning.find(FixAdTypeForPayingUser(adType));
    return found != module->cacheRunning.end() && found->second;
}

void Ads::SetCacheRunning(Ad adType, bool running) {
    const Ad type = FixAdTypeForPayingUser(adType);
    AdsLogger::LogFormat(running ? "SetCacheRunning for {0}" : "SetCacheNotRunning for {0}", type);
    cacheRunning[type] = running;
}

bool Ads::ProviderHasAutoCache(const AttributedProvider& attrProvider) {
    const std::string id = attrProvider.ProviderId();
    return id == KeyProviderEngineAds || id == KeyProviderHouseNet;
}

void Ads::CacheAd(Ad adType) {
    if (const Ref<Ads> module = Module()) module->DoCacheAd(adType);
}

// Starts a run from the top of the waterfall, unless one of the same kind is going. Two runs must
// not overlap, because the position in the waterfall belongs to the controller that they would
// share.
void Ads::DoCacheAd(Ad adType) {
    if (!autoCacheEnabled)
        return AdsLogger::Log("Auto cache is disabled. Use Ads.SetAutoCache(true) to enable auto cache.");
    const Ad type = FixAdTypeForPayingUser(adType);
    if (IsCacheRunning(type)) return AdsLogger::LogFormat("Cache already running for {0}", type);
    // Marked before the routine starts: its first step waits a frame, and a second request in that
    // frame would otherwise start another run.
    SetCacheRunning(type, true);
    AdsLogger::LogFormat(">>> Cache running for {0}", type);
    if (AdController* controller = ControllerOf(type)) controller->ResetWaterfall();
    TryToCacheNextAd(type);
}

// A timeout or an invalid provider also moves on through here. The running mark stays set and the
// waterfall is not reset, so the run continues with the next entry instead of the first.
void Ads::TryToCacheNextAd(Ad adType) {
    if (const Ref<Ads> module = Module()) module->StartRoutine(module->TryToCacheNextAdRoutine(adType));
}

Routine Ads::TryToCacheNextAdRoutine(Ad type) {
    // Waiting a frame lets the caller return first, so a chain of failing entries does not nest
    // one call inside another.
    co_await NextFrame{};
    AdController* controller = ControllerOf(type);
    const AttributedProviderPtr entry = controller ? controller->GetNext() : nullptr;
    // The end of the waterfall, or a kind without a controller, releases the mark so that a later
    // CacheAd can start again.
    if (!entry) {
        AdsLogger::Log(type, "Waterfall ended.");
        SetCacheRunning(type, false);
        co_return;
    }
    const AdsConfig current = Config();
    const int64_t timeout = IsInterstitialKind(type) ? current.interstitialsCacheTimeout : current.videosCacheTimeout;
    InitializeProvider(*entry);
    // Timer, run and executor are all recorded before Cache is called, so that an answer given
    // within that call already finds them. The timer starts after InitializeProvider, so its time
    // is not counted.
    cacheRequestTimers[{entry}] = {};
    cacheRequestRuns[{entry}] = type;
    const Executor executor = std::make_shared<OneTimeExecutor>(*this);
    // When the network does not answer in time, the run goes on to the next entry. The lambda
    // holds the shared entry, which keeps it alive until then.
    executor->ExecuteWithDelay(
        [type, entry, timeout] {
            AdsLogger::LogFormat(type, "Ads: {0} timeout for {1}", type, *entry);
            AdsAnalytics::LogTimeout(entry.get(), timeout);
            TryToCacheNextAd(type);
        },
        static_cast<float>(timeout));
    providerExecutors[{entry}] = executor;
    // A request in progress is settled later by DidCacheSuccess, DidCacheFail or the timeout. An
    // invalid provider moves on through the same executor that holds the timeout. An entry that
    // already has an ad ends the run, and its timeout is stopped because it would otherwise go on
    // to the next entry.
    switch (controller->Cache(entry)) {
    case CacheState::CacheInProgress: break;
    case CacheState::InvalidProvider: executor->Execute([type] { TryToCacheNextAd(type); }); break;
    case CacheState::AlreadyHasCache:
        SetCacheRunning(type, false);
        executor->Stop();
        break;
    }
}

// Reads a timer once and removes it: one started 1200 ms ago gives 1200, and asking again gives -1
// with a warning.
int64_t Ads::TakeElapsed(ByAttributedProvider<Stopwatch>& timers, const AttributedProvider& attrProvider,
                         const char* warning) {
    // Only a reference is at hand, while the key needs a shared entry, so an equal one is built.
    // The lookup therefore relies on keys being compared by content and not by pointer.
    const AttributedProviderKey key{std::make_shared<const AttributedProvider>(
        attrProvider.Provider, attrProvider.Placement(), attrProvider.GetAdType())};
    const auto found = timers.find(key);
    if (found == timers.end()) {
        AdsLogger::LogWarningFormat(warning, attrProvider);
        return -1;
    }
    const int64_t elapsed = found->second.ElapsedMilliseconds();
    timers.erase(found);
    return elapsed;
}

int64_t Ads::GetCacheRequestElapsedTime(const AttributedProvider& attrProvider) {
    return TakeElapsed(cacheRequestTimers, attrProvider, "Could not find cache request timer for {0}");
}

int64_t Ads::GetViewRequestElapsedTime(const AttributedProvider& attrProvider) {
    return TakeElapsed(viewRequestTimers, attrProvider, "Could not find view request timer for {0}");
}

int64_t Ads::GetViewStartElapsedTime(const AttributedProvider& attrProvider) {
    return TakeElapsed(viewStartTimers, attrProvider, "Could not find view start timer for {0}");
}

void Ads::DidCacheSuccess(Ad adType, const AttributedProviderPtr& attrProvider) {
    AdsLogger::Log(adType, "Did cache success.");
    if (adType == Ad::Banner) throw Error(ErrorKind::InvalidOperation, "Banner has no cache flow");
    const Ref<Ads> module = Instance();
    if (!module) return;
    // Without an entry the run that asked cannot be looked up, so the reported kind is released
    // instead.
    if (!attrProvider) {
        module->SetCacheRunning(adType, false);
        return AdsLogger::LogWarningFormat("DidCacheSuccess: attrProvider is null");
    }
    // The run that asked ends, which for a player who does not pay may be a cross-promotion run.
    const auto run = module->cacheRequestRuns.find({attrProvider});
    module->SetCacheRunning(run != module->cacheRequestRuns.end() ? run->second : adType, false);
    const auto executor = module->providerExecutors.find({attrProvider});
    // This removes the timer, so a repeated report of the same request reaches the controller with
    // -1.
    const int64_t elapsed = module->GetCacheRequestElapsedTime(*attrProvider);
    // The controller receives the executor that was given the timeout of this entry, or null when
    // no run ever asked for the entry.
    if (AdController* controller = module->ControllerOf(adType))
        controller->DidCacheSuccess(*attrProvider, elapsed,
                                    executor != module->providerExecutors.end() ? executor->second : nullptr);
}

void Ads::DidCacheFail(Ad adType, const AttributedProviderPtr& attrProvider) {
    AdsLogger::Log(adType, "Did cache fail.");
    if (adType == Ad::Banner) throw Error(ErrorKind::InvalidOperation, "Banner has no cache flow");
    const Ref<Ads> module = Instance();
    if (!module) return;
    if (!attrProvider) return AdsLogger::LogWarningFormat("DidCacheFail: attrProvider is null");
    const auto run = module->cacheRequestRuns.find({attrProvider});
    // The controller is chosen by the reported type, but the run may be of another kind: an entry
    // of an InterstitialCrosspromo run carries Interstitial. The requester tells the controller
    // which run has failed. Unlike a success, a failure does not release the running mark here.
    const Ad requester = run != module->cacheRequestRuns.end() ? run->second : adType;
    const auto executor = module->providerExecutors.find({attrProvider});
    const int64_t elapsed = module->GetCacheRequestElapsedTime(*attrProvider);
    if (AdController* controller = module->ControllerOf(adType))
        controller->DidCacheFail(*attrProvider, elapsed,
                                 executor != module->providerExecutors.end() ? executor->second : nullptr, requester);
}

// ---- Showing ----

bool Ads::Show(Ad adType, const std::string& analyticsLocation, const std::function<void(bool)>& completed) {
    // Set before the controller is called, because OnPauseChanged reads it to avoid starting cache
    // runs when the player comes back from an ad.
    displayingAd = true;
    // Keeps its own copy of the callback, since the outcome can arrive long after Show has
    // returned. The flag is cleared only after the callback has run.
    auto wrapper = [completed](bool value) {
        if (completed) completed(value);
        displayingAd = false;
    };
    const Ref<Ads> module = Module();
    if (!module || !Config().enable) {
        // The caller still hears false, by way of the main-thread dispatcher, in addition to the
        // return value.
        TriggerCompletedAction(completed, false);
        displayingAd = false;
        return false;
    }
    const Ad type = FixAdTypeForPayingUser(adType);
    // Stays false for a banner, which matches neither branch below.
    bool shown = false;
    if (IsInterstitialKind(type))
        shown = module->TryToShowInterstitial(type, *module->ControllerOf(type), analyticsLocation, wrapper);
    else if (IsVideoKind(type))
        shown = module->TryToShowVideo(type, *module->ControllerOf(type), analyticsLocation, wrapper);
    // Nothing is on screen, so nothing is being displayed.
    if (!shown) displayingAd = false;
    return shown;
}

// Returns whether the controller started a show, not whether the player earned anything; that
// comes later through the callback. A failed attempt asks for a cache run, so that a later one can
// find an ad.
bool Ads::TryToShowVideo(Ad type, AdController& controller, const std::string& location,
                         std::function<void(bool)> completed) {
    AdsLogger::Log(type, "Ads: Trying to show video");
    if (controller.Show(location, std::move(completed))) {
        AdsLogger::Log("Controller called provider display method");
        ++numVideoShownInSession;
        return true;
    }
    AdsLogger::Log(type, "No video was displayed, caching one video.");
    CacheAd(type);
    return false;
}

bool Ads::TryToShowInterstitial(Ad type, AdController& controller, const std::string& location,
                                std::function<void(bool)> completed) {
    AdsLogger::Log("Ads: Trying to show Interstitial");
    if (controller.Show(location, std::move(completed))) {
        AdsLogger::Log("Controller called provider display method");
        // The time and the count change only after a successful start. The one-time ad comes
        // through here as well, so it counts like any other interstitial.
        lastInterstitialShowTime = Engine::Time::RealNow();
        ++numInterstitialsShownInSession;
        return true;
    }
    AdsLogger::Log(type, "No interstitial was displayed, caching one interstitial.");
    CacheAd(type);
    return false;
}

// The callback is moved into the dispatched task, which keeps it alive until the main thread runs
// it. An empty one is allowed.
void Ads::TriggerCompletedAction(std::function<void(bool)> completed, bool value) {
    MainThreadDispatcher::Dispatch([completed = std::move(completed), value] {
        if (completed) completed(value);
    });
}

// One callback is kept per entry, so a new show of the same entry replaces one that is still
// waiting.
void Ads::AddVideoAction(const AttributedProviderPtr& attrProvider, std::function<void(bool)> completed) {
    videoActions[{attrProvider}] = std::move(completed);
}

void Ads::AddInterstitialAction(const AttributedProviderPtr& attrProvider, std::function<void(bool)> completed) {
    interstitialActions[{attrProvider}] = std::move(completed);
}

// Videos and interstitials wait in separate maps, so the flag must match the method that added the
// callback; with the wrong one it is not found and only a warning is logged.
void Ads::Complete(const AttributedProvider& attrProvider, bool video, bool value) {
    auto& actions = video ? videoActions : interstitialActions;
    const AttributedProviderKey key{std::make_shared<const AttributedProvider>(
        attrProvider.Provider, attrProvider.Placement(), attrProvider.GetAdType())};
    const auto found = actions.find(key);
    if (found == actions.end()) {
        return AdsLogger::LogWarningFormat(
            video ? "Cannot find video action for {0}" : "Cannot find interstitial action for {0}", attrProvider);
    }
    // A show ends with its first outcome; later reports for the entry must not pay again.
    std::function<void(bool)> completed = std::move(found->second);
    actions.erase(found);
    TriggerCompletedAction(std::move(completed), value);
}

// ---- Callbacks ----

void Ads::DidViewStart(Ad adType, const AttributedProviderPtr& attrProvider, const std::string& location) {
    const Ref<Ads> module = Instance();
    if (!module) return;
    if (!attrProvider) return AdsLogger::LogWarningFormat("DidViewStart: attrProvider is null");
    // Starts the clock that DidViewClose reads, while the next line ends the request's clock. With
    // a view requested at 0 ms, started at 300 and closed at 5300, the controller hears 300 here
    // and 5000 at the close.
    module->viewStartTimers[{attrProvider}] = {};
    const int64_t elapsed = module->GetViewRequestElapsedTime(*attrProvider);
    if (adType == Ad::Banner) return module->GetBannerController().DidViewStart(attrProvider, location);
    if (AdController* controller = module->ControllerOf(adType))
        controller->DidViewStart(*attrProvider, location, elapsed);
}

void Ads::DidViewError(Ad adType, const AttributedProviderPtr& attrProvider, const std::string& location) {
    const Ref<Ads> module = Instance();
    if (!module) return;
    if (!attrProvider) return AdsLogger::LogWarningFormat("DidViewError: attrProvider is null");
    const int64_t elapsed = module->GetViewRequestElapsedTime(*attrProvider);
    if (adType == Ad::Banner) return module->GetBannerController().DidViewError(attrProvider, location);
    AdController* controller = module->ControllerOf(adType);
    if (!controller) return;
    controller->DidViewError(*attrProvider, location, elapsed);
    // An error is a final outcome, so the waiting callback gets false here and needs no close or
    // reward report.
    module->Complete(*attrProvider, IsVideoKind(adType), false);
}

void Ads::DidViewClick(Ad adType, const AttributedProviderPtr& attrProvider, const std::string& location) {
    const Ref<Ads> module = Instance();
    if (!module) return;
    if (!attrProvider) return AdsLogger::LogWarningFormat("DidViewClick: attrProvider is null");
    if (adType == Ad::Banner) return module->GetBannerController().DidViewClick(*attrProvider, location);
    // A click is passed on without completing the show; the callback goes on waiting for its
    // outcome.
    if (AdController* controller = module->ControllerOf(adType)) controller->DidViewClick(*attrProvider, location);
}

void Ads::DidViewClose(Ad adType, const AttributedProviderPtr& attrProvider, const std::string& location) {
    // Thrown before the module is looked up, so this misuse shows even when there is no module.
    if (adType == Ad::Banner)
        throw Error(ErrorKind::InvalidOperation,
                    "Banner provider shouldn't call DidViewClose (already called by BannerController)");
    const Ref<Ads> module = Instance();
    if (!module) return;
    if (!attrProvider) return AdsLogger::LogWarningFormat("DidViewClose: attrProvider is null");
    const int64_t elapsed = module->GetViewStartElapsedTime(*attrProvider);
    AdController* controller = module->ControllerOf(adType);
    if (!controller) return;
    controller->DidViewClose(*attrProvider, location, elapsed);
    // Closing completes an interstitial with true. A video's callback keeps waiting, since only
    // DidViewReward or DidViewNoReward can tell whether it was earned.
    if (IsInterstitialKind(adType)) module->Complete(*attrProvider, false, true);
}

void Ads::DidViewReward(Ad adType, const AttributedProviderPtr& attrProvider, const std::string& location) {
    if (IsInterstitialKind(adType)) throw Error(ErrorKind::InvalidOperation, "Interstitial has no reward");
    if (adType == Ad::Banner) throw Error(ErrorKind::InvalidOperation, "Banner has no reward");
    const Ref<Ads> module = Instance();
    if (!module) return;
    if (!attrProvider) return AdsLogger::LogWarningFormat("DidViewReward: attrProvider is null");
    if (AdController* controller = module->ControllerOf(adType)) controller->DidViewReward(*attrProvider, location);
    module->Complete(*attrProvider, true, true);
}

void Ads::DidViewNoReward(Ad adType, const AttributedProviderPtr& attrProvider, const std::string& location) {
    if (IsInterstitialKind(adType)) throw Error(ErrorKind::InvalidOperation, "Interstitial has no reward");
    if (adType == Ad::Banner) throw Error(ErrorKind::InvalidOperation, "Banner has no reward");
    const Ref<Ads> module = Instance();
    if (!module) return;
    if (!attrProvider) return AdsLogger::LogWarningFormat("DidViewNoReward: attrProvider is null");
    if (AdController* controller = module->ControllerOf(adType)) controller->DidViewNoReward(*attrProvider, location);
    // The counterpart of DidViewReward: the same callback is taken, but it hears false.
    module->Complete(*attrProvider, true, false);
}

// ---- Banners, the one-time ad, pause ----

void Ads::LoadBanner(const std::string& analyticsLocation, int width, int height) {
    if (const Ref<Ads> module = Module()) module->GetBannerController().LoadBanner(analyticsLocation, width, height);
}

void Ads::StopLoadingBanner() {
    if (const Ref<Ads> module = Instance()) module->GetBannerController().StopLoadingBanners();
}

void Ads::LogAdOpportunityEvent(Ad adType, const std::string& analyticsLocation) {
    AdsAnalytics::LogViewOpportunity(adType, analyticsLocation);
}

// Shows the opening ad once per campaign. The preference key joins the prefix and the campaign's
// name, so a new name makes a new key and allows one more ad.
bool Ads::TriggerOneTimeAd() {
    const AdsConfig current = Config();
    if (!oneTimeEnable || !current.crossPromoOpeningOneTimeAdEnable) return false;
    const std::string& campaign = current.crossPromoOpeningOneTimeAdCurrentCampaign;
    if (campaign.empty()) return false;
    const std::string key = OneTimeAdPrefix + campaign;
    if (Engine::Preferences::GetInt(key) == 1) return false;
    // The empty function means that nobody waits for the outcome. If no ad is ready, the call also
    // asks for a cache run, and the next trigger tries again.
    const bool shown = TryToShowInterstitial(Ad::InterstitialCrosspromo, GetInterstitialCrosspromoController(),
                                             Format("one_time_ad#{0}", campaign), {});
    // Marked only after a show has started, so a failed attempt leaves the campaign open. Saving
    // at once keeps the mark even if the app is ended during the ad.
    if (shown) {
        Engine::Preferences::SetInt(key, 1);
        Engine::Preferences::Save();
    }
    AdsLogger::Log(std::string("Ads: trying to showing one time ad! result=") + (shown ? "True" : "False"));
    return shown;
}

void Ads::OnPauseChanged(bool paused) {
    // Runs on pausing as well as on resuming, so the session counts and both blacklists start
    // fresh either way; the rest is for resuming only.
    numInterstitialsShownInSession = numVideoShownInSession = 0;
    GetInterstitialController().ClearBlacklist();
    GetVideoController().ClearBlacklist();
    if (paused) return;
    // Coming back while an ad is still on show starts no cache run.
    if (!displayingAd) {
        AdsLogger::Log("Caching ads when coming back from background");
        CacheAd(Ad::Interstitial);
        CacheAd(Ad::Video);
    }
    TriggerOneTimeAd();
}

} // namespace Vexlo::Modules
