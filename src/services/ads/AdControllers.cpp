/*
 * Decides which ad provider to ask and in what order, with one controller for interstitials and
 * videos and another for banners. Both walk a waterfall, a list in order of priority.
 * Interstitials and videos are cached ahead: GetNext picks a provider, Cache asks it, the cache
 * callbacks stop the run or move it on, and Show takes the first provider with an ad ready. A
 * banner provider is asked to show at once, with a one-time executor as its time-out, and
 * DidLoadFinish decides from the provider's state and that executor whether the banner stays.
 */
#include "services/ads/Ads.h"

#include "engine/scene/Time.h"

namespace Vexlo::Modules {

namespace {

using Ad = AdType;
using namespace AdsAnalytics;

// Compares with Equals and not by pointer, so an equal entry held in another object is found too.
// Gives -1 for a provider outside the list, and the log calls pass that on as the position.
int IndexIn(const AttributedProviders& list, const AttributedProvider& attrProvider) {
    for (size_t index = 0; index < list.size(); ++index)
        if (list[index]->Equals(&attrProvider)) return static_cast<int>(index);
    return -1;
}

} // namespace

// ---- The interstitial and video controllers ----

AdController::AdController(Ads& ads, bool video, bool regular, bool crosspromo)
    : adsInstance(ads), enableRegular(regular), enableCrosspromo(crosspromo), _video(video) {}

// A disabled list counts as empty: 3 regular and 2 crosspromo providers give 5, or 3 with
// crosspromo off.
int AdController::WaterfallSize() const {
    return (enableRegular ? static_cast<int>(waterfallRegular.size()) : 0) +
           (enableCrosspromo ? static_cast<int>(waterfallCrosspromo.size()) : 0);
}

// Crosspromo gets its turn when the regular list gives nothing: it is disabled, used up, or the
// rest of it is blacklisted.
AttributedProviderPtr AdController::GetNext() {
    if (AttributedProviderPtr next = TryGetNextProvider(enableRegular, waterfallRegular, iteratorRegular)) return next;
    return TryGetNextProvider(enableCrosspromo, waterfallCrosspromo, iteratorCrosspromo);
}

// `iterator` is the index of the next entry to try, and the caller's own variable, so successive
// calls go down the list. With A, B and C, the iterator at 0 and A blacklisted, B is returned and
// the iterator becomes 2. When all the remaining entries are blacklisted it does not move, so a
// later call looks at them again. An index outside the list gives null.
AttributedProviderPtr AdController::TryGetNextProvider(bool isListEnabled, const AttributedProviders& waterfall,
                                                       int& iterator) {
    if (!isListEnabled || iterator < 0 || iterator >= static_cast<int>(waterfall.size())) return nullptr;
    const int timeout = Ads::Config().providerBlacklistTimeout;
    for (int index = iterator; index < static_cast<int>(waterfall.size()); ++index) {
        const AttributedProviderPtr& entry = waterfall[index];
        if (!blacklist.IsBlacklisted(entry->ProviderId(), timeout)) {
            iterator = index + 1;
            return entry;
        }
        AdsLogger::LogFormat("Provider [{0}] is blacklisted. {1}", entry->ProviderId(), *entry);
    }
    return nullptr;
}

// Has to be asked before IsAvailable and before the cache and show calls: those cast by reference,
// which throws std::bad_cast when the provider lacks the interface.
bool AdController::HasSupport(const AttributedProvider& attrProvider) const {
    const bool supported = _video ? dynamic_cast<IVideo*>(attrProvider.Provider) != nullptr
                                  : dynamic_cast<IInterstitial*>(attrProvider.Provider) != nullptr;
    if (!supported)
        AdsLogger::Log(attrProvider.GetAdType(), _video ? "This provider does not support video ads"
                                                        : "This provider does not support interstitial ads");
    return supported;
}

bool AdController::IsAvailable(const AttributedProvider& attrProvider) const {
    if (_video) return dynamic_cast<IVideo&>(*attrProvider.Provider).HasVideoAvailable(attrProvider);
    return dynamic_cast<IInterstitial&>(*attrProvider.Provider).HasInterstitialAvailable(attrProvider);
}

// CacheInProgress means that a request was sent by this call. InvalidProvider also covers a sound
// provider that fills its cache by itself but has no ad ready yet, as there is nothing to request
// from it.
CacheState AdController::Cache(const AttributedProviderPtr& attrProvider) {
    if (!attrProvider->Valid() || !HasSupport(*attrProvider)) return CacheState::InvalidProvider;
    if (IsAvailable(*attrProvider)) {
        AdsLogger::LogFormat("Provider already has cache. {0}", *attrProvider);
        return CacheState::AlreadyHasCache;
    }
    if (Ads::ProviderHasAutoCache(*attrProvider)) {
        AdsLogger::LogFormat("Provider {0} has auto cache, skipping", attrProvider->ProviderId());
        return CacheState::InvalidProvider;
    }
    AdsLogger::LogFormat(attrProvider->GetAdType(), "Caching {0}", *attrProvider);
    LogCacheRequest(*attrProvider);
    if (_video) AdsLogger::LogFormat("Add provider {0} to blacklist. {1}", attrProvider->ProviderId(), *attrProvider);
    // Added before the request goes out, so that GetNext passes this provider over while the
    // request is open, and so that a callback made inside the cache call finds the entry to
    // remove. DidCacheSuccess and DidCacheFail both take it off again.
    blacklist.Add(attrProvider->ProviderId(), Ads::Config().providerBlacklistTimeout);
    if (_video)
        dynamic_cast<IVideo&>(*attrProvider->Provider).CacheVideo(attrProvider);
    else
        dynamic_cast<IInterstitial&>(*attrProvider->Provider).CacheInterstitial(attrProvider);
    return CacheState::CacheInProgress;
}

// Looks at the configuration, the session's counters and the user, not at whether a provider has
// an ad. The first rule that fails logs its reason and ends the check.
bool AdController::CanShow() {
    const AdsConfig config = Ads::Config();
    const Ad kind = Kind();
    const auto refuse = [kind](const std::string& message) {
        AdsLogger::Log(kind, message);
        return false;
    };
    const bool first = adsInstance.firstSession();
    if (_video) {
        if (!config.enable) return refuse("Ads: Cant show video: ads disable");
        if (!config.videosEnable) return refuse("Ads: Cant show video: videos disable");
        if (!config.videosAllowFirstSession && first)
            return refuse("Ads: Cant show video: ads disable for the first session");
        // A limit of zero or less means no limit. With a limit of 3, the call is refused once
        // three videos have been counted.
        if (config.videosMaxImpressionsPerSession > 0 &&
            adsInstance.numVideoShownInSession >= config.videosMaxImpressionsPerSession)
            return refuse("Ads: Cant show video: maximum impressions per session limit reached: " +
                          std::to_string(adsInstance.numVideoShownInSession));
        if (!config.videosShowForPayingUser && Ads::PayingUser()) return refuse("Ads: Cant show video for paying user");
        return true;
    }
    if (!config.enable) return refuse("Ads: Cannot show Interstitial: ads disabled");
    if (!config.intersitialsEnable) return refuse("Ads: Cannot show interstitial: interstitial ads disabled");
    if (first && !config.intersitialsAllowFirstSession) return refuse("Ads: Cannot show interstitial in first session");
    if (config.interstitialsMaxImpressionsPerSession > 0 &&
        adsInstance.numInterstitialsShownInSession >= config.interstitialsMaxImpressionsPerSession)
        return refuse("Ads: Cannot show interstitial: maximum impressions per session limit reached: " +
                      std::to_string(adsInstance.numInterstitialsShownInSession));
    if (!config.intersitialsShowForPayingUser && Ads::PayingUser())
        return refuse("Ads: Cant show interstitial for paying user");
    // Only interstitials have a minimum interval. With an interval of 60 and the last one shown at
    // 100, a call at 159 is refused and one at 160 passes.
    if (Engine::Time::RealNow() - adsInstance.lastInterstitialShowTime <
        static_cast<float>(config.interstitialsMinIntervalSec))
        return refuse("Ads: Cant show interstitial: interstitialsMinIntervalSec not yet reached");
    return true;
}

// True means that a provider was asked to show an ad, not that the ad was seen. On false,
// `completed` has been neither kept nor called.
bool AdController::Show(const std::string& analyticsLocation, std::function<void(bool)> completed) {
    const Ad kind = Kind();
    if (!CanShow()) {
        AdsLogger::Log(kind, _video ? "Cannot show video" : "Cannot show interstitial");
        return false;
    }
    // Built from the top of each enabled list, regular first, without regard to the iterators or
    // the blacklist: a provider that a caching run has already passed can still be shown. As a
    // local copy, it also stays valid if a provider's callback changes the waterfalls.
    AttributedProviders candidates;
    if (enableRegular) {
        AdsLogger::Log(kind, "Using regular providers");
        candidates.insert(candidates.end(), waterfallRegular.begin(), waterfallRegular.end());
    }
    if (enableCrosspromo) {
        AdsLogger::Log(kind, "Using crosspromo providers");
        candidates.insert(candidates.end(), waterfallCrosspromo.begin(), waterfallCrosspromo.end());
    }
    for (const AttributedProviderPtr& entry : candidates) {
        if (!HasSupport(*entry)) {
            if (_video) AdsLogger::LogFormat("Does not have video support {0}. Skipping", *entry);
            continue;
        }
        // Asks Initialized first, so that a provider that has not been set up is not asked about
        // its ads.
        if (!entry->Provider->Initialized() || !IsAvailable(*entry)) continue;
        AdsLogger::Log(entry->GetAdType(), std::string(_video ? "Ads: showing video with provider "
                                                              : "Ads: showing interstitial with provider ") +
                                               entry->ProviderId());
        LogViewRequest(*entry, analyticsLocation);
        // The timer and the completion action are registered before the provider is called, so
        // that a callback made inside the show call finds them.
        adsInstance.SetViewRequestTimer(entry);
        if (_video) {
            adsInstance.AddVideoAction(entry, std::move(completed));
            dynamic_cast<IVideo&>(*entry->Provider).ShowVideo(entry, analyticsLocation);
        } else {
            adsInstance.AddInterstitialAction(entry, std::move(completed));
            dynamic_cast<IInterstitial&>(*entry->Provider).ShowInterstitial(entry, analyticsLocation);
        }
        // `completed` has been moved away by now, so the loop must not go on to another provider.
        return true;
    }
    return false;
}

// The regular list is searched first. A crosspromo position counts from 0 within its own list.
int AdController::GetWaterfallOrder(const AttributedProvider& attrProvider) const {
    const int regular = IndexIn(waterfallRegular, attrProvider);
    return regular >= 0 ? regular : IndexIn(waterfallCrosspromo, attrProvider);
}

void AdController::DidCacheSuccess(const AttributedProvider& attrProvider, int64_t elapsedTime,
                                   const Executor& executor) {
    LogCacheSuccess(attrProvider, elapsedTime, GetWaterfallOrder(attrProvider), WaterfallSize());
    if (_video)
        AdsLogger::LogFormat("Remove provider {0} from blacklist. {1}", attrProvider.ProviderId(), attrProvider);
    blacklist.Remove(attrProvider.ProviderId());
    // Without an executor no run is waiting, so the log line and the blacklist are all there is to
    // update. With one, stopping it keeps the run from asking the next provider when an ad is
    // already there.
    if (!executor) return;
    AdsLogger::Log(attrProvider.GetAdType(), "Stopping waterfall.");
    executor->Stop();
}

void AdController::DidCacheFail(const AttributedProvider& attrProvider, int64_t elapsedTime, const Executor& executor,
                                AdType run) {
    LogCacheFail(attrProvider, elapsedTime, GetWaterfallOrder(attrProvider), WaterfallSize());
    if (_video)
        AdsLogger::LogFormat("Remove provider {0} from blacklist. {1}", attrProvider.ProviderId(), attrProvider);
    blacklist.Remove(attrProvider.ProviderId());
    // The run that made the request goes on, unless its time-out already moved it on.
    if (executor) executor->Execute([run] { Ads::TryToCacheNextAd(run); });
}

void AdController::DidViewError(const AttributedProvider& attrProvider, const std::string& location,
                                int64_t viewDuration) {
    LogViewError(attrProvider, location, viewDuration, GetWaterfallOrder(attrProvider), WaterfallSize());
    // A failed view and a closed one both start caching again, so that a later Show has an ad to
    // find. The other view callbacks of this controller only log.
    Ads::CacheAd(attrProvider.GetAdType());
}

void AdController::DidViewStart(const AttributedProvider& attrProvider, const std::string& location,
                                int64_t viewDuration) {
    LogViewStart(attrProvider, location, viewDuration, GetWaterfallOrder(attrProvider), WaterfallSize());
}

void AdController::DidViewClose(const AttributedProvider& attrProvider, const std::string& location,
                                int64_t viewDuration) {
    LogViewClose(attrProvider, location, viewDuration, GetWaterfallOrder(attrProvider), WaterfallSize());
    Ads::CacheAd(attrProvider.GetAdType());
}

void AdController::DidViewClick(const AttributedProvider& attrProvider, const std::string& location) {
    LogViewClick(attrProvider, location, GetWaterfallOrder(attrProvider), WaterfallSize());
}

void AdController::DidViewReward(const AttributedProvider& attrProvider, const std::string& location) {
    LogViewReward(attrProvider, location, GetWaterfallOrder(attrProvider), WaterfallSize());
}

void AdController::DidViewNoReward(const AttributedProvider& attrProvider, const std::string& location) {
    LogViewNoReward(attrProvider, location, GetWaterfallOrder(attrProvider), WaterfallSize());
}

// ---- Banners ----

void BannerController::SetupBannersWaterfall(AttributedProviders list) {
    // Comes before the list is replaced, so that late answers to requests from the old list are
    // closed by DidLoadFinish. A banner already shown stays up.
    InvalidateLoadingProviders();
    bannersWaterfall = std::move(list);
    bannerWaterfallIndex = 0;
}

// A loading provider becomes Invalidated and not Idle, because its answer is still to come:
// DidLoadFinish closes that banner and only then sets Idle. The stopped executors stay in the map,
// so until the answer comes LoadAvailableBanner passes the provider over.
void BannerController::InvalidateLoadingProviders() {
    for (auto& [provider, state] : bannersState)
        if (state == BannerProviderState::Loading) state = BannerProviderState::Invalidated;
    for (auto& [provider, executor] : executors)
        if (executor) executor->Stop();
}

void BannerController::LoadBanner(const std::string& analyticsLocation, int width, int height) {
    currentAnalyticsLocation = analyticsLocation;
    currentWidth = width;
    currentHeight = height;
    StopLoadingBanners();
    bannerWaterfallIndex = 0;
    // Has to follow StopLoadingBanners, which clears the flag; set earlier, it would be false
    // again and TryToLoadNextBanner would give up.
    isAllowedLoadingBanner = true;
    TryToLoadNextBanner();
}

// Covers both the banner on the screen and those still on their way: an answer that comes later
// finds its provider Invalidated, and its banner is closed. LoadBanner is what allows loading
// again.
void BannerController::StopLoadingBanners() {
    AdsLogger::Log(Ad::Banner, "Closing currently opened banner");
    isAllowedLoadingBanner = false;
    InvalidateLoadingProviders();
    StopReloader();
    CloseCurrentBanner();
}

void BannerController::StopReloader() {
    if (bannerReloader) bannerReloader->Stop();
    bannerReloader = nullptr;
}

// CloseBanner accepts null, so this can be called when no banner is shown.
void BannerController::CloseCurrentBanner() {
    CloseBanner(currentBannerAttrProvider);
    currentBannerAttrProvider = nullptr;
}

// Unlike CanShow, it sets no limit on impressions and no interval between them.
bool BannerController::CanLoadBanner() {
    const AdsConfig config = Ads::Config();
    const auto refuse = [](const char* message) {
        AdsLogger::Log(Ad::Banner, message);
        return false;
    };
    if (!config.enable) return refuse("Cant load Banner: ads disable");
    if (!config.bannersEnable) return refuse("Cant load banner: banner disable");
    if (ads.firstSession() && !config.bannersAllowFirstSession) return refuse("Cant load banner in first session");
    if (!config.bannersShowForPayingUser && Ads::PayingUser()) return refuse("Cant load banner for paying user");
    AdsLogger::Log(Ad::Banner, "banners can be loaded");
    return true;
}

// One step of the loading loop, used for the start, a skipped provider, a failure, a time-out and
// a reload. The shown banner is closed before it is known whether another will load, so a refusal
// or the end of the waterfall leaves no banner on the screen.
void BannerController::TryToLoadNextBanner() {
    CloseCurrentBanner();
    AdsLogger::Log(Ad::Banner, "Try to load next banner");
    if (!CanLoadBanner()) return AdsLogger::Log(Ad::Banner, "cant load banner");
    if (!isAllowedLoadingBanner) return AdsLogger::Log(Ad::Banner, "failed to load banner, closed by client");
    AdsLogger::Log(Ad::Banner, "will try to load next Banner");
    LoadAvailableBanner();
}

// The index moves on with each provider taken and does not wrap around. LoadBanner,
// SetupBannersWaterfall and the reloader set it back to 0.
AttributedProviderPtr BannerController::GetNextBannerProvider() {
    if (bannerWaterfallIndex >= static_cast<int>(bannersWaterfall.size())) return nullptr;
    return bannersWaterfall[bannerWaterfallIndex++];
}

// Skips a provider by calling TryToLoadNextBanner, which comes back here for the next entry. The
// index has moved on each time, so the recursion ends at the latest when the list is used up.
void BannerController::LoadAvailableBanner() {
    AdsLogger::Log(Ad::Banner, "available providers " + std::to_string(bannersWaterfall.size()));
    const AttributedProviderPtr entry = GetNextBannerProvider();
    if (!entry) return AdsLogger::Log(Ad::Banner, "Failed to show banner: waterfall reached its end");
    IProvider* network = entry->Provider;
    const auto state = bannersState.find(network);
    const auto pending = executors.find(network);
    // A provider is free when it has no executor and its state is Idle or not yet recorded. One
    // that timed out is still not free: its answer may yet come, and could be taken for the answer
    // to a new request.
    if ((pending != executors.end() && pending->second) ||
        (state != bannersState.end() && state->second != BannerProviderState::Idle)) {
        AdsLogger::LogFormat(Ad::Banner, "Skipping for [{0}]: provider has a pending request", *entry);
        return TryToLoadNextBanner();
    }
    if (!dynamic_cast<IBanner*>(network)) {
        AdsLogger::LogFormat(Ad::Banner, "Provider {0} does not support banner ads", entry->ProviderId());
        return TryToLoadNextBanner();
    }
    if (!isAllowedLoadingBanner) {
        AdsLogger::Log(Ad::Banner, "Failed to show banner: closed (dropping banner loop)");
        return InvalidateLoadingProviders();
    }
    // Replaces the timer of an earlier request, so that DidLoadFinish measures from this one.
    timers[network] = {};
    const int64_t timeout = Ads::Config().bannersCacheTimeout;
    const Executor executor = std::make_shared<OneTimeExecutor>(ads);
    executor->ExecuteWithDelay(
        [this, entry, timeout] {
            // Asked before `this` is used, since the action runs after a delay and the ads may be
            // gone by then.
            if (Ads::IsValid()) DidLoadTimeout(entry, timeout);
        },
        static_cast<float>(timeout));
    // In the map before loading starts, because a provider may answer inside ShowBanner, and
    // DidLoadFinish then looks the executor up at once.
    executors[network] = executor;
    LoadBannerWithAttrProvider(entry);
}

void BannerController::LoadBannerWithAttrProvider(const AttributedProviderPtr& entry) {
    ads.InitializeProvider(*entry);
    AdsLogger::LogFormat(Ad::Banner, "loading banner for {0}", *entry);
    LogViewRequest(*entry, currentAnalyticsLocation);
    // Also set before ShowBanner: an answer given inside that call is accepted only in the Loading
    // state, and in another state its banner would be closed.
    bannersState[entry->Provider] = BannerProviderState::Loading;
    dynamic_cast<IBanner&>(*entry->Provider)
        .ShowBanner(entry, currentAnalyticsLocation, BannerAdPosition::BottomCenter, currentWidth, currentHeight);
}

// Moves on without cancelling the slow provider: its state stays Loading and its executor stays in
// the map. A late success can therefore still be accepted by DidLoadFinish, which may then have
// two banners to choose from.
void BannerController::DidLoadTimeout(const AttributedProviderPtr& entry, int64_t elapsedTime) {
    AdsLogger::Log(Ad::Banner, "Banner timeout for " + entry->ToString());
    LogTimeout(entry.get(), elapsedTime);
    TryToLoadNextBanner();
}

// Settles a provider's answer: logs it, turns it away if the request was invalidated or banners
// were closed, goes on to the next provider after a failure, and otherwise keeps the banner or the
// better of two. Each path that finds a state leaves the provider Idle with no executor, so that
// it can be asked again.
void BannerController::DidLoadFinish(const AttributedProviderPtr& entry, const std::string& analyticsLocation,
                                     bool displayed) {
    AdsLogger::LogFormat(Ad::Banner, "Received callback for {0} with {1} show status", *entry,
                         displayed ? "success" : "failure");
    IProvider* network = entry->Provider;
    // Stays -1 in the log when the provider has no timer.
    int64_t elapsed = -1;
    if (const auto timer = timers.find(network); timer != timers.end())
        elapsed = timer->second.ElapsedMilliseconds();
    else
        AdsLogger::LogFormat("Could not find timer for {0}", *entry);
    const int position = GetWaterfallOrder(*entry), size = static_cast<int>(bannersWaterfall.size());
    if (displayed)
        LogViewStart(*entry, analyticsLocation, elapsed, position, size);
    else
        LogViewError(*entry, analyticsLocation, elapsed, position, size);

    const auto state = bannersState.find(network);
    if (state == bannersState.end()) {
        AdsLogger::LogWarningFormat(Ad::Banner, "Invalid bannersState; this should not happen: close for safety");
        return CloseBanner(entry);
    }
    const auto pending = executors.find(network);
    if (pending == executors.end()) {
        AdsLogger::LogWarningFormat(Ad::Banner, "Invalid executor; this should not happen: close for safety");
        CloseBanner(entry);
        state->second = BannerProviderState::Idle;
        return;
    }
    // Emptying the slot marks the request as answered. A second answer to it finds the state Idle,
    // not Loading, and a null executor, so it ends in the branch below, where its banner is
    // closed.
    const Executor executor = std::exchange(pending->second, nullptr);
    if (state->second != BannerProviderState::Loading) {
        AdsLogger::LogWarningFormat(Ad::Banner, "Provider is invalidated: close banner");
        CloseBanner(entry);
        state->second = BannerProviderState::Idle;
        if (executor) executor->Stop();
        return;
    }
    state->second = BannerProviderState::Idle;
    if (!executor) {
        AdsLogger::Log(Ad::Banner, "Banner executor was finalized: this banner shouldn't appear; closing");
        return CloseBanner(entry);
    }
    if (!isAllowedLoadingBanner) {
        AdsLogger::Log(Ad::Banner, "Banner closed: should cancel this banner and not try next attributedProvider");
        CloseBanner(entry);
        executor->Stop();
        return;
    }
    if (!displayed) {
        AdsLogger::Log(Ad::Banner, "Banner failed displaying: go to next");
        // Going through the executor keeps the loop single: if the time-out has already moved on
        // to the next provider, this failure does not start another attempt.
        executor->Execute([this] { TryToLoadNextBanner(); });
        return;
    }
    // The banner is up, so the time-out must no longer replace it with the next provider's.
    executor->Stop();
    if (!currentBannerAttrProvider) {
        AdsLogger::Log(Ad::Banner, "Banner displayed with success: " + entry->ToString());
        currentBannerAttrProvider = entry;
        return SetupBannerReloader();
    }
    // Two banners are up, as when a provider answers after its time-out. The list is in order of
    // priority, so the one met first stays. With A, B and C in the list and B shown, a late A is
    // met before B and replaces it; an answer from C meets B first, and C is closed.
    for (const AttributedProviderPtr& element : bannersWaterfall) {
        if (element->Equals(entry.get())) {
            AdsLogger::Log(Ad::Banner, "Already showing banner: closing old banner with less priority with " +
                                           currentBannerAttrProvider->ToString());
            CloseBanner(currentBannerAttrProvider);
            currentBannerAttrProvider = entry;
            return SetupBannerReloader();
        }
        if (element == currentBannerAttrProvider) {
            AdsLogger::Log(Ad::Banner,
                           "Already showing banner: closing new banner with less priority with " + entry->ToString());
            return CloseBanner(entry);
        }
    }
    // Neither banner was met in the list, so the one already shown stays and the new one goes.
    AdsLogger::Log(Ad::Banner, "Shown banner is not in waterfall anymore: close it");
    CloseBanner(entry);
}

void BannerController::DidViewClick(const AttributedProvider& attrProvider, const std::string& location) {
    LogViewClick(attrProvider, location, GetWaterfallOrder(attrProvider), static_cast<int>(bannersWaterfall.size()));
}

// Ignores null and providers without banner support. It leaves currentBannerAttrProvider and the
// provider's state as they are, so callers update those themselves.
void BannerController::CloseBanner(const AttributedProviderPtr& entry) {
    if (!entry) return;
    auto* banner = dynamic_cast<IBanner*>(entry->Provider);
    if (!banner) return;
    AdsLogger::Log(Ad::Banner, "Closing banner " + entry->Placement());
    banner->Close(*entry);
    LogViewClose(*entry, currentAnalyticsLocation, ads.GetViewStartElapsedTime(*entry), GetWaterfallOrder(*entry),
                 static_cast<int>(bannersWaterfall.size()));
}

// Runs each time a banner is accepted. The earlier wait is stopped first, so that one reload at
// most is pending and the new banner gets its full time.
void BannerController::SetupBannerReloader() {
    StopReloader();
    bannerReloader = std::make_shared<OneTimeExecutor>(ads);
    bannerReloader->ExecuteWithDelay(
        [this] {
            if (!Ads::IsValid()) return;
            AdsLogger::Log(Ad::Banner, "Triggering reload");
            // Starts again from the top, so that providers of higher priority that failed last
            // time get another chance.
            bannerWaterfallIndex = 0;
            TryToLoadNextBanner();
        },
        static_cast<float>(Ads::Config().bannersReloadWait));
}

int BannerController::GetWaterfallOrder(const AttributedProvider& attrProvider) const {
    return IndexIn(bannersWaterfall, attrProvider);
}

} // namespace Vexlo::Modules
