/*
 * Holds the working parts that the ads mediation leans on: configuration lookup, the identity of
 * attributed providers, timing helpers, analytics events and the console log. The packaged
 * configuration is loaded on demand and kept for the run, and single provider settings can be
 * overridden from it. Stopwatch supplies the clock for the blacklist, while the one-time executor
 * keeps its own stop flag so that a delayed action, an immediate one and a stop exclude each
 * other. The analytics helpers build their parameters and pass them to LogEvent, which adds the
 * shared ones and sends the event. Console lines depend on one switch, Ads::LogsEnabled.
 */
#include "services/ads/AdsTools.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/MainThreadDispatcher.h"
#include "core/services/Region.h"
#include "engine/scene/Time.h"
#include "services/ads/Ads.h"
#include "services/analytics/AnalyticsModule.h"

namespace Vexlo::Modules {

// The lists name the struct members exactly as they are declared, including the spelling
// "intersitials", so a renamed member has to be renamed here too.
DESCRIBE(NetworkProviders, FIELDS(videos, interstitials, banners))
DESCRIBE(ProviderPriorities, FIELDS(videos, interstitials))
DESCRIBE(AdsConfig,
         FIELDS(enable, providerBlacklistTimeout, bannersEnable, bannersShowForPayingUser, bannersCacheTimeout,
                bannersAllowFirstSession, bannersReloadWait, intersitialsEnable, intersitialsAllowFirstSession,
                intersitialsShowForPayingUser, interstitialsMinIntervalSec, interstitialsMaxImpressionsPerSession,
                interstitialsCacheTimeout, crossPromoOpeningOneTimeAdEnable, crossPromoOpeningOneTimeAdCurrentCampaign,
                videosEnable, videosAllowFirstSession, videosShowForPayingUser, videosMaxImpressionsPerSession,
                videosCacheTimeout, providers, crosspromoProviders, networks, crossPromoNetworks, providersSetup))
DESCRIBE(ProviderData)

namespace AdsModule {

DESCRIBE(AdsData, FIELDS(_adsConfig))

const AdsConfig& AdsData::Config() {
    // A load that gives nothing leaves this empty, so the next call tries again; once loaded, the
    // same object serves every later call. Both statics outlive the call, which is why a reference
    // can be returned.
    static Ref<AdsData> m_data;
    // The defaults written in AdsConfig, used as long as no packaged data could be loaded.
    static const AdsConfig fallback;
    if (!m_data) m_data = ModuleData::Load<AdsData>();
    return m_data ? m_data->_adsConfig : fallback;
}

} // namespace AdsModule

// Looks up the provider first and then its setting. When either is missing, or the setting is an
// empty string, `value` keeps what the caller put in, so callers pass their default in that
// argument.
void ProviderData::LoadProviderConfig(const std::string& providerId, const std::string& configId, std::string& value) {
    const AdsConfig config = Ads::Config();
    const auto provider = config.providersSetup.find(providerId);
    if (provider == config.providersSetup.end()) return;
    const auto setting = provider->second.find(configId);
    if (setting != provider->second.end() && !setting->second.empty()) value = setting->second;
}

// ---- Attributed providers ----

std::string AttributedProvider::ToString() const {
    // Placement() and GetAdType() dereference providerInfo, hence the checks; ProviderId() copes
    // with a null provider itself and gives an empty string.
    return Format("provider={0} placement={1} ad type={2}", ProviderId(), providerInfo ? Placement() : "",
                  providerInfo ? EnumName(GetAdType()) : "");
}

// Compares provider id, placement and ad type, not addresses. An incomplete object, with no
// provider or no info, equals nothing, not even itself.
bool AttributedProvider::Equals(const AttributedProvider* other) const {
    return other && Provider && other->Provider && providerInfo && other->providerInfo &&
           Provider->Id() == other->Provider->Id() && Placement() == other->Placement() &&
           GetAdType() == other->GetAdType();
}

// Built from the same three parts that Equals compares, so equal providers get equal hashes, as
// hashed maps require. A part added to one must be added to the other. The separators keep id "ab"
// with placement "c" apart from id "a" with placement "bc".
size_t AttributedProvider::Hash() const {
    return std::hash<std::string>()(ProviderId() + "|" + (providerInfo ? Placement() : "") + "|" +
                                    (providerInfo ? EnumName(GetAdType()) : ""));
}

// Stops at the first missing part and logs it. The info has to be checked before the placement,
// because Placement() reads through it.
bool AttributedProvider::Valid() const {
    if (!Provider) return AdsLogger::Log("Provider is null"), false;
    if (!providerInfo) return AdsLogger::Log("ProviderInfo is null"), false;
    if (Placement().empty()) return AdsLogger::Log("Placement is null or empty"), false;
    return true;
}

// ---- Timing ----

Stopwatch::Stopwatch() : _start(Engine::Time::RealNow()) {}

// The clock counts in seconds; the cast drops the fraction of a millisecond, so 1.2345 s gives
// 1234.
int64_t Stopwatch::ElapsedMilliseconds() const {
    return static_cast<int64_t>((Engine::Time::RealNow() - _start) * 1000);
}

OneTimeExecutor::OneTimeExecutor(Engine::Component& behaviour) : _behaviour(&behaviour) {}

// Returns before the wait has begun, so the caller can still call Stop or Execute on the result.
// The lambda holds a shared pointer to the executor, which keeps it alive until the dispatcher
// runs; shared_from_this needs the object to be owned by a shared_ptr already.
std::shared_ptr<OneTimeExecutor> OneTimeExecutor::ExecuteWithDelay(std::function<void()> action, float delay) {
    MainThreadDispatcher::Dispatch([self = shared_from_this(), action = std::move(action), delay] {
        const Ref<Engine::Component> host = self->_behaviour;
        // Checked at dispatch and not at the call, since the host may be destroyed or deactivated
        // in between. In that case the action is dropped and didStop stays as it was.
        if (!host || !action || !host->GetObject().ActiveInHierarchy()) {
            Log::Error("Your behaviour have been deleted or your action is invalid.");
            return;
        }
        host->StartRoutine(WaitRoutine(self, action, delay));
    });
    return shared_from_this();
}

// The parameters are taken by value because a coroutine keeps its own copies of them: the executor
// and the action must survive the wait, long after the dispatched lambda is gone.
Routine OneTimeExecutor::WaitRoutine(std::shared_ptr<OneTimeExecutor> executor, std::function<void()> action,
                                     float delay) {
    co_await Seconds{delay};
    // Goes through Execute so that a Stop or an immediate run during the delay turns this into a
    // no-op.
    executor->Execute(action);
}

std::shared_ptr<OneTimeExecutor> OneTimeExecutor::Execute(const std::function<void()>& action) {
    if (!didStop) {
        // Set before the action runs, so an action that calls Execute or Stop on the same executor
        // finds it already used. An empty action uses it up as well.
        didStop = true;
        if (action) action();
    }
    return shared_from_this();
}

bool OneTimeExecutor::Stop() {
    // Sets the flag and returns the opposite of its old value: the first call gives true and a
    // second one false. After Execute has run it gives false too.
    return !std::exchange(didStop, true);
}

// A provider that is still listed keeps its first start time, so repeated requests don't extend
// its timeout. An expired entry is erased by the check and then starts anew.
void ProviderBlacklist::Add(const std::string& providerId, int hardTimeout) {
    if (!IsBlacklisted(providerId, hardTimeout)) blacklist[providerId] = {};
}

// Besides answering, this erases an entry whose time is up. Nothing else ends entries by time, so
// an expired one stays in the map until its provider is asked about.
bool ProviderBlacklist::IsBlacklisted(const std::string& providerId, int hardTimeout) {
    const auto found = blacklist.find(providerId);
    if (found == blacklist.end()) return false;
    // Whole seconds are compared: with a timeout of 600, 599999 ms counts as 599 and still blocks,
    // while 600000 ms doesn't. A timeout of 0 blocks nothing.
    if (found->second.ElapsedMilliseconds() / 1000 < hardTimeout) return true;
    AdsLogger::LogFormat("Removing provider [{0}] from blacklist. Hard timeout: {1}", providerId, hardTimeout);
    blacklist.erase(found);
    return false;
}

// ---- Analytics ----

namespace AdsAnalytics {

std::string EventCode(AdEvent adEvent) {
    // Indexed by the value of AdEvent, so the order must follow the enum: ViewClose is 9 and finds
    // "view-close". A new event needs its code at the same position.
    constexpr const char* codes[] = {"cache-request",    "cache-success", "cache-fail",  "timeout",
                                     "view-opportunity", "view-request",  "view-error",  "view-start",
                                     "view-click",       "view-close",    "view-reward", "view-no-reward"};
    const auto index = static_cast<size_t>(adEvent);
    // A value outside the table gives "u" instead of throwing, unlike the two lookups below.
    return index < std::size(codes) ? codes[index] : "u";
}

// Cross-promotion types share the code of their ordinary kind, so the type parameter alone doesn't
// tell them apart.
std::string AdTypeCode(AdType adType) {
    switch (adType) {
    case AdType::Interstitial:
    case AdType::InterstitialCrosspromo: return "interstitial";
    case AdType::Video:
    case AdType::VideoCrosspromo: return "rewardedVideo";
    case AdType::Banner: return "banner";
    }
    throw Error(ErrorKind::KeyNotFound, "Ad type not found");
}

// The id is lowercased before the lookup, so the keys here must be lowercase. Each new provider
// needs an entry, because LogEvent calls this for every event that has a provider and the
// exception would pass on to its caller.
std::string ProviderCode(const std::string& providerId) {
    static const std::map<std::string, std::string> codes = {
        {"adcolony", "ac"},  {"admob", "am"},     {"applovin", "al"},   {"chartboost", "cb"},
        {"facebook", "fb"},  {"inmobi", "im"},    {"ironsource", "ss"}, {"mopub", "mp"},
        {"engineads", "ea"}, {"vungle", "vu"},    {"xp", "xp"},         {"housenet", "vexloadnet"},
        {"test", "test"},    {"tiktok", "tiktok"}};
    const auto found = codes.find(Text::ToLower(providerId));
    if (found == codes.end()) throw Error(ErrorKind::KeyNotFound, "Provider not found");
    return found->second;
}

// The parameters come by value, so the additions stay out of the caller's set. The provider's and
// location's keys are left out when there is no provider or the location is empty; type and
// country are added to each event.
void LogEvent(AdEvent adEvent, AdType adType, const AttributedProvider* attrProvider,
              const std::string& analyticsLocation, Parameters parameters) {
    if (attrProvider) {
        parameters.Set(PROVIDER_KEY, ProviderCode(attrProvider->ProviderId()));
        parameters.Set(PROVIDER_PLACEMENT_KEY, attrProvider->Placement());
    }
    if (!analyticsLocation.empty()) parameters.Set(IN_GAME_LOCATION_KEY, analyticsLocation);
    parameters.Set(TYPE_KEY, AdTypeCode(adType));
    parameters.Set(COUNTRY_KEY, Region::Id());
    Analytics::LogEvent("ads:" + EventCode(adEvent), parameters, false);
}

namespace {

// Parameters for events that have a waterfall position but no duration.
Parameters Placing(int position, int size) {
    Parameters parameters;
    parameters.Set(WATERFALL_POSITION_KEY, position);
    parameters.Set(WATERFALL_SIZE_KEY, size);
    return parameters;
}

// The caller chooses the key, since a duration may measure a request or a view.
Parameters Timed(const char* key, int64_t duration, int position, int size) {
    Parameters parameters;
    parameters.Set(key, duration);
    parameters.Set(WATERFALL_POSITION_KEY, position);
    parameters.Set(WATERFALL_SIZE_KEY, size);
    return parameters;
}

} // namespace

void LogCacheRequest(const AttributedProvider& p) {
    LogEvent(AdEvent::CacheRequest, p.GetAdType(), &p, "");
}
void LogCacheSuccess(const AttributedProvider& p, int64_t duration, int position, int size) {
    LogEvent(AdEvent::CacheSuccess, p.GetAdType(), &p, "", Timed(REQUEST_DURATION_KEY, duration, position, size));
}
void LogCacheFail(const AttributedProvider& p, int64_t duration, int position, int size) {
    LogEvent(AdEvent::CacheFail, p.GetAdType(), &p, "", Timed(REQUEST_DURATION_KEY, duration, position, size));
}
// Takes a pointer because there may be no provider to blame, and then nothing is sent. Valid()
// must come before GetAdType(), which needs the info; it logs the missing part itself.
void LogTimeout(const AttributedProvider* p, int64_t configuredTimeout) {
    if (!p) return;
    if (!p->Valid()) return AdsLogger::Warning("AttributedProvider is not valid");
    Parameters parameters;
    parameters.Set(CONFIGURED_TIMEOUT_KEY, configuredTimeout);
    LogEvent(AdEvent::Timeout, p->GetAdType(), p, "", parameters);
}
// Sent without a provider, so the ad type has to be passed in.
void LogViewOpportunity(AdType adType, const std::string& location) {
    LogEvent(AdEvent::ViewOpportunity, adType, nullptr, location);
}
void LogViewRequest(const AttributedProvider& p, const std::string& location) {
    LogEvent(AdEvent::ViewRequest, p.GetAdType(), &p, location);
}
void LogViewError(const AttributedProvider& p, const std::string& location, int64_t duration, int position, int size) {
    LogEvent(AdEvent::ViewError, p.GetAdType(), &p, location, Timed(REQUEST_DURATION_KEY, duration, position, size));
}
void LogViewStart(const AttributedProvider& p, const std::string& location, int64_t duration, int position, int size) {
    LogEvent(AdEvent::ViewStart, p.GetAdType(), &p, location, Timed(REQUEST_DURATION_KEY, duration, position, size));
}
void LogViewClick(const AttributedProvider& p, const std::string& location, int position, int size) {
    LogEvent(AdEvent::ViewClick, p.GetAdType(), &p, location, Placing(position, size));
}
void LogViewClose(const AttributedProvider& p, const std::string& location, int64_t duration, int position, int size) {
    // The one timed event here that reports under "viewDuration"; the others use
    // "requestDuration".
    LogEvent(AdEvent::ViewClose, p.GetAdType(), &p, location, Timed(VIEW_DURATION_KEY, duration, position, size));
}
void LogViewReward(const AttributedProvider& p, const std::string& location, int position, int size) {
    LogEvent(AdEvent::ViewReward, p.GetAdType(), &p, location, Placing(position, size));
}
void LogViewNoReward(const AttributedProvider& p, const std::string& location, int position, int size) {
    LogEvent(AdEvent::ViewNoReward, p.GetAdType(), &p, location, Placing(position, size));
}

} // namespace AdsAnalytics

// ---- The log ----

namespace AdsLogger {

// The trailing space is part of the prefix, as callers put the message directly after it. An
// unlisted type gives no prefix.
std::string GetLogType(AdType adType) {
    switch (adType) {
    case AdType::Interstitial: return "[InterstitialController] ";
    case AdType::Video: return "[VideoController] ";
    case AdType::InterstitialCrosspromo: return "[InterstitialCrosspromoController] ";
    case AdType::VideoCrosspromo: return "[VideoCrosspromoController] ";
    case AdType::Banner: return "[BannerController] ";
    }
    return "";
}

void Log(const std::string& message) {
    // The message is passed as an argument and not as the format, so braces in it are printed as
    // they are. The leading :: reaches the global log, which this function's own name hides.
    if (Ads::LogsEnabled) ::Log::Info("{}", message);
}

void Log(AdType adType, const std::string& message) {
    if (Ads::LogsEnabled) ::Log::Info("{}{}", GetLogType(adType), message);
}

void Warning(const std::string& message) {
    if (Ads::LogsEnabled) ::Log::Warning("{}", message);
}

} // namespace AdsLogger

} // namespace Vexlo::Modules
