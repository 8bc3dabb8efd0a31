/*
 * Connects four ad networks to the common Ads layer: load and play answers from AdNetwork become
 * the DidCache and DidView reports that Ads receives. A provider is registered, then initialized
 * with the placement lists and the current consent, and after that takes cache and show calls.
 * Show calls store the requesting entry and its analytics location first, because the later
 * callbacks need them to build their reports. EngineAds and VungleProvider keep them per placement
 * and use the placement lists to tell interstitials from videos. AppLovinProvider instead sends
 * itself event texts through the frame loop and a scene component, while Facebook keeps its own
 * loaded flags next to the network's readiness.
 */
#include "services/ads/AdProviders.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/services/GDPRHelper.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scenes.h"
#include "platform/ads/AdNetworks.h"
#include "services/ads/Ads.h"

namespace Vexlo::Modules {

// Both platform entries are described as fields, but the Config functions below read just
// _AndroidConfig.
DESCRIBE(EngineAdsData::EngineAdsConfig, FIELDS(GameId))
DESCRIBE(EngineAdsData, FIELDS(_iOSConfig, _AndroidConfig))

namespace AdsModule {
DESCRIBE(VungleData::VungleConfig, FIELDS(AppId))
DESCRIBE(VungleData, FIELDS(_iOSConfig, _AndroidConfig))
DESCRIBE(AppLovinData::AppLovinConfig, FIELDS(AppKey))
DESCRIBE(AppLovinData, FIELDS(_iOSConfig, _AndroidConfig))
DESCRIBE(FacebookData::FacebookConfig)
DESCRIBE(FacebookData, FIELDS(_iOSConfig, _AndroidConfig))
DESCRIBE(AppLovinCallbackReceiver, ADDED_BY_CODE, METHODS(onAppLovinEventReceived))
} // namespace AdsModule

namespace {

using Ad = AdType;
using Platform::AdNetwork;
using Consent = GDPRHelper::GDPRConsentStatus;
using EventId = AdsModule::AppLovinCallbackReceiver::AppLovinEventId;

// Each Data type gets its own static holder, so a successful load happens once per type and is
// reused. A load that gives nothing leaves the holder empty, so the next call tries again; callers
// must handle a null result.
template <class Data> const Data* Asset() {
    static Ref<Data> held;
    if (!held) held = ModuleData::Load<Data>();
    return held.Get();
}

bool Contains(const std::vector<std::string>& list, const std::string& placement) {
    return std::ranges::find(list, placement) != list.end();
}

// Absence is silent and gives a value-initialized result: false for a flag map, an empty string
// for a location map, a null pointer for an entry map. Callers rely on this to treat "not
// recorded" like "no". Using find rather than operator[] keeps the lookup from adding entries.
template <class Map> typename Map::mapped_type Lookup(const Map& map, const std::string& placement) {
    const auto found = map.find(placement);
    return found != map.end() ? found->second : typename Map::mapped_type();
}

/// The entry stored for the placement; when there is none, the warning (with "{0}" for the placement) and an empty one.
template <class Map>
typename Map::mapped_type LookupOrWarn(const Map& map, const std::string& placement, std::string_view warning) {
    if (const auto found = map.find(placement); found != map.end()) return found->second;
    AdsLogger::LogWarningFormat(warning, placement);
    return typename Map::mapped_type();
}

// Returns a reference, so the fallback for a missing key has to be a static list; a local one
// would be gone by the time the caller copies it.
const std::vector<std::string>& Under(const PlacementsMap& placements, const char* key) {
    static const std::vector<std::string> none;
    const auto found = placements.find(key);
    return found != placements.end() ? found->second : none;
}

} // namespace

EngineAdsData::EngineAdsConfig EngineAdsData::Config() {
    // The asset's entry is copied, so later changes to config leave the shared asset untouched.
    // Without an asset the function carries on with an empty config instead of failing.
    EngineAdsConfig config = Asset<EngineAdsData>() ? Asset<EngineAdsData>()->_AndroidConfig : EngineAdsConfig{};
    // Runs after the asset value is in place, so whatever this call writes into GameId takes
    // precedence over the asset.
    ProviderData::LoadProviderConfig("engineads", "gameId", config.GameId);
    return config;
}

namespace AdsModule {

VungleData::VungleConfig VungleData::Config() {
    VungleConfig config = Asset<VungleData>() ? Asset<VungleData>()->_AndroidConfig : VungleConfig{};
    // Same order as for the engine network: asset value first, provider config second.
    // VungleProvider::Initialize refuses to start when the result is still empty.
    ProviderData::LoadProviderConfig("vungle", "appId", config.AppId);
    return config;
}

AppLovinData::AppLovinConfig AppLovinData::Config() {
    AppLovinConfig config = Asset<AppLovinData>() ? Asset<AppLovinData>()->_AndroidConfig : AppLovinConfig{};
    // AppLovinProvider::Initialize trims the resulting key before it hands it to the network, so
    // surrounding whitespace does no harm there.
    ProviderData::LoadProviderConfig("applovin", "key", config.AppKey);
    return config;
}

// Matching is exact and case-sensitive. Several texts may share one id: "USERCLOSEDEARLY" becomes
// REWARDREJECTED, which the provider reports as a video without a reward. A text that is not in
// the table becomes NONE, which CallbackHandler ignores.
AppLovinCallbackReceiver::AppLovinEventId AppLovinCallbackReceiver::Parse(const std::string& text) {
    static const std::map<std::string, AppLovinEventId> ids = {
        {"LOADEDINTER", AppLovinEventId::LOADEDINTER},
        {"LOADEDREWARDED", AppLovinEventId::LOADEDREWARDED},
        {"LOADINTERFAILED", AppLovinEventId::LOADINTERFAILED},
        {"LOADREWARDEDFAILED", AppLovinEventId::LOADREWARDEDFAILED},
        {"DISPLAYEDINTER", AppLovinEventId::DISPLAYEDINTER},
        {"DISPLAYEDREWARDED", AppLovinEventId::DISPLAYEDREWARDED},
        {"CLICKED", AppLovinEventId::CLICKED},
        {"HIDDENINTER", AppLovinEventId::HIDDENINTER},
        {"HIDDENREWARDED", AppLovinEventId::HIDDENREWARDED},
        {"VIDEOBEGAN", AppLovinEventId::VIDEOBEGAN},
        {"VIDEOSTOPPED", AppLovinEventId::VIDEOSTOPPED},
        {"REWARDAPPROVED", AppLovinEventId::REWARDAPPROVED},
        {"REWARDREJECTED", AppLovinEventId::REWARDREJECTED},
        {"REWARDTIMEOUT", AppLovinEventId::REWARDREJECTED},
        {"USERCLOSEDEARLY", AppLovinEventId::REWARDREJECTED},
        {"REWARDAPPROVEDINFO", AppLovinEventId::REWARDREJECTED}};
    const auto found = ids.find(text);
    return found != ids.end() ? found->second : AppLovinEventId::NONE;
}

// Send looks for receivers when its posted task runs, possibly after a scene change. The object
// therefore has to survive scene switches, or the events of an ad still on screen would find
// nobody.
void AppLovinCallbackReceiver::OnCreated() {
    GetObject().SetName("AppLovinCallbackReceiver");
    GetObject().KeepAcrossScenes();
}

// EventReceived is static, so the component needs no link to the provider that listens. Without a
// listener the text is dropped unparsed.
void AppLovinCallbackReceiver::onAppLovinEventReceived(const std::string& text) {
    if (EventReceived.Count() > 0) EventReceived.Raise(Parse(text));
}

} // namespace AdsModule

// ---- What the networks share ----

bool AdNetworkProvider::HasVideoAvailable(const AttributedProvider& attrProvider) {
    return AdNetwork::Get(Id()).IsReady(attrProvider.Placement());
}

bool AdNetworkProvider::HasInterstitialAvailable(const AttributedProvider& attrProvider) {
    return AdNetwork::Get(Id()).IsReady(attrProvider.Placement());
}

// Just two states are singled out; the default turns the rest, such as ConsentNotApplicable, into
// "granted". Mind the difference from AppLovinProvider::Consents, where an unknown status counts
// as a refusal rather than as "unknown".
std::string AdNetworkProvider::ConsentFor(int status) {
    switch (static_cast<Consent>(status)) {
    case Consent::ConsentUnknown: return "unknown";
    case Consent::ConsentNotGranted: return "denied";
    default: return "granted";
    }
}

// Consent is read at the moment of the call, so a status that changes afterwards does not reach
// the network through this call. AppLovinProvider does not use this helper, because it maps
// consent differently.
void AdNetworkProvider::StartNetwork(const std::string& key) {
    AdNetwork::Get(Id()).Start(ConsentFor(static_cast<int>(GDPRHelper::GetCurrentConsentStatus())), key);
}

// ---- The engine maker's network ----

void EngineAds::Register() {
    Ads::RegisterProvider(std::make_shared<EngineAds>());
}

// Replaces the three lists as a whole; a kind with no key in the map ends up with an empty list.
// OnAdReady, OnAdDidStart and OnAdDidFinish decide by these lists what kind of ad they are dealing
// with.
void EngineAds::UpdatePlacements(const PlacementsMap& allPlacements) {
    bannerPlacements = Under(allPlacements, Ads::RegularBannersKey);
    interstitialPlacements = Under(allPlacements, Ads::RegularInterstitialsKey);
    videoPlacements = Under(allPlacements, Ads::RegularVideosKey);
}

// The lists must be filled before the loads start, since the loop walks them and OnAdReady checks
// bannerPlacements. _initialized means that the loads were requested, not that an ad has arrived.
void EngineAds::Initialize(const PlacementsMap& allPlacements) {
    UpdatePlacements(allPlacements);
    StartNetwork(EngineAdsData::Config().GameId);
    AdNetwork& network = AdNetwork::Get(Id());
    // The network loads its placements by itself.
    for (const auto* list : {&bannerPlacements, &interstitialPlacements, &videoPlacements})
        for (const std::string& placement : *list)
            network.Load(placement, WhileAlive([this, placement](bool loaded) {
                             // Success can release a banner that was waiting for this placement. A
                             // failure is just logged and leaves bannerIsReady as it was.
                             if (loaded)
                                 OnAdReady(placement);
                             else
                                 OnAdDidError("no fill for " + placement);
                         }));
    _initialized = true;
}

void EngineAds::ShowVideo(AttributedProviderPtr attrProvider, const std::string& analyticsLocation) {
    Show(attrProvider, analyticsLocation, true);
}

void EngineAds::ShowInterstitial(AttributedProviderPtr attrProvider, const std::string& analyticsLocation) {
    Show(attrProvider, analyticsLocation, false);
}

// Shared by videos and interstitials; the flag picks which pair of maps receives the entry and the
// location. Both must be stored before OnAdDidStart, which reads them back by placement, as
// OnAdDidFinish does when the play ends.
void EngineAds::Show(const AttributedProviderPtr& attrProvider, const std::string& location, bool video) {
    const std::string placement = attrProvider->Placement();
    (video ? videoAttrProvider : interstitialAttrProvider)[placement] = attrProvider;
    (video ? videoAnalyticsLocation : interstitialAnalyticsLocation)[placement] = location;
    OnAdDidStart(placement);
    // Once the outcome is reported, the same placement is loaded again so that it can be shown
    // another time. The report comes first, and a failed reload passes without a log line.
    AdNetwork::Get(Id()).Play(placement, video, WhileAlive([this, placement](AdNetwork::Outcome outcome, bool) {
                                  OnAdDidFinish(placement, static_cast<int>(outcome));
                                  AdNetwork::Get(Id()).Load(placement, WhileAlive([this, placement](bool loaded) {
                                                                if (loaded) OnAdReady(placement);
                                                            }));
                              }));
}

// A banner can be asked for before the load made by Initialize has come back. The work is
// therefore packed into an action that either runs now or waits for OnAdReady. Position and size
// are not used for this network.
void EngineAds::ShowBanner(AttributedProviderPtr attrProvider, const std::string& analyticsLocation, BannerAdPosition,
                           int, int) {
    const std::string placement = attrProvider->Placement();
    AdsLogger::Log("[EngineAds] Loading banner with placement: " + placement);
    // Captures copies of everything it needs, because it may run long after ShowBanner has
    // returned and its reference parameters are gone.
    auto load = [this, placement, attrProvider, analyticsLocation] {
        AdNetwork::Get(Id()).Load(placement,
                                  WhileAlive([this, placement, attrProvider, analyticsLocation](bool loaded) {
                                      if (!loaded) {
                                          AdsLogger::Log("[EngineAds] Failed banner with placement: " + placement);
                                          return Ads::DidViewError(Ad::Banner, attrProvider, analyticsLocation);
                                      }
                                      AdsLogger::Log("[EngineAds] Loaded banner with placement: " + placement);
                                      AdsLogger::Log("[EngineAds] Displayed banner with placement: " + placement);
                                      // Set only after a successful load, so Close has a banner to
                                      // report as hidden just when one was really shown.
                                      shownBanner = placement;
                                      Ads::DidViewStart(Ad::Banner, attrProvider, analyticsLocation);
                                  }));
    };
    // A placement with no flag yet reads as false. Example: for a banner "b" asked for too early,
    // the action is stored; OnAdReady("b") then sets the flag and runs it, and a further
    // ShowBanner for "b" loads at once.
    if (Lookup(bannerIsReady, placement)) return load();
    AdsLogger::Log("[EngineAds] Banner not ready yet; wait for it: " + placement);
    // One action is kept per placement, so a second request made before the banner is ready
    // replaces the first, and just the latest one is carried out.
    bannerOnReadyActions[placement] = std::move(load);
}

// The placement passed in serves the first log line; the second names the banner that was shown.
// The exchange empties shownBanner, so closing twice logs the hiding once.
void EngineAds::Close(const AttributedProvider& attrProvider) {
    AdsLogger::Log("[EngineAds] Closing banner with placement: " + attrProvider.Placement());
    // There is one banner, whichever placement closes it; hiding it is no report of its own.
    if (!shownBanner.empty())
        AdsLogger::Log("[EngineAds] Banner hidden with placement: " + std::exchange(shownBanner, std::string()));
}

void EngineAds::OnAdReady(const std::string& placement) {
    AdsLogger::Log("[EngineAds] Ready: " + placement);
    // Videos and interstitials need nothing beyond the log line, because their availability is
    // asked of the network directly in HasVideoAvailable and HasInterstitialAvailable.
    if (!Contains(bannerPlacements, placement)) return;
    bannerIsReady[placement] = true;
    // The action is taken out of the map before it runs, so it runs once even if OnAdReady is
    // called again for the placement. If nobody was waiting, operator[] creates an empty function,
    // which tests false and is not called.
    if (std::function<void()> waiting = std::exchange(bannerOnReadyActions[placement], nullptr)) waiting();
}

void EngineAds::OnAdDidError(const std::string& message) {
    AdsLogger::Log("[EngineAds] Error: " + message);
}

// The flag must name the same kind under which Show stored the entry, since the two maps are
// separate.
AttributedProviderPtr EngineAds::AttrProviderOf(const std::string& placement, bool video) const {
    return video ? LookupOrWarn(videoAttrProvider, placement,
                                "[EngineAds] Could not find video attributed provider for placement {0}")
                 : LookupOrWarn(interstitialAttrProvider, placement,
                                "[EngineAds] Could not find interstitial attributed provider for placement {0}");
}

std::string EngineAds::LocationOf(const std::string& placement, bool video) const {
    return video ? LookupOrWarn(videoAnalyticsLocation, placement,
                                "[EngineAds] Could not find video analytics location for placement {0}")
                 : LookupOrWarn(interstitialAnalyticsLocation, placement,
                                "[EngineAds] Could not find interstitial analytics location for placement {0}");
}

void EngineAds::OnAdDidStart(const std::string& placement) {
    AdsLogger::Log("[EngineAds] Started: " + placement);
    // A placement listed for both kinds counts as an interstitial.
    if (Contains(interstitialPlacements, placement))
        Ads::DidViewStart(Ad::Interstitial, AttrProviderOf(placement, false), LocationOf(placement, false));
    else if (Contains(videoPlacements, placement))
        Ads::DidViewStart(Ad::Video, AttrProviderOf(placement, true), LocationOf(placement, true));
}

// result is an AdNetwork::Outcome carried as an int. The kind is worked out again from the lists,
// with interstitials first as in OnAdDidStart, so that start and finish are reported for the same
// kind.
void EngineAds::OnAdDidFinish(const std::string& placement, int result) {
    AdsLogger::LogFormat("[EngineAds] Finished: {0} {1}", placement, result);
    const auto outcome = static_cast<AdNetwork::Outcome>(result);
    if (Contains(interstitialPlacements, placement)) {
        const AttributedProviderPtr entry = AttrProviderOf(placement, false);
        const std::string location = LocationOf(placement, false);
        if (outcome == AdNetwork::Outcome::Failed)
            Ads::DidViewError(Ad::Interstitial, entry, location);
        else
            Ads::DidViewClose(Ad::Interstitial, entry, location);
    } else if (Contains(videoPlacements, placement)) {
        // Entry and location are held as local copies, so the reports that follow agree even if
        // one of them leads to a new show of the same placement.
        const AttributedProviderPtr entry = AttrProviderOf(placement, true);
        const std::string location = LocationOf(placement, true);
        // A failed video gives a lone error report with no close. Finished gives a reward and then
        // a close; another outcome gives no reward and then a close. The reward decision thus
        // comes before the close.
        if (outcome == AdNetwork::Outcome::Failed) return Ads::DidViewError(Ad::Video, entry, location);
        if (outcome == AdNetwork::Outcome::Finished)
            Ads::DidViewReward(Ad::Video, entry, location);
        else
            Ads::DidViewNoReward(Ad::Video, entry, location);
        Ads::DidViewClose(Ad::Video, entry, location);
    }
}

// ---- The playable-event network ----

void VungleProvider::Register() {
    Ads::RegisterProvider(std::make_shared<VungleProvider>());
}

// Takes no banner list, because this provider handles just videos and interstitials.
void VungleProvider::UpdatePlacements(const PlacementsMap& allPlacements) {
    interstitialPlacements = Under(allPlacements, Ads::RegularInterstitialsKey);
    videoPlacements = Under(allPlacements, Ads::RegularVideosKey);
}

void VungleProvider::Initialize(const PlacementsMap& allPlacements) {
    // Start-up spans two steps, so two flags are needed: initializing covers the time until
    // OnInitialized runs, and _initialized the time after it. Testing just the second would let a
    // quick second call start the network twice.
    if (_initialized || initializing)
        return AdsLogger::Warning("Vungle provider was already initialized or is being initialized");
    initializing = true;
    UpdatePlacements(allPlacements);
    const std::string appId = AdsModule::VungleData::Config().AppId;
    // Without an appId the network is not started and _initialized stays false, so Cache answers
    // with DidCacheFail.
    if (appId.empty()) return Log::Error("[Vungle] appId not defined!");
    StartNetwork(appId);
    // Completion is posted to the frame loop instead of being set directly, so Initialize returns
    // before the provider counts as ready. Cache requests made in between are answered with a
    // failure.
    Engine::FrameLoop::Post(WhileAlive([this] { OnInitialized(); }));
}

void VungleProvider::OnInitialized() {
    AdsLogger::Log("Vungle SDK was initialized");
    initializing = false;
    _initialized = true;
}

// A placement may be in both lists. OnAdStarted and OnAdFinished ask this question first and then
// treat it as a video, the opposite of EngineAds, where the interstitial list wins.
bool VungleProvider::IsVideo(const std::string& placement) const {
    return Contains(videoPlacements, placement);
}

bool VungleProvider::IsInterstitial(const std::string& placement) const {
    return Contains(interstitialPlacements, placement);
}

// A request made too early still gets an answer, a cache failure, so the caller is not left
// waiting.
void VungleProvider::Cache(const AttributedProviderPtr& attrProvider, bool video) {
    if (!_initialized) {
        AdsLogger::Warning("Vungle SDK is not initialized yet");
        return Ads::DidCacheFail(video ? Ad::Video : Ad::Interstitial, attrProvider);
    }
    const std::string placement = attrProvider->Placement();
    (video ? videoProviders : interstitialProviders)[placement] = attrProvider;
    // Marks the placement as awaiting an answer, and has to happen before Load, since OnAdPlayable
    // consumes the mark. Two requests for one placement share it: the first answer is reported and
    // clears it, the second is ignored as unrequested.
    pendingCacheRequests.insert(placement);
    AdNetwork::Get(Id()).Load(placement,
                              WhileAlive([this, placement](bool loaded) { OnAdPlayable(placement, loaded); }));
}

void VungleProvider::ShowVideo(AttributedProviderPtr attrProvider, const std::string& analyticsLocation) {
    const std::string placement = attrProvider->Placement();
    AdsLogger::Log("[Vungle] Showing video with placement: " + placement);
    // Entry and location must be in place before OnAdStarted, which looks them up by placement and
    // reports nothing when the entry is missing.
    videoProviders[placement] = attrProvider;
    videoAnalyticsLocations[placement] = analyticsLocation;
    displayingVideo = true;
    OnAdStarted(placement);
    AdNetwork::Get(Id()).Play(placement, true, WhileAlive([this, placement](AdNetwork::Outcome outcome, bool clicked) {
                                  // The outcome is reduced to completed or not: just Finished
                                  // counts as completed. Failed and other outcomes therefore
                                  // arrive as a video without a reward, followed by a close.
                                  OnAdFinished(placement, outcome == AdNetwork::Outcome::Finished, clicked);
                              }));
}

void VungleProvider::ShowInterstitial(AttributedProviderPtr attrProvider, const std::string& analyticsLocation) {
    const std::string placement = attrProvider->Placement();
    AdsLogger::Log("[Vungle] Showing interstitial with placement: " + placement);
    interstitialProviders[placement] = attrProvider;
    interstitialAnalyticsLocations[placement] = analyticsLocation;
    displayingInterstitial = true;
    OnAdStarted(placement);
    AdNetwork::Get(Id()).Play(placement, false, WhileAlive([this, placement](AdNetwork::Outcome outcome, bool clicked) {
                                  OnAdFinished(placement, outcome == AdNetwork::Outcome::Finished, clicked);
                              }));
}

void VungleProvider::OnAdPlayable(const std::string& placement, bool playable) {
    AdsLogger::Log("Vungle.adPlayableEvent placement: " + placement + " playable: " + (playable ? "True" : "False"));
    // The mark is consumed before the entry is looked up, so it does not linger when no entry is
    // found and cannot make a later, unrequested answer look requested.
    const bool pending = pendingCacheRequests.erase(placement) > 0;
    Ad kind;
    AttributedProviderPtr entry;
    // The kind follows from the list and a stored entry together. For a placement in both lists
    // with just an interstitial entry, the video test fails on the null entry and the second
    // branch picks Interstitial. kind is not set in the last branch, which is why that branch must
    // return.
    if (IsVideo(placement) && (entry = Lookup(videoProviders, placement)))
        kind = Ad::Video;
    else if (IsInterstitial(placement) && (entry = Lookup(interstitialProviders, placement)))
        kind = Ad::Interstitial;
    else
        return AdsLogger::Log("Vungle AttributedProvider not found: " + placement);
    if (!pending) return AdsLogger::Log("This call is not a response from a cache request, ignoring...");
    if (playable)
        Ads::DidCacheSuccess(kind, entry);
    else
        Ads::DidCacheFail(kind, entry);
}

void VungleProvider::OnAdStarted(const std::string& placement) {
    AdsLogger::Log("Vungle.onAdStartedEvent placement: " + placement);
    const bool video = IsVideo(placement);
    if (!video && !IsInterstitial(placement)) return;
    // A show that the mediation did not ask for has no entry to report on.
    const AttributedProviderPtr entry = Lookup(video ? videoProviders : interstitialProviders, placement);
    if (!entry) return;
    Ads::DidViewStart(video ? Ad::Video : Ad::Interstitial, entry,
                      Lookup(video ? videoAnalyticsLocations : interstitialAnalyticsLocations, placement));
}

// Reports in a fixed order: click, then reward or its absence, then close. A placement in neither
// list, or one without a stored entry, produces just the log line.
void VungleProvider::OnAdFinished(const std::string& placement, bool completedView, bool clicked) {
    AdsLogger::LogFormat("Vungle.onAdFinishedEvent placement: {0} | completed: {1} | click {2}", placement,
                         completedView, clicked);
    const bool video = IsVideo(placement);
    if (!video && !IsInterstitial(placement)) return;
    const AttributedProviderPtr entry = Lookup(video ? videoProviders : interstitialProviders, placement);
    if (!entry) return;
    const Ad kind = video ? Ad::Video : Ad::Interstitial;
    const std::string location = Lookup(video ? videoAnalyticsLocations : interstitialAnalyticsLocations, placement);
    if (clicked) Ads::DidViewClick(kind, entry, location);
    // The exchange clears the flag while testing it, so one ShowVideo leads to at most one reward
    // decision; a further finish without a new show would report just its click and close. The
    // flag is shared by the video placements, not kept for each.
    if (video && std::exchange(displayingVideo, false)) {
        if (completedView)
            Ads::DidViewReward(kind, entry, location);
        else
            Ads::DidViewNoReward(kind, entry, location);
    }
    if (!video) displayingInterstitial = false;
    Ads::DidViewClose(kind, entry, location);
}

// ---- The event-text network ----

namespace {

/// The network addresses its event texts to the receiver's object, in a later frame.
void Send(const std::string& text) {
    // The text is copied into the task because the caller's string may be gone when it runs.
    // Receivers are searched for at that time, and with none present the text is lost.
    Engine::FrameLoop::Post([text] {
        for (const auto& receiver : Engine::Scenes::FindComponents<AdsModule::AppLovinCallbackReceiver>())
            receiver->onAppLovinEventReceived(text);
    });
}

} // namespace

void AppLovinProvider::Register() {
    Ads::RegisterProvider(std::make_shared<AppLovinProvider>());
}

// The receiver must exist before events are sent, and the handler must be attached before they can
// be reported. EventReceived is static and outlives a provider, so Clear removes earlier handlers;
// otherwise a repeated set-up would report events twice.
void AppLovinProvider::Initialize(const PlacementsMap&) {
    Engine::SceneObject::Create("AppLovinCallbackReceiver")->AddComponent<AdsModule::AppLovinCallbackReceiver>();
    AdsModule::AppLovinCallbackReceiver::EventReceived.Clear();
    AdsModule::AppLovinCallbackReceiver::EventReceived.Add(this, &AppLovinProvider::CallbackHandler);
    // Its SDK knows only yes and no: an unknown answer is no.
    AdNetwork::Get(Id()).Start(Consents(static_cast<int>(GDPRHelper::GetCurrentConsentStatus())) ? "granted" : "denied",
                               Text::Trim(AdsModule::AppLovinData::Config().AppKey));
    _initialized = true;
}

// Consent has to be given or not be required. ConsentUnknown and ConsentNotGranted both yield
// false, which Initialize sends as "denied".
bool AppLovinProvider::Consents(int status) {
    const auto consent = static_cast<Consent>(status);
    return consent == Consent::ConsentGranted || consent == Consent::ConsentNotApplicable;
}

// The event texts carry no placement, so the entry is remembered in a single slot per kind.
// CallbackHandler reports against whatever entry that slot holds when the text arrives.
void AppLovinProvider::CacheInterstitial(AttributedProviderPtr attrProvider) {
    interstitialProvider = attrProvider;
    AdNetwork::Get(Id()).Load(attrProvider->Placement(),
                              [](bool loaded) { Send(loaded ? "LOADEDINTER" : "LOADINTERFAILED"); });
}

void AppLovinProvider::CacheVideo(AttributedProviderPtr attrProvider) {
    videoProvider = attrProvider;
    AdNetwork::Get(Id()).Load(attrProvider->Placement(),
                              [](bool loaded) { Send(loaded ? "LOADEDREWARDED" : "LOADREWARDEDFAILED"); });
}

void AppLovinProvider::ShowInterstitial(AttributedProviderPtr attrProvider, const std::string& analyticsLocation) {
    // The click text does not say which kind of ad was clicked, so the entry is also kept as the
    // last one used, for CLICKED to fall back on. The same goes for the location.
    interstitialProvider = lastProviderUsed = attrProvider;
    interstitialAnalyticsLocation = lastAnalyticsLocation = analyticsLocation;
    AdsLogger::Log("[AppLovin] Showing interstitial with placement: " + attrProvider->Placement());
    Send("DISPLAYEDINTER");
    AdNetwork::Get(Id()).Play(attrProvider->Placement(), false, [](AdNetwork::Outcome, bool clicked) {
        if (clicked) Send("CLICKED");
        Send("HIDDENINTER");
    });
}

void AppLovinProvider::ShowVideo(AttributedProviderPtr attrProvider, const std::string& analyticsLocation) {
    AdsLogger::Log("[AppLovin] Showing video with placement: " + attrProvider->Placement());
    videoProvider = lastProviderUsed = attrProvider;
    videoAnalyticsLocation = lastAnalyticsLocation = analyticsLocation;
    Send("DISPLAYEDREWARDED");
    // Texts are sent as click, reward decision, hidden, which keeps the reward ahead of the close
    // as in the other providers. Example: a clicked video that runs to Finished sends "CLICKED",
    // "REWARDAPPROVED", "HIDDENREWARDED". The lambda captures nothing, so it does not depend on
    // the provider's lifetime.
    AdNetwork::Get(Id()).Play(attrProvider->Placement(), true, [](AdNetwork::Outcome outcome, bool clicked) {
        if (clicked) Send("CLICKED");
        Send(outcome == AdNetwork::Outcome::Finished ? "REWARDAPPROVED" : "USERCLOSEDEARLY");
        Send("HIDDENREWARDED");
    });
}

// Turns a parsed event into a report using the remembered slots. Load events use just the entry,
// while view events add the location stored by the show call.
void AppLovinProvider::CallbackHandler(EventId eventId) {
    switch (eventId) {
    case EventId::LOADEDINTER: return Ads::DidCacheSuccess(Ad::Interstitial, interstitialProvider);
    case EventId::LOADEDREWARDED: return Ads::DidCacheSuccess(Ad::Video, videoProvider);
    case EventId::LOADINTERFAILED: return Ads::DidCacheFail(Ad::Interstitial, interstitialProvider);
    case EventId::LOADREWARDEDFAILED: return Ads::DidCacheFail(Ad::Video, videoProvider);
    case EventId::DISPLAYEDINTER:
        return Ads::DidViewStart(Ad::Interstitial, interstitialProvider, interstitialAnalyticsLocation);
    case EventId::DISPLAYEDREWARDED: return Ads::DidViewStart(Ad::Video, videoProvider, videoAnalyticsLocation);
    case EventId::CLICKED:
        // Show calls set lastProviderUsed, so before the first show it is empty and would be
        // dereferenced here without the test. The kind is taken from the entry itself.
        if (lastProviderUsed) Ads::DidViewClick(lastProviderUsed->GetAdType(), lastProviderUsed, lastAnalyticsLocation);
        return;
    case EventId::HIDDENINTER:
        return Ads::DidViewClose(Ad::Interstitial, interstitialProvider, interstitialAnalyticsLocation);
    case EventId::HIDDENREWARDED: return Ads::DidViewClose(Ad::Video, videoProvider, videoAnalyticsLocation);
    case EventId::REWARDAPPROVED: return Ads::DidViewReward(Ad::Video, videoProvider, videoAnalyticsLocation);
    case EventId::REWARDREJECTED: return Ads::DidViewNoReward(Ad::Video, videoProvider, videoAnalyticsLocation);
    // NONE, VIDEOBEGAN and VIDEOSTOPPED end here: the start and the end of a view are already
    // covered by the displayed and hidden events.
    default: return;
    }
}

// ---- The audience network ----

void Facebook::Register() {
    Ads::RegisterProvider(std::make_shared<Facebook>());
}

// A repeated call returns at once, which also protects the loaded flags from being cleared while
// ads are cached. This network is started with an empty key, and the placement lists are not used.
void Facebook::Initialize(const PlacementsMap&) {
    if (_initialized) return;
    interstitialLoaded.clear();
    videoLoaded.clear();
    EnsureHandler();
    StartNetwork({});
    _initialized = true;
}

// Can be called repeatedly; it creates the object just when none is held. Initialize, Load and
// ShowBanner call it, so loading does not depend on Initialize having made it first.
void Facebook::EnsureHandler() {
    if (m_adHandler) return;
    m_adHandler = Engine::SceneObject::Create("FacebookHandler");
    m_adHandler->KeepAcrossScenes();
}

// Locations are keyed by the entry's ToString, not by its placement. The show methods write under
// that same key just before reading, so a change to one key must be made to the other.
std::string Facebook::LocationOf(const std::map<std::string, std::string>& locations,
                                 const AttributedProvider& attrProvider) const {
    const auto found = locations.find(attrProvider.ToString());
    if (found != locations.end()) return found->second;
    AdsLogger::Warning("[FacebookAds] Could not find analytics location for " + attrProvider.ToString());
    return "";
}

void Facebook::CacheInterstitial(AttributedProviderPtr attrProvider) {
    const std::string placement = attrProvider->Placement();
    // A placement whose flag is still set is not loaded again, and no further cache report
    // follows. The flag drops when the ad is shown, which makes a new load possible.
    if (Lookup(interstitialLoaded, placement))
        return AdsLogger::LogFormat("[FacebookAds] Interstitial for placement {0} is already loaded.", placement);
    Load(interstitialLoaded, Ad::Interstitial, attrProvider,
         {"[FacebookAds] Interstitial was loaded. placementId={0}",
          "[FacebookAds] Interstitial failed to load. placementId={0} error={1}: "});
}

void Facebook::CacheVideo(AttributedProviderPtr attrProvider) {
    const std::string placement = attrProvider->Placement();
    if (Lookup(videoLoaded, placement)) return;
    Load(videoLoaded, Ad::Video, attrProvider,
         {"[FacebookAds] rewarded video was loaded. placementId={0}",
          "[FacebookAds] rewarded video failed to load. placementId={0} error={1}"});
}

// loadedOf is captured by reference and written when the answer arrives, so it must be a map that
// lives as long as the provider; both callers pass a member. The texts are captured by value
// because the caller's temporary is gone by then.
void Facebook::Load(std::map<std::string, bool>& loadedOf, AdType kind, const AttributedProviderPtr& attrProvider,
                    LoadTexts texts) {
    const std::string placement = attrProvider->Placement();
    EnsureHandler();
    AdNetwork::Get(Id()).Load(placement, WhileAlive([&loadedOf, kind, placement, attrProvider, texts](bool loaded) {
                                  // The result is stored before the report goes out, so code that
                                  // reacts to DidCacheSuccess by asking for availability already
                                  // finds the flag set. A failure also leaves an entry, with the
                                  // value false.
                                  loadedOf[placement] = loaded;
                                  if (loaded) {
                                      AdsLogger::LogFormat(texts.loaded, placement);
                                      Ads::DidCacheSuccess(kind, attrProvider);
                                  } else {
                                      AdsLogger::LogWarningFormat(texts.failed, placement, "no fill");
                                      Ads::DidCacheFail(kind, attrProvider);
                                  }
                              }));
}

// Both sides must agree: the flag says that this provider loaded the ad and has not shown it
// since, and the network says that it can be played now. An unknown placement reads as false and
// the network is not asked.
bool Facebook::HasInterstitialAvailable(const AttributedProvider& attrProvider) {
    return Lookup(interstitialLoaded, attrProvider.Placement()) &&
           AdNetwork::Get(Id()).IsReady(attrProvider.Placement());
}

bool Facebook::HasVideoAvailable(const AttributedProvider& attrProvider) {
    return Lookup(videoLoaded, attrProvider.Placement()) && AdNetwork::Get(Id()).IsReady(attrProvider.Placement());
}

void Facebook::ShowInterstitial(AttributedProviderPtr attrProvider, const std::string& analyticsLocation) {
    interstitialAnalyticsLocations[attrProvider->ToString()] = analyticsLocation;
    const std::string placement = attrProvider->Placement();
    // Tests for an entry, which Load creates with its first answer, so a placement without an
    // answered load is left without any report.
    if (!interstitialLoaded.contains(placement)) return;
    AdsLogger::Log("[FacebookAds] Showing interstitial with placement: " + placement);
    // Cleared before playing, so the ad no longer counts as available while it is on screen and
    // CacheInterstitial may request the next one.
    interstitialLoaded[placement] = false;
    const std::string location = LocationOf(interstitialAnalyticsLocations, *attrProvider);
    AdsLogger::LogFormat("[FacebookAds] Interstitial logged impression. placementId={0}: ", placement);
    Ads::DidViewStart(Ad::Interstitial, attrProvider, location);
    AdNetwork::Get(Id()).Play(
        placement, false, WhileAlive([this, attrProvider, location, placement](AdNetwork::Outcome, bool clicked) {
            if (clicked) {
                AdsLogger::LogFormat("[FacebookAds] Interstitial was clicked. placementId={0}: ", placement);
                Ads::DidViewClick(Ad::Interstitial, attrProvider, location);
            }
            interstitialLoaded[placement] = false;
            AdsLogger::LogFormat("[FacebookAds] Interstitial did close. placementId={0}", placement);
            Ads::DidViewClose(Ad::Interstitial, attrProvider, location);
        }));
}

// Works like ShowInterstitial with a reward decision added. Example: a video that is clicked and
// watched to the end reports DidViewStart, DidViewClick, DidViewReward and DidViewClose, in that
// order; one ended early reports DidViewNoReward in place of the reward.
void Facebook::ShowVideo(AttributedProviderPtr attrProvider, const std::string& analyticsLocation) {
    videoAnalyticsLocations[attrProvider->ToString()] = analyticsLocation;
    const std::string placement = attrProvider->Placement();
    if (!videoLoaded.contains(placement)) return;
    AdsLogger::Log("[FacebookAds] Showing video with placement: " + placement);
    videoLoaded[placement] = false;
    const std::string location = LocationOf(videoAnalyticsLocations, *attrProvider);
    AdsLogger::LogFormat("[FacebookAds] rewarded video logged impression. placementId={0}", placement);
    Ads::DidViewStart(Ad::Video, attrProvider, location);
    AdNetwork::Get(Id()).Play(
        placement, true,
        WhileAlive([this, attrProvider, location, placement](AdNetwork::Outcome outcome, bool clicked) {
            if (clicked) {
                AdsLogger::LogFormat("[FacebookAds] rewarded video did click. placementId={0}", placement);
                Ads::DidViewClick(Ad::Video, attrProvider, location);
            }
            if (outcome == AdNetwork::Outcome::Finished) {
                AdsLogger::LogFormat("[FacebookAds] rewarded video ad completed. placementId={0}", placement);
                didReceiveReward = true;
            }
            // The close: the reward or its absence comes first, and the next video starts without one.
            videoLoaded[placement] = false;
            if (std::exchange(didReceiveReward, false))
                Ads::DidViewReward(Ad::Video, attrProvider, location);
            else
                Ads::DidViewNoReward(Ad::Video, attrProvider, location);
            AdsLogger::LogFormat("[FacebookAds] rewarded video did close. placementId={0}", placement);
            Ads::DidViewClose(Ad::Video, attrProvider, location);
        }));
}

Facebook::BannerView Facebook::BannerFor(const std::string& placement, BannerAdPosition position, int width,
                                         int height) {
    // Two sizes are recognised exactly, and the rest fall back to a height of 50. So 320 by 90
    // gives 90 and 300 by 250 gives 250, but 728 by 90 gives 50 because the width does not match.
    const int viewHeight = width == 320 && height == 90 ? 90 : width == 300 && height == 250 ? 250 : 50;
    const auto top = PositionDict.find(position);
    // A position missing from PositionDict counts as not being at the top.
    return {placement, viewHeight, top != PositionDict.end() && top->second};
}

void Facebook::ShowBanner(AttributedProviderPtr attrProvider, const std::string& analyticsLocation,
                          BannerAdPosition position, int width, int height) {
    const std::string placement = attrProvider->Placement();
    bannerAnalyticsLocations[attrProvider->ToString()] = analyticsLocation;
    AdsLogger::LogFormat("[FacebookAds] Loading banner with placement: {0}", placement);
    // One view at a time: a disposed view never reports.
    _lastBanner = std::make_shared<BannerView>(BannerFor(placement, position, width, height));
    EnsureHandler();
    // The callback holds just a weak reference, so it does not keep the view alive. Replacing the
    // banner or closing it releases the view, and an answer that arrives afterwards is dropped
    // before it logs or reports anything.
    const std::weak_ptr<BannerView> view = _lastBanner;
    AdNetwork::Get(Id()).Load(placement, [view, placement, attrProvider, analyticsLocation](bool loaded) {
        if (view.expired()) return;
        if (!loaded) {
            AdsLogger::LogWarningFormat("[FacebookAds] banner with placement: {0} failed with error: {1}", placement,
                                        "no fill");
            return Ads::DidViewError(Ad::Banner, attrProvider, analyticsLocation);
        }
        AdsLogger::LogFormat("[FacebookAds] banner with placement: {0} loaded", placement);
        AdsLogger::LogFormat("[FacebookAds] banner with placement: {0} logged impression.", placement);
        Ads::DidViewStart(Ad::Banner, attrProvider, analyticsLocation);
    });
}

// Without a current banner nothing happens, not even a log line. The placement passed in is used
// just for the log; the view released is the current one, and releasing it also silences a load
// still under way.
void Facebook::Close(const AttributedProvider& attrProvider) {
    if (!_lastBanner) return;
    AdsLogger::Log("[FacebookAds] Closing banner with placement: " + attrProvider.Placement());
    _lastBanner.reset();
}

} // namespace Vexlo::Modules
